#!/usr/bin/env bash
# Renders each tab of the real main window, and the About dialog, to PNG files under Xvfb, so
# anyone can look at the window without a desktop.
#   scripts/screenshot.sh [--demo] [build] [out]
# --demo starts the window with a few pictures of the test corpus in its slots (the README's
# screenshot, docs/window.png, is its tab1.png).
set -euo pipefail
cd "$(dirname "$0")/.."
demo=0
if [ "${1:-}" = "--demo" ]; then demo=1; shift; fi
build=${1:-build}
out=${2:-$build/screenshots}

cmake -S . -B "$build" >/dev/null
cmake --build "$build" -j 6 --target novu-window-shots
mkdir -p "$out"
out=$(cd "$out" && pwd)
# The window keeps its settings beside the program: a demo's lives there only while it runs.
settings="$build/tools/tavi.ini"
if [ $demo = 1 ]; then
  [ ! -e "$settings" ] || { echo "$settings exists; move it away for --demo" >&2; exit 1; }
  trap 'rm -f "$settings"' EXIT
  corpus=$(pwd)/tests/data/corpus
  printf '[tavi]\r\nfile1=%s\r\nfile2=%s\r\nfile3=%s\r\nfile10=%s\r\nfile11=%s\r\nfile15=%s\r\n' \
    "$corpus/bmp/g/pal8.bmp" "$corpus/ico/g/dotnet-16x16_one_entry_4bit.ico" \
    "$corpus/ico/g/image-rs-smile.ico" "$corpus/wmf/g/libwmf-arrow01.wmf" \
    "$corpus/bmp/g/rgb24.bmp" "$corpus/bmp/g/pal4.bmp" > "$settings"
fi
# A screen at 96 pixels per inch, as the window's layout is measured.
xvfb-run -a -s "-screen 0 1280x800x24 -dpi 96" \
  env QT_QPA_PLATFORM=xcb "$build/tools/novu-window-shots" "$out"
echo "screenshots in $out"
