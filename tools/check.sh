#!/usr/bin/env bash
# Builds Tarvento and runs every test headless: once in an optimised build, once
# under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
# The compiler cache keys on paths relative to the checkout, so a fresh clone on a machine
# that built the same code before compiles almost nothing.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=time_macros,include_file_mtime,include_file_ctime

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVENTO_WERROR=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build -j "$jobs" --output-on-failure

# Line tables only (-g1): the reports name files and lines, and the build takes a third less.
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" \
  -DTARVENTO_SANITIZE=ON -DTARVENTO_WERROR=ON -DTARVENTO_BENCH=OFF >/dev/null
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:abort_on_error=1 \
LSAN_OPTIONS=suppressions="$PWD/tools/lsan.supp":print_suppressions=0 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize -j "$jobs" --output-on-failure
