#!/usr/bin/env bash
# Redraws the reference images of the corpus pictures (tests/data/reference) from today's drawing,
# for a deliberate change of drawing: only the references that no longer match are rewritten.
#   scripts/update-references.sh                 every picture
#   scripts/update-references.sh PATTERN         the cases whose name holds PATTERN (a gtest
#                                                wildcard: wmf_g_libwmf, *emf*, ico_g_dotnet_16x16*)
#   BUILD_DIR=build-x scripts/update-references.sh   uses another build folder
# Then look at what changed (git status; scripts/contact-sheet.sh) and commit the references with
# the change that made them.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DBUILD_TESTING=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target reference_tests >/dev/null
NOVU_UPDATE_REFERENCES=1 QT_QPA_PLATFORM=offscreen "$build/tests/picture/reference_tests" \
  --gtest_filter="Corpus/ReferenceImage.*${1:-}*" --gtest_brief=1
git status --short -- tests/data/reference
