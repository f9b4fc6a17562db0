#!/usr/bin/env bash
# Peak resident memory of brv-cli on one large file and on a folder of many small files, next to
# the size of the largest file; prints a Markdown table (bench/compare.sh puts it in BENCHMARKS.md).
#
#   bash bench/memory.sh
#
# BRV_CLI names the brv-cli to measure (default: build-bench/cli/brv-cli, built here in Release
# when missing); BRV_CORPUS the pages the inputs are made of; BRV_MEMORY_MB the size of the large
# file (200) and of the pages made of line breaks; BRV_MEMORY_FILES the number of small files
# (10000). Needs GNU time (package time).
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
CORPUS=${BRV_CORPUS:-$ROOT/../shared/corpus/public}
CLI=${BRV_CLI:-$ROOT/build-bench/cli/brv-cli}
BIG_MB=${BRV_MEMORY_MB:-200}
SMALL_FILES=${BRV_MEMORY_FILES:-10000}
SMALL_BYTES=4096

if [ ! -x /usr/bin/time ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends time
fi
if [ ! -x "$CLI" ]; then
    cmake -S "$ROOT" -B "$ROOT/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRV_BUILD_GUI=OFF \
        -DBRV_BUILD_TESTS=OFF >/dev/null
    cmake --build "$ROOT/build-bench" -j "$(nproc)" --target brv-cli >&2
fi

WORK=$(mktemp -d "${TMPDIR:-/tmp}/brv-memory.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home/.config # stored settings: the defaults
mkdir -p "$XDG_CONFIG_HOME"
mapfile -t pages < <(find "$CORPUS" -maxdepth 1 -type f | sort)

# One large page made by repeating the corpus pages until it reaches BIG_MB megabytes.
mkdir -p "$WORK/big"
big=$WORK/big/big.html
target=$((BIG_MB * 1000 * 1000))
while [ "$(stat -c %s "$big" 2>/dev/null || echo 0)" -lt "$target" ]; do
    cat "${pages[@]}" >>"$big"
done
truncate -s "$target" "$big"

# Many small files: the first SMALL_BYTES bytes of the corpus pages, in turn.
mkdir -p "$WORK/small"
for ((i = 0; i < SMALL_FILES; ++i)); do
    head -c "$SMALL_BYTES" "${pages[i % ${#pages[@]}]}" >"$WORK/small/p$i.html"
done
# Pages of nothing but line breaks: the most lines a page of that size can have.
head -c "$target" /dev/zero | tr '\0' '\n' >"$WORK/breaks-lf.html"
head -c "$target" /dev/zero | tr '\0' '\r' >"$WORK/breaks-cr.html"
# A tiny input shows what the process needs whatever the file (code, libraries, start-up).
printf '<p>x</p>\n' >"$WORK/tiny.html"

ALL="-w+ -l+ -q+ -t+ -c+ -d+ -e+"
# The engine's memory alone: the document check parses each page into a tree many times its size.
if "$CLI" --help 2>&1 | grep -q -- --no-verify; then
    ALL="$ALL --no-verify"
fi
# peak_kb COMMAND...: the peak resident set of the command, in KiB.
peak_kb() {
    /usr/bin/time -f '%M' -o "$WORK/time.txt" "$@" >/dev/null 2>&1 || true
    tail -1 "$WORK/time.txt"
}

base=$(peak_kb "$CLI" "$WORK/tiny.html" -y -b- $ALL)
big_bytes=$(stat -c %s "$big")
small_max=$(find "$WORK/small" -type f -printf '%s\n' | sort -n | tail -1)

row() { # name, largest file in bytes, peak KiB
    awk -v n="$1" -v f="$2" -v p="$3" -v b="$base" 'BEGIN {
        printf "| %s | %.3f MB | %.1f MB | %.1f MB | %.2f |\n", n, f / 1e6, p * 1024 / 1e6,
            (p - b) * 1024 / 1e6, (p - b) * 1024 / f }'
}

echo "| run | largest file | peak resident memory | peak - tiny run | (peak - tiny run) / largest file |"
echo "|---|--:|--:|--:|--:|"
awk -v p="$base" 'BEGIN { printf "| brv-cli on a tiny file: the constant | 9 bytes | %.1f MB | - | - |\n", p * 1024 / 1e6 }'
row "brv-cli file run, one ${BIG_MB} MB page" "$big_bytes" "$(peak_kb "$CLI" "$big" -y -b- $ALL)"
cp "$big" "$WORK/big.copy" # the file run has rewritten the first one
row "brv-cli - (standard input to output), the same page" "$big_bytes" \
    "$(peak_kb "$CLI" - $ALL <"$WORK/big.copy")"
# every reduction off: the output is then as long as the page, the most it can be
OFF="-w- -l- -q- -t- -c- -d- -e-"
row "brv-cli file run, a ${BIG_MB} MB page of LF line breaks only, every reduction off" \
    "$target" "$(peak_kb "$CLI" "$WORK/breaks-lf.html" -y -b- $OFF)"
row "brv-cli - , a ${BIG_MB} MB page of CR line breaks only, every reduction off" "$target" \
    "$(peak_kb "$CLI" - $OFF <"$WORK/breaks-cr.html")"
row "brv-cli folder run, ${SMALL_FILES} files of ${SMALL_BYTES} bytes" "$small_max" \
    "$(peak_kb "$CLI" "$WORK/small" -y -s- -b- -m'*.html' $ALL)"
row "minify (peer, defaults), the ${BIG_MB} MB page" "$big_bytes" \
    "$(peak_kb minify --type html -o "$WORK/minified.html" "$WORK/big.copy")"
echo
echo "The target is a peak of at most 3 times the largest file plus a small constant; the tiny"
echo "run's peak is taken as that constant. For the many small files what grows is the list of"
echo "results, one row per file, not anything of the size of a file."
echo
echo "A page of line breaks only is the most lines for its size: nothing is kept per line, so it"
echo "costs what any page of its size does."
