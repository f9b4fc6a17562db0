#!/usr/bin/env bash
# Installs the dependencies, builds Brevitor and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"
# Until the window exists, show the engine at work on a sample page.
./build/cli/brv-cli - < tests/data/sample.html
