#!/usr/bin/env bash
# Builds the project and runs its tests.
#   scripts/run-tests.sh          normal build, all tests
#   scripts/run-tests.sh --all    what CI runs: normal build, AddressSanitizer and
#                                 UndefinedBehaviorSanitizer build, the threaded tests
#                                 under ThreadSanitizer, and a short run of every fuzzer
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

jobs=$(nproc)
mode=${1:-}
fuzz_seconds=${ZQ_FUZZ_SECONDS:-20}

configure_and_build() { # dir, extra cmake args...
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DZQ_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

run_ctest() { # dir, extra ctest args...
  local dir=$1; shift
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 300 "$@"
}

echo "== normal build"
configure_and_build build
if [ "$mode" != "--all" ]; then
  run_ctest build
  exit 0
fi

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
configure_and_build build-asan -DZQ_SANITIZE=address,undefined -DZQ_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_ctest build-asan

echo "== ThreadSanitizer build (tests labelled 'threads')"
configure_and_build build-tsan -DZQ_SANITIZE=thread -DZQ_BENCH=OFF \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/scripts/tsan.supp run_ctest build-tsan -L threads

echo "== fuzzers (${fuzz_seconds}s each)"
# Only the fuzz targets (and what they link) are built here.
cmake -S . -B build-fuzz -G Ninja -DZQ_WERROR=ON -DZQ_FUZZ=ON -DZQ_BENCH=OFF \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
fuzz_targets=$(cut -d'|' -f1 build-fuzz/fuzzers.txt | xargs)
[ -z "$fuzz_targets" ] || cmake --build build-fuzz -j "$jobs" --target $fuzz_targets
while IFS='|' read -r target corpus; do
  [ -n "$target" ] || continue
  work=$(mktemp -d)
  [ -n "$corpus" ] && [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
  echo "-- $target"
  log=$(mktemp)
  # A fuzzer that fails shows its whole report (the crash, its stack and the
  # input that caused it); one that passes, its final statistics.
  if "build-fuzz/$(cd build-fuzz && find . -name "$target" -type f -perm -u+x | head -n1)" \
    -max_total_time="$fuzz_seconds" -print_final_stats=1 "$work" >"$log" 2>&1; then
    tail -n 4 "$log"
  else
    cat "$log"
    echo "-- $target FAILED"
    rm -rf "$work" "$log"
    exit 1
  fi
  rm -rf "$work" "$log"
done < build-fuzz/fuzzers.txt

# The normal build's tests run last so that their summary closes the output.
echo "== normal build: tests"
run_ctest build
