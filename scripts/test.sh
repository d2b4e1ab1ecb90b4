#!/usr/bin/env bash
# Builds the station and runs every test: once as a normal build (and once more shuffled for
# the window suites), builds Release, then runs every test once more with AddressSanitizer and
# UndefinedBehaviorSanitizer under a decimal-comma locale.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

jobs=$(nproc)

# Our sources follow .clang-format.
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
# Every test runs on an X server of its own (tests/with-display.sh).
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 600
# The window suites once more in a shuffled order: every test must stand alone. The seed is
# printed so that a failing order can be run again (GTEST_SHUFFLE=1 GTEST_RANDOM_SEED=<seed>).
seed=$((RANDOM % 99999 + 1))
echo "Window suites shuffled with GTEST_RANDOM_SEED=$seed"
GTEST_SHUFFLE=1 GTEST_RANDOM_SEED=$seed \
  ctest --test-dir build --output-on-failure -j "$jobs" --timeout 600 -L window

# A packager builds Release (-O3): it must build clean with warnings as errors too. The tests
# run in the other two builds.
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build-release -j "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRADAR_SANITIZE=ON -DRADAR_BENCH=OFF
cmake --build build-asan -j "$jobs"
LC_ALL=de_DE.UTF-8 \
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 900
