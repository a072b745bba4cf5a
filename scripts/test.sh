#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: once plainly,
# once under AddressSanitizer and UndefinedBehaviorSanitizer (any report fails).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
status=0
(cd build && ctest --output-on-failure -j "$jobs" --timeout 300) || status=$?
# ctest lists a skipped test but shows none of its output: the reasons (the same in the
# second run) are printed here.
grep -h '^SKIP: ' build/Testing/Temporary/LastTest.log || true
[ $status -eq 0 ] || exit $status

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRQ730_SANITIZE=ON >/dev/null
cmake --build build-asan -j "$jobs"
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
(cd build-asan && ctest --output-on-failure -j "$jobs" --timeout 600)
