#!/usr/bin/env bash
# Builds the project and runs its tests.
#   scripts/run-tests.sh          normal build, all tests
#   scripts/run-tests.sh --all    what CI runs: normal build, AddressSanitizer and
#                                 UndefinedBehaviorSanitizer build, the threaded tests
#                                 under ThreadSanitizer, and a short run of every fuzzer
# Each stage builds only what it runs (the zq_stage_* targets of cmake/Zq.cmake).
# At the end, also after a failure, each stage's wall time and the total are printed.
# ZQ_JOBS=N limits the build and the tests to N jobs (default: every core);
# ZQ_FUZZ_SECONDS=S is each fuzzer's run (default 20). With ZQ_CI=1 (.ci/run)
# each sanitizer and fuzzer build folder is removed once its stage has
# passed, so that the run's disk use peaks at the normal build and one
# checked build (a failed stage keeps its folder for a look).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

jobs=${ZQ_JOBS:-$(nproc)}
mode=${1:-}
fuzz_seconds=${ZQ_FUZZ_SECONDS:-20}

stage_names=()
stage_seconds=()
stage=
stage_start=0
run_start=$(date +%s)
begin_stage() { # name
  end_stage
  stage=$1
  stage_start=$(date +%s)
  echo "== $stage"
}
end_stage() {
  [ -n "$stage" ] || return 0
  stage_names+=("$stage")
  stage_seconds+=($(($(date +%s) - stage_start)))
  stage=
}
minutes() { printf '%d min %02d s' $(($1 / 60)) $(($1 % 60)); }
report_times() {
  local status=$?
  local failed=
  [ "$status" = 0 ] || failed=" (failed in: ${stage:-setup})"
  end_stage
  echo "== stage times ($jobs jobs)$failed"
  for i in "${!stage_names[@]}"; do
    printf '  %-58s %s\n' "${stage_names[$i]}" "$(minutes "${stage_seconds[$i]}")"
  done
  printf '  %-58s %s\n' "total" "$(minutes $(($(date +%s) - run_start)))"
  exit "$status"
}
trap report_times EXIT

configure() { # dir, extra cmake args...
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DZQ_WERROR=ON "$@" >/dev/null
}

build() { # dir, targets... (none: all)
  local dir=$1; shift
  if [ $# -gt 0 ]; then cmake --build "$dir" -j "$jobs" --target "$@"
  else cmake --build "$dir" -j "$jobs"
  fi
}

# A checked build folder is only needed again after a failure.
passed() { # dir
  [ "${ZQ_CI:-0}" = 1 ] || return 0
  echo "== removing $1 (ZQ_CI: its stage passed)"
  rm -rf "$1"
}

run_ctest() { # dir, extra ctest args...
  local dir=$1; shift
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 300 "$@"
}

begin_stage "normal build"
configure build
build build
if [ "$mode" != "--all" ]; then
  begin_stage "normal build: tests"
  run_ctest build
  exit 0
fi

# The sanitizer builds compile with -O1 and line tables only (cmake/Zq.cmake).
begin_stage "AddressSanitizer + UndefinedBehaviorSanitizer build"
configure build-asan -DZQ_SANITIZE=address,undefined -DZQ_BENCH=OFF
build build-asan zq_stage_tests
begin_stage "AddressSanitizer + UndefinedBehaviorSanitizer: every test"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_ctest build-asan
passed build-asan

begin_stage "ThreadSanitizer build (the tests labelled 'threads')"
configure build-tsan -DZQ_SANITIZE=thread -DZQ_BENCH=OFF -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
build build-tsan zq_stage_threads_tests
begin_stage "ThreadSanitizer: the tests labelled 'threads'"
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/scripts/tsan.supp \
  run_ctest build-tsan -L threads
passed build-tsan

begin_stage "fuzzer build"
configure build-fuzz -DZQ_FUZZ=ON -DZQ_BENCH=OFF -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
build build-fuzz zq_stage_fuzzers

begin_stage "fuzzers (${fuzz_seconds} s each, $jobs at a time)"
# Each fuzzer is one process on one core: they run side by side, each into a
# log of its own, and are reported in the list's order once all have ended.
# A fuzzer that fails shows its whole report (the crash, its stack and the
# input that caused it); one that passes, its final statistics.
fuzz_work=$(mktemp -d)
run_fuzzer() { # index, target, corpus
  local work=$fuzz_work/$1
  mkdir -p "$work/corpus"
  [ -n "$3" ] && [ -d "$3" ] && cp -r "$3"/. "$work/corpus"/
  local exe
  exe=$(find build-fuzz -name "$2" -type f -perm -u+x | head -n1)
  if "$exe" -max_total_time="$fuzz_seconds" -print_final_stats=1 "$work/corpus" >"$work/log" 2>&1; then
    echo 0 >"$work/status"
  else
    echo 1 >"$work/status"
  fi
}
targets=()
index=0
while IFS='|' read -r target corpus; do
  [ -n "$target" ] || continue
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  targets+=("$target")
  run_fuzzer "$index" "$target" "$corpus" &
  index=$((index + 1))
done < build-fuzz/fuzzers.txt
wait
fuzz_failed=
for i in "${!targets[@]}"; do
  echo "-- ${targets[$i]}"
  if [ "$(cat "$fuzz_work/$i/status" 2>/dev/null)" = 0 ]; then
    tail -n 4 "$fuzz_work/$i/log"
  else
    cat "$fuzz_work/$i/log"
    echo "-- ${targets[$i]} FAILED"
    fuzz_failed=1
  fi
done
rm -rf "$fuzz_work"
[ -z "$fuzz_failed" ]
passed build-fuzz

# The normal build's tests run last so that their summary, and the stage
# times after it, close the output.
begin_stage "normal build: tests"
run_ctest build
