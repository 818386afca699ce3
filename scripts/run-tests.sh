#!/usr/bin/env bash
# Builds and runs every test: the whole suite under AddressSanitizer and UndefinedBehaviorSanitizer,
# then the link and controller suites under ThreadSanitizer, then a short run of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --with-tests

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# die_after_fork=0: tests start the simulator program with fork+exec from a threaded process.
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:die_after_fork=0:suppressions=$PWD/tests/tsan.supp"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMURMEX_SANITIZE=address
cmake --build build-asan -j2
ctest --test-dir build-asan --output-on-failure --no-tests=error -j2

cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMURMEX_SANITIZE=thread \
  -DMURMEX_BUILD_APP=OFF
cmake --build build-tsan -j2
ctest --test-dir build-tsan --output-on-failure --no-tests=error -j2 -L tsan

# About a minute in all; scripts/run-fuzz.sh --long runs the targets for longer.
bash scripts/run-fuzz.sh

# The Debian package: built without sanitizers in build-pkg, unpacked into a scratch root and
# started from there.
bash scripts/check-package.sh build-pkg
