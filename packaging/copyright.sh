#!/bin/sh
# Writes the package's copyright file in Debian's machine-readable format: the project's own
# licence for everything, then the licences of the test pictures that the source carries, taken
# from the corpus's own copyright file with their paths made relative to the source tree.
# Usage: packaging/copyright.sh LICENSE CORPUS_COPYRIGHT HOMEPAGE > copyright
set -eu
license=$1
corpus=$2
homepage=$3

holder=$(sed -n 's/^Copyright ([cC]) //p' "$license" | head -n 1)
[ -n "$holder" ] || { echo "copyright.sh: no 'Copyright (c)' line in $license" >&2; exit 1; }

cat <<HEADER
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: novu-skin-tool
Source: $homepage

Files: *
Copyright: $holder
License: MIT

HEADER

# Paragraph by paragraph: the corpus file's header, its catch-all for the project's own notes and
# its MIT paragraph give way to the ones above and below.
awk -v RS= -v ORS='\n\n' '
  NR == 1 { next }
  /^Files: \*(\n|$)/ { next }
  /^License: MIT(\n|$)/ { next }
  /^Files:/ {
    end = index($0, "\n")
    first = end ? substr($0, 1, end - 1) : $0
    rest = end ? substr($0, end) : ""
    count = split(substr(first, 7), globs, " ")
    line = "Files:"
    for (i = 1; i <= count; i++)
      line = line " tests/data/corpus/" globs[i]
    $0 = line rest
  }
  { gsub(/See LICENSES\//, "See tests/data/corpus/LICENSES/"); print }
' "$corpus"

# The licence text itself, after its title and copyright lines.
echo "License: MIT"
sed -n '/^Permission /,$p' "$license" | sed -e 's/^$/./' -e 's/^/ /'
