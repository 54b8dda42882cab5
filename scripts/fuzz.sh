#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and the sanitizers, then runs each on its seeds.
#   scripts/fuzz.sh --ci          every target for a short while (CI)
#   scripts/fuzz.sh TARGET SECS   one target for longer, by hand; prints libFuzzer's figures
#   scripts/fuzz.sh --check [FILE]  only that the targets of FILE (fuzz/CMakeLists.txt) are the
#                                 ones listed here, each with its seeds (a CTest runs it)
# JOBS=N sets how many compile jobs the build runs (default: nproc), as for make.
# A listed target that is not built, a built one that is not listed, or a seed folder that is
# missing or empty fails: nothing is skipped quietly.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-fuzz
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
  [fuzz_pairjournal]="fuzz/seeds/pairjournal"
)

# target name -> -max_len when not the default: the metafile players cost time with every
# record, and 64 KiB holds plenty of records of every kind.
declare -A max_len=(
  [fuzz_emf]=65536
  [fuzz_wmf]=65536
)

# The targets that FILE declares are exactly the listed ones, and each seed folder holds files.
check_targets() {
  local file=$1 declared listed folder rc=0
  declared=$(sed -n 's/^novu_add_fuzzer(\([A-Za-z0-9_]*\) .*/\1/p' "$file" | sort)
  listed=$(printf '%s\n' "${!seeds[@]}" | sort)
  if [ "$declared" != "$listed" ]; then
    echo "fuzz.sh: the targets of $file and the ones listed in scripts/fuzz.sh differ:"
    diff <(echo "$declared") <(echo "$listed") | sed -n 's/^< /  only declared: /p; s/^> /  only listed: /p'
    rc=1
  fi
  for target in "${!seeds[@]}"; do
    for folder in ${seeds[$target]}; do
      if [ -z "$(find "$folder" -type f -print -quit 2>/dev/null)" ]; then
        echo "fuzz.sh: $target: the seed folder $folder is missing or empty"
        rc=1
      fi
    done
  done
  return $rc
}

run_one() {
  local target=$1 secs=$2
  cmake --build $build -j "${JOBS:-$(nproc)}" --target "$target" >/dev/null
  [ -x "$build/fuzz/$target" ] || { echo "$target failed: it was not built"; return 1; }
  local work; work=$(mktemp -d)
  # Seeds are copied flat into a scratch corpus so the corpus in the tree is never written.
  find ${seeds[$target]} -type f -exec cp -t "$work" {} +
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

if [ "${1:-}" = "--check" ]; then
  check_targets "${2:-fuzz/CMakeLists.txt}"
  exit
fi
check_targets fuzz/CMakeLists.txt
CC=clang CXX=clang++ cmake -S . -B $build -DNOVU_FUZZ=ON -DNOVU_SANITIZE=ON -DNOVU_BENCH=OFF >/dev/null
if [ "${1:-}" = "--ci" ]; then
  failed=()
  for t in $(printf '%s\n' "${!seeds[@]}" | sort); do
    echo "== $t"
    run_one "$t" 30 || failed+=("$t")
  done
  [ ${#failed[@]} -eq 0 ] || { echo "fuzz.sh: failed: ${failed[*]}"; exit 1; }
else
  target=${1:?target}
  [ -n "${seeds[$target]:-}" ] || { echo "fuzz.sh: no such target: $target (listed: ${!seeds[*]})"; exit 2; }
  run_one "$target" "${2:-600}"
fi
