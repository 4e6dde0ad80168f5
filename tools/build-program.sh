#!/usr/bin/env bash
# Builds the program folder: kesto, the chart control library, the language file, the
# trade-log template and the sample market data, in the build folder given (build/ by
# default). The start command builds with this, and the checks build a fresh folder
# with it to see the program as a newcomer gets it.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build}
bash tools/install-deps.sh
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVENTO_BENCH=OFF >/dev/null
cmake --build "$build_dir" --target kesto
