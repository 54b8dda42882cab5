#!/usr/bin/env bash
# Renders each tab of the real main window, and the About dialog, to PNG files under Xvfb, so
# anyone can look at the window without a desktop. Usage: scripts/screenshot.sh [build] [out]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=${2:-$build/screenshots}

cmake -S . -B "$build" >/dev/null
cmake --build "$build" -j 6 --target novu-window-shots
mkdir -p "$out"
out=$(cd "$out" && pwd)
# A screen at 96 pixels per inch, as the window's layout is measured.
xvfb-run -a -s "-screen 0 1280x800x24 -dpi 96" \
  env QT_QPA_PLATFORM=xcb "$build/tools/novu-window-shots" "$out"
echo "screenshots in $out"
