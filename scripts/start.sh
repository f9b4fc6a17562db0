#!/usr/bin/env bash
# Installs the dependencies, builds Brevitor and starts its window; arguments go to brv
# (brv PATH [switches] runs once over PATH and closes).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "start.sh: no display (DISPLAY and WAYLAND_DISPLAY are unset); starting brv under" \
        "xvfb-run, where the window is not visible" >&2
    exec xvfb-run -a -s "-screen 0 1024x768x24" ./build/app/brv "$@"
fi
exec ./build/app/brv "$@"
