#!/usr/bin/env bash
# The same skin pair from the Linux and the Windows novu-skin (under Wine), byte for byte, from
# the same pictures (bitmaps, an icon, metafiles, a Japanese file name outside the ANSI code
# page); each program's check accepts the other's pair, and both split it into the same pieces.
#   samepair.sh LINUX_NOVU_SKIN WINE_RUN WINDOWS_NOVU_SKIN_EXE CORPUS_FOLDER
set -euo pipefail
linux="$1" wine_run="$2" windows="$3" corpus="$4"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

pictures=(bmp/g/pal8.bmp bmp/g/pal1.bmp bmp/g/pal4rle.bmp bmp/g/rgb16-565.bmp bmp/g/pal8os2.bmp
  ico/g/dotnet-16x16_one_entry_4bit.ico wmf/g/libwmf-arrow01.wmf emf/g/novu-pens.emf
  emf/g/libemf2svg-test-014.emf)
args=()
for n in $(seq 19); do
  picture="${pictures[$(((n - 1) % ${#pictures[@]}))]}"
  name="$n-$(basename "$picture")"
  [ "$n" -eq 7 ] && name="絵ё한-$name" # Japanese, Cyrillic and Hangul: in no single ANSI code page
  cp "$corpus/$picture" "$name"
  args+=("$name")
done

failed=0
check() {
  if "$@" >/dev/null; then echo "ok: ${what}"; else echo "FAILED: ${what}"; failed=$((failed + 1)); fi
}
"$linux" combine -q --dir linux "${args[@]}"
"$wine_run" "$windows" combine -q --dir windows "${args[@]}"
what="the skin image files are the same" check cmp linux/out.bmp windows/out.bmp
what="the skin info files are the same" check cmp linux/out.txt windows/out.txt
what="the Linux check accepts the Windows pair" check "$linux" check windows/out.txt
what="the Windows check accepts the Linux pair" check "$wine_run" "$windows" check linux/out.txt
"$linux" split -q --dir linux-pieces windows/out.txt
"$wine_run" "$windows" split -q --dir windows-pieces linux/out.txt
what="both split into the same pieces" check diff -r linux-pieces windows-pieces
echo "$((5 - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
