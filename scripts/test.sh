#!/usr/bin/env bash
# Installs the dependencies, builds everything with warnings as errors and runs every test, then
# runs them all again in a build with the address and undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRV_WERROR=ON
cmake --build build -j "$(nproc)"
ctest --test-dir build --output-on-failure -j "$(nproc)"
# The same tests once more under the address and undefined-behaviour sanitizers.
bash scripts/sanitize.sh
