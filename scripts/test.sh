#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: once plainly,
# once under AddressSanitizer and UndefinedBehaviorSanitizer (any report fails).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

# ctest lists a skipped test but shows none of its output: the reasons are printed after.
run_tests() {
    local status=0
    (cd "$1" && ctest --output-on-failure -j "$jobs" --timeout "$2") || status=$?
    grep -h '^SKIP: ' "$1/Testing/Temporary/LastTest.log" || true
    return $status
}

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
run_tests build 300

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRQ730_SANITIZE=ON >/dev/null
cmake --build build-asan -j "$jobs"
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
run_tests build-asan 600
