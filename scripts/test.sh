#!/usr/bin/env bash
# Installs the dependencies, checks the layout, builds the core without the window, builds
# everything with warnings as errors and runs every test, then runs them all again in a build with
# the address and undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# The code is in the repository's clang-format layout; any difference fails the run.
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format-14 --dry-run --Werror
# The layers below the window need no Qt: they build with the window switched off.
cmake -S . -B build-nogui -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRV_WERROR=ON \
    -DBRV_BUILD_GUI=OFF
cmake --build build-nogui -j "$(nproc)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRV_WERROR=ON
cmake --build build -j "$(nproc)"
ctest --test-dir build --output-on-failure -j "$(nproc)"
# The same tests once more under the address and undefined-behaviour sanitizers.
bash scripts/sanitize.sh
