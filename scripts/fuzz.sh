#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and the sanitizers, then runs each on its seeds.
#   scripts/fuzz.sh --ci          every target for a short while (CI)
#   scripts/fuzz.sh TARGET SECS   one target for longer, by hand; prints libFuzzer's figures
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B $build -DNOVU_FUZZ=ON -DNOVU_SANITIZE=ON -DNOVU_BENCH=OFF >/dev/null
corpus=tests/data/corpus

# target name -> seed folder(s)
declare -A seeds=(
  [fuzz_bmp]="$corpus/bmp"
  [fuzz_ico]="$corpus/ico"
  [fuzz_emf]="$corpus/emf fuzz/seeds/emf"
  [fuzz_wmf]="$corpus/wmf fuzz/seeds/wmf"
  [fuzz_infofile]="fuzz/seeds/infofile"
  [fuzz_inifile]="fuzz/seeds/inifile"
  [fuzz_settingswriter]="fuzz/seeds/settingswriter"
)

# target name -> -max_len when not the default: the metafile players cost time with every
# record, and 64 KiB holds plenty of records of every kind.
declare -A max_len=(
  [fuzz_emf]=65536
  [fuzz_wmf]=65536
)

run_one() {
  local target=$1 secs=$2
  cmake --build $build -j "$(nproc)" --target "$target" >/dev/null
  local work; work=$(mktemp -d)
  # Seeds are copied flat into a scratch corpus so the corpus in the tree is never written.
  find ${seeds[$target]} -type f -exec cp -t "$work" {} + 2>/dev/null || true
  local log="$work.log" rc=0
  QT_QPA_PLATFORM=offscreen "$build/fuzz/$target" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 \
    -max_len="${max_len[$target]:-262144}" -print_final_stats=1 "$work" >"$log" 2>&1 || rc=$?
  grep -E 'stat::(number_of_executed_units|average_exec_per_sec|new_units_added|peak_rss_mb)|ERROR|SUMMARY' "$log" || true
  # LeakSanitizer's exit-time check can itself crash while stopping the program's threads (Qt
  # and fontconfig keep some); that is no finding about our code, while a real report says ERROR.
  if [ $rc -ne 0 ] && grep -q 'LeakSanitizer has encountered a fatal error' "$log" && ! grep -q 'ERROR:' "$log"; then
    echo "$target: the leak checker failed at exit (not a finding)"; rc=0
  fi
  [ $rc -eq 0 ] || { tail -n 40 "$log"; echo "$target failed (exit $rc)"; }
  rm -rf "$work" "$log"
  return $rc
}

if [ "${1:-}" = "--ci" ]; then
  for t in "${!seeds[@]}"; do
    grep -q "novu_add_fuzzer($t " fuzz/CMakeLists.txt || continue
    echo "== $t"; run_one "$t" 30
  done
else
  run_one "${1:?target}" "${2:-600}"
fi
