#!/usr/bin/env bash
# The very large hostile cases, too slow and too big for the test run: brv-cli over a 1 GB file
# of one line, over a folder of 100 000 files, killed again and again in the middle of a run,
# and on a real file system that is full. Each prints what it found and fails on a broken
# promise: a crash, a file that is neither its original nor the complete output, or a peak
# memory above three times the largest file plus 64 MB.
#   [BRV_HOSTILE_CASES="line many kill full"] scripts/hostile.sh [WORK-FOLDER]    (needs about 3 GB free; root for the full-disk case)
# BRV_CLI=path/to/brv-cli uses a program built elsewhere instead of building build/.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
work=${1:-$(mktemp -d "${TMPDIR:-/tmp}/brv-hostile-XXXXXX")}
mkdir -p "$work"
trap 'mountpoint -q "$work/full" && umount "$work/full"; rm -rf "$work"' EXIT

cli=${BRV_CLI:-} # a brv-cli built elsewhere, or the one of the README's build
if [ -z "$cli" ]; then
    bash scripts/install-deps.sh
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build -j "$(nproc)" --target brv-cli >/dev/null
    cli=$root/build/cli/brv-cli
fi
export XDG_CONFIG_HOME=$work/config # the defaults: every switch on
failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

# run LABEL LIMIT-BYTES brv-cli-arguments...: runs brv-cli, reports its time and peak memory
run() {
    local label=$1 limit=$2 status=0 seconds kb
    shift 2
    /usr/bin/time -f '%e %M' -o "$work/time" "$cli" "$@" >"$work/out" 2>"$work/err" || status=$?
    read -r seconds kb <"$work/time"
    echo "$label: exit $status, ${seconds}s, peak ${kb} kB; $(tail -n 2 "$work/out" | tr '\n' ' ')"
    ((kb * 1024 <= limit)) || fail "$label: peak memory $kb kB above $((limit / 1024)) kB"
    return $status
}

mb=$((1024 * 1024))
cases=${BRV_HOSTILE_CASES:-line many kill full} # a subset may be chosen
wanted() { [[ " $cases " == *" $1 "* ]]; }

if wanted line; then
echo "== one line of 1 GB"
mkdir -p "$work/big"
python3 - "$work/big/line.htm" <<'EOF'
import sys
piece = b'<p class="a"  id="b">  some   text <strong>x</strong> <!-- c -->  </p>' * 1000
with open(sys.argv[1], 'wb') as f:
    left = 1 << 30
    while left > 0:
        f.write(piece[:left])
        left -= len(piece)
EOF
size=$(stat -c %s "$work/big/line.htm")
run "1 GB line" $((3 * size + 64 * mb)) "$work/big" -y -b- || fail "1 GB line: exit status"
after=$(stat -c %s "$work/big/line.htm")
echo "  $size bytes became $after bytes"
((after > 0 && after <= size + 1)) || fail "1 GB line: output of $after bytes"
rm -rf "$work/big"

fi

if wanted many; then
echo "== a folder of 100 000 files"
mkdir -p "$work/many"
python3 - "$work/many" <<'EOF'
import os, sys
page = b'<html>\r\n<p>  a   page  </p>\r\n</html>\r\n'
for i in range(100000):
    with open(os.path.join(sys.argv[1], 'p%06d.htm' % i), 'wb') as f:
        f.write(page)
EOF
run "100 000 files" $((256 * mb)) "$work/many" -y -b- || fail "100 000 files: exit status"
rows=$(grep -c '\.htm' "$work/out" || true)
((rows == 100000)) || fail "100 000 files: $rows rows"
expected=$(printf '<html>\r\n<p>  a   page  </p>\r\n</html>\r\n' | "$cli" - | md5sum | cut -d' ' -f1)
contents=$(find "$work/many" -name '*.htm' -exec md5sum {} + | awk '{print $1}' | sort | uniq -c)
echo "  contents after the run (count, md5): $contents; the output's md5: $expected"
[ "$contents" = "$(printf '%7d %s' 100000 "$expected")" ] || fail "100 000 files: not all hold the output"
rm -rf "$work/many"

fi

if wanted kill; then
echo "== killed in the middle of a run, 8 times"
mkdir -p "$work/kill/orig"
for page in ../shared/corpus/public/*.html tests/data/sample.html; do
    [ -f "$page" ] || continue
    for copy in 1 2 3 4 5 6; do
        cp "$page" "$work/kill/orig/$copy-$(basename "$page")"
    done
done
chmod u+w "$work/kill/orig"/* # the corpus pages are read-only, which a run rightly refuses
for f in "$work/kill/orig"/*; do
    "$cli" - <"$f" >"$f.out"
done
fresh_site() {
    rm -rf "$work/kill/site" "$work/kill/site.bak"* && mkdir -p "$work/kill/site"
    find "$work/kill/orig" -type f ! -name '*.out' -exec cp {} "$work/kill/site/" \;
}
# one whole run first: the kills then fall at random points within its time
fresh_site
start=$(date +%s%N)
"$cli" "$work/kill/site" -y -b+ >/dev/null 2>&1 || fail "the run to be killed fails on its own"
whole_ms=$((($(date +%s%N) - start) / 1000000))
echo "  a whole run takes ${whole_ms} ms"
for round in 1 2 3 4 5 6 7 8; do
    fresh_site
    delay_ms=$((RANDOM % (whole_ms + 1)))
    "$cli" "$work/kill/site" -y -b+ >/dev/null 2>&1 &
    pid=$!
    sleep "$(printf '%d.%03d' $((delay_ms / 1000)) $((delay_ms % 1000)))"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    old=0 new=0 bad=0
    for f in "$work/kill/site"/*; do
        name=$(basename "$f")
        if cmp -s "$f" "$work/kill/orig/$name"; then
            old=$((old + 1))
        elif cmp -s "$f" "$work/kill/orig/$name.out"; then
            new=$((new + 1))
        else
            bad=$((bad + 1))
            fail "killed run $round: $name is neither its original nor the output"
        fi
    done
    temporary=$(find "$work/kill/site" -name '.*.brv-*' | wc -l)
    echo "  round $round, killed after ${delay_ms} ms: $new replaced, $old untouched, $bad damaged," \
        "$temporary temporary files left"
done
rm -rf "$work/kill"

fi

if wanted full; then
echo "== a real full disk"
mkdir -p "$work/full"
if mount -t tmpfs -o size=512k brv-full "$work/full" 2>/dev/null; then
    cp tests/data/sample.html "$work/full/a.htm"
    python3 - "$work/full/a.htm" <<'EOF'
import sys
with open(sys.argv[1], 'ab') as f:
    f.write(b'<p>  padding   text  </p>\n' * 8000)
EOF
    cp "$work/full/a.htm" "$work/a.orig"
    dd if=/dev/zero of="$work/full/filler" bs=4k 2>/dev/null || true
    truncate -s -8k "$work/full/filler"
    status=0
    "$cli" "$work/full" -y -b- >"$work/out" 2>&1 || status=$?
    echo "  exit $status: $(head -n 1 "$work/out")"
    cmp -s "$work/full/a.htm" "$work/a.orig" || fail "full disk: the file changed"
    [ "$status" = 1 ] || fail "full disk: exit status $status"
    [ -z "$(find "$work/full" -name '.*.brv-*')" ] || fail "full disk: a temporary file stayed"
    umount "$work/full"
else
    echo "  skipped: cannot mount a small file system (needs root)"
fi
fi

((failed == 0)) && echo "all hostile cases passed"
exit $failed
