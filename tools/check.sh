#!/usr/bin/env bash
# Builds Tarvento and runs every test headless: once in an optimised build, once
# under AddressSanitizer and UndefinedBehaviorSanitizer; between the two, builds the
# program as the start command does and checks that it starts.
set -euo pipefail
cd "$(dirname "$0")/.."

# clang builds the sanitizer half: its undefined-behaviour checks also test every
# upcast and virtual call against the object's real type, which gcc's do not.
bash tools/install-deps.sh clang libclang-rt-dev
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
# The compiler cache keys on paths relative to the checkout, so a fresh clone on a machine
# that built the same code before compiles almost nothing.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=time_macros,include_file_mtime,include_file_ctime

# The optimised build also compiles every header and every source file on its own, for
# errors only, so that no file leans on the includes of the files batched before it.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVENTO_WERROR=ON \
  -DTARVENTO_COMPILE_ALONE=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build -j "$jobs" --output-on-failure

# The program as a newcomer gets it: a fresh folder built as the start command builds
# it, then the program started under a virtual display far enough to find every file
# it loads and to register and create its chart control (in a registry of its own).
rm -rf build-start
bash tools/build-program.sh build-start
env -u QT_QPA_PLATFORM TARVENTO_REGISTRY="$PWD/build-start/registry.txt" \
  xvfb-run -a -s '-screen 0 1600x1000x24' build-start/bin/kesto --startup-check

# Built with clang, so that a break only clang finds fails the check too. Line tables
# only (-g1): the reports name files and lines, and the build takes a third less.
cmake -S . -B build-sanitize -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" -DTARVENTO_SANITIZE=ON -DTARVENTO_WERROR=ON \
  -DTARVENTO_BENCH=OFF >/dev/null
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:abort_on_error=1 \
LSAN_OPTIONS=suppressions="$PWD/tools/lsan.supp":print_suppressions=0 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize -j "$jobs" --output-on-failure
