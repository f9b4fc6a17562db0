#!/usr/bin/env bash
# Times a folder run in the window (brv PATH -y, on the offscreen platform) against brv-cli -j1
# over the same files, so that the window's run can be held to the headless run's speed.
#
#   bash bench/window-run.sh
#
# BRV_CORPUS (default ../shared/corpus/public beside the checkout, else tests/data/pages) is
# copied BRV_BENCH_COPIES times (8) into sub-folders of one site; before every timed run the site
# is put back from that copy, so each run compresses the same pages. BRV_BENCH_BUILD (default
# build-bench/) is built in Release; BRV_BENCH_RUNS (5) runs per row, medians by hyperfine.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
CORPUS=${BRV_CORPUS:-$ROOT/../shared/corpus/public}
[ -d "$CORPUS" ] || CORPUS=$ROOT/tests/data/pages
BUILD=${BRV_BENCH_BUILD:-$ROOT/build-bench}
COPIES=${BRV_BENCH_COPIES:-8}
RUNS=${BRV_BENCH_RUNS:-5}

command -v hyperfine >/dev/null || apt-get install -y -qq hyperfine
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD" --target brv brv-cli >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for ((i = 0; i < COPIES; i++)); do
    mkdir -p "$work/source/copy$i"
    cp "$CORPUS"/*.html "$work/source/copy$i/"
    chmod -R u+w "$work/source/copy$i"
done
pages=$(find "$work/source" -name '*.html' | wc -l)
echo "== $pages pages from $CORPUS" >&2

# Neither run may read or write the user's settings; the window draws offscreen.
export XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=offscreen
site="$work/site"
# brv-cli exits 1 when a page fails or is left as it was; the time is what counts here.
hyperfine --ignore-failure --runs "$RUNS" --export-markdown "$work/table.md" \
    --prepare "rm -rf '$site' '$site.bak'* && cp -r '$work/source' '$site'" \
    -n 'brv (window)' "'$BUILD/app/brv' '$site' -y -b- -s '-m*.html'" \
    -n 'brv-cli -j1' "'$BUILD/cli/brv-cli' '$site' -y -b- -s '-m*.html' -j1"
cat "$work/table.md"
