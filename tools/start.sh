#!/usr/bin/env bash
# Builds Tarvento and starts it on the bundled sample data.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/build-program.sh build

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Tarvento is a desktop program and needs a display, but neither DISPLAY nor" >&2
  echo "WAYLAND_DISPLAY is set. Start it from a desktop session, or under a virtual" >&2
  echo "display: xvfb-run -s '-screen 0 1600x1000x24' bash tools/start.sh" >&2
  exit 1
fi
exec build/bin/kesto "$@"
