#!/usr/bin/env bash
# Builds the contact-sheet tool and draws every loadable corpus picture into one PNG.
#   scripts/contact-sheet.sh            writes build/contact-sheet.png
#   BUILD_DIR=build-x scripts/contact-sheet.sh   uses another build folder
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
cmake -S . -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)" --target novu_contact_sheet >/dev/null
QT_QPA_PLATFORM=offscreen "$build/tools/novu_contact_sheet" "$build/contact-sheet.png"
