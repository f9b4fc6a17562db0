#!/usr/bin/env bash
# Prints a SHA-256 of what `brv-cli -` writes for every page and every one of the 128 sets of the
# seven switches, one line per page, then one line over all of them. Two builds whose lines are
# equal write the same bytes. The pages: the engine's fuzz seeds and, when present, the public
# corpus beside the checkout.
#   bash scripts/output-hashes.sh build/cli/brv-cli > hashes.txt
set -euo pipefail
cli=$(realpath "${1:?usage: output-hashes.sh PATH-TO-BRV-CLI}")
cd "$(dirname "$0")/.."
extra=()
# The document check leaves a page as it was when it would change; the hashes are the engine's.
if "$cli" --help 2>/dev/null | grep -q -- '--no-verify'; then
    extra+=(--no-verify)
fi
pages=(fuzz/corpus/engine/*)
if [ -d ../shared/corpus/public ]; then
    pages+=(../shared/corpus/public/*)
fi
letters=(w l q t c d e)
all=$(mktemp)
trap 'rm -f "$all"' EXIT
for page in "${pages[@]}"; do
    [ -f "$page" ] || continue
    sums=""
    for ((set = 0; set < 128; set++)); do
        args=()
        for ((bit = 0; bit < 7; bit++)); do
            if ((set >> bit & 1)); then args+=("-${letters[bit]}+"); else args+=("-${letters[bit]}-"); fi
        done
        sums+=$("$cli" - "${args[@]}" '-aGenerator;ProgId' "${extra[@]}" < "$page" 2>/dev/null |
            sha256sum | cut -c1-64)
    done
    line="$(printf '%s' "$sums" | sha256sum | cut -c1-16)  $(basename "$page")"
    echo "$line"
    echo "$line" >> "$all"
done
echo "$(sha256sum < "$all" | cut -c1-16)  ALL"
