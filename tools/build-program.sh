#!/usr/bin/env bash
# Builds the program folder: kesto, the chart control library, the language file, the
# trade-log template and the sample market data, in the build folder given (build/ by
# default). The start command builds with this, and the checks build a fresh folder
# with it to see the program as a newcomer gets it.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build}
# The compiler cache keys on paths relative to the checkout (as in the checks).
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=time_macros,include_file_mtime,include_file_ctime
bash tools/install-deps.sh
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVENTO_BENCH=OFF >/dev/null
cmake --build "$build_dir" --target kesto
