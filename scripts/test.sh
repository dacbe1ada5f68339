#!/usr/bin/env bash
# Builds and runs every test: once in a normal build (build/), once with
# AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/). Any failing
# test or sanitizer report makes it exit non-zero.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

scripts/install-deps.sh test

jobs=$(nproc)
export CTEST_OUTPUT_ON_FAILURE=1

# A skipped test says why in its output, which CTest shows only for a
# failure: each one's reason is printed, so that a skip never reads as a pass.
skips() {
  awk '/^[0-9]+\/[0-9]+ Test: /{name=$3} /^SKIPPED: /{print "skipped " name ": " substr($0, 10)}' \
    "$1/Testing/Temporary/LastTest.log"
}

echo "== normal build =="
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVT_BUILD_TESTS=ON -DVT_BUILD_BENCH=ON >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build -j"$jobs" --timeout 600 --no-tests=error
skips build

echo "== sanitizer build =="
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DVT_SANITIZE=ON -DVT_BUILD_TESTS=ON -DVT_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
ctest --test-dir build-asan -j"$jobs" --timeout 900 --no-tests=error
skips build-asan

echo "== score-file fuzzer (${VT_FUZZ_SECONDS:=60} s) =="
cmake -S fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"$jobs"
mkdir -p build-fuzz/corpus build-fuzz/artifacts
build-fuzz/score_file_fuzzer -max_total_time="$VT_FUZZ_SECONDS" -print_final_stats=1 \
    -artifact_prefix=build-fuzz/artifacts/ build-fuzz/corpus fuzz/seeds 2>build-fuzz/fuzz.log \
    || { tail -n 40 build-fuzz/fuzz.log; exit 1; }
grep -E '^(Done|stat::number_of_executed_units)' build-fuzz/fuzz.log || true

echo "== kept-game fuzzer (${VT_FUZZ_SECONDS} s) =="
mkdir -p build-fuzz/kept-corpus
build-fuzz/kept_game_fuzzer -max_total_time="$VT_FUZZ_SECONDS" -print_final_stats=1 \
    -artifact_prefix=build-fuzz/artifacts/ build-fuzz/kept-corpus fuzz/kept-seeds 2>build-fuzz/kept-fuzz.log \
    || { tail -n 40 build-fuzz/kept-fuzz.log; exit 1; }
grep -E '^(Done|stat::number_of_executed_units)' build-fuzz/kept-fuzz.log || true

echo "== history fuzzer (${VT_FUZZ_SECONDS} s) =="
mkdir -p build-fuzz/history-corpus
build-fuzz/history_fuzzer -max_total_time="$VT_FUZZ_SECONDS" -print_final_stats=1 \
    -artifact_prefix=build-fuzz/artifacts/ build-fuzz/history-corpus fuzz/history-seeds \
    2>build-fuzz/history-fuzz.log || { tail -n 40 build-fuzz/history-fuzz.log; exit 1; }
grep -E '^(Done|stat::number_of_executed_units)' build-fuzz/history-fuzz.log || true
