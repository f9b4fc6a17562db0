#!/usr/bin/env bash
# Counts the pages that the document check leaves as they were, grouped by why. Every page is
# put through `brv-cli -` twice: with every reduction but the DOCTYPE's, and with the DOCTYPE's
# too. For the second it also lists each page that was compressed although the DOCTYPE it had
# is gone from the output (its DOCTYPE must then have been a quirks one already: look).
#   bash scripts/verify-report.sh PATH/TO/brv-cli FOLDER-OR-PAGE...
# A folder gives its *.htm and *.html files, sub-folders included.
set -euo pipefail
cli=$(realpath "${1:?usage: verify-report.sh PATH-TO-BRV-CLI FOLDER-OR-PAGE...}")
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config # the stored settings play no part

pages=$work/pages
for where in "$@"; do
    find "$where" -type f \( -iname '*.htm' -o -iname '*.html' \) -print0
done | sort -z >"$pages"

# The group of a reason: its kind and the element it happened in, without positions:
# "text at html>body>div[3]>script[2]: ..." -> "text in <script>".
group_of() {
    sed -E -e 's/^brv-cli: //' -e 's/^[^:]*: would change: //' \
        -e 's/^(text|attribute|element|comment) at ([^ :]*>)?([a-z0-9:-]+)(\[[0-9]+\])?:.*/\1 in <\3>/' \
        -e 's/^(rendering mode [a-z ]+ -> [a-z ]+).*/\1/'
}

# run LABEL SWITCHES...: one line per page left as it was, "group<TAB>page", into $work/LABEL.
run() {
    local label=$1 page reason
    shift
    : >"$work/$label"
    : >"$work/$label.kept"
    while IFS= read -r -d '' page; do
        if ! "$cli" - "$@" <"$page" >"$work/out" 2>"$work/err"; then
            printf 'brv-cli failed on %s\n' "$page" >&2
            continue
        fi
        reason=$(head -n 1 "$work/err")
        if [ -n "$reason" ]; then
            printf '%s\t%s\n' "$(group_of <<<"$reason")" "$page" >>"$work/$label"
        elif grep -qi '<!doctype' "$page" && ! grep -qi '<!doctype' "$work/out"; then
            printf '%s\n' "$page" >>"$work/$label.kept"
        fi
    done <"$pages"
}

report() {
    local label=$1 title=$2 total left
    total=$(tr -cd '\0' <"$pages" | wc -c)
    left=$(wc -l <"$work/$label")
    printf '%s: %d of %d pages left as they were\n' "$title" "$left" "$total"
    cut -f 1 "$work/$label" | sort | uniq -c | sort -rn | while read -r count group; do
        printf '  %5d  %s\n' "$count" "$group"
        grep -F -- "$group	" "$work/$label" | cut -f 2 | head -n 3 | sed 's/^/           /'
    done
}

reductions=(-w+ -l+ -q+ -t+ -c+ -e+ '-aGenerator;ProgId')
run nodoctype "${reductions[@]}" -d-
run doctype "${reductions[@]}" -d+
report nodoctype "every reduction but the DOCTYPE's"
report doctype "every reduction"
kept=$(wc -l <"$work/doctype.kept")
printf 'every reduction: %d compressed pages lost the DOCTYPE they had\n' "$kept"
sed 's/^/           /' "$work/doctype.kept"
