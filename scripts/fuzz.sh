#!/usr/bin/env bash
# Builds the libFuzzer targets with clang 14 and runs one of them.
#   scripts/fuzz.sh TARGET [SECONDS]    TARGET: engine, verify, command_line, mask or settings
# The fuzzer starts from the seed corpus in fuzz/corpus/TARGET and keeps what it learns in
# build-fuzz/corpus/TARGET; a crash is written to build-fuzz/crashes/TARGET/. Once its cause
# is fixed, copy the crash file into fuzz/corpus/TARGET so that ctest replays it from then on.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: scripts/fuzz.sh engine|verify|command_line|mask|settings [SECONDS]}
seconds=${2:-600}
case $target in
engine | verify) max_len=8192 ;;
settings) max_len=2048 ;;
*) max_len=1024 ;;
esac

missing=()
for p in clang-14 libclang-rt-14-dev; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
bash scripts/install-deps.sh

cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBRV_BUILD_FUZZERS=ON -DBRV_BUILD_TESTS=OFF -DBRV_BUILD_GUI=OFF
cmake --build build-fuzz -j "$(nproc)" --target "brv_fuzz_$target"

mkdir -p "build-fuzz/corpus/$target" "build-fuzz/crashes/$target"
exec "build-fuzz/fuzz/brv_fuzz_$target" -max_total_time="$seconds" -max_len="$max_len" \
    -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="build-fuzz/crashes/$target/" \
    "build-fuzz/corpus/$target" "fuzz/corpus/$target"
