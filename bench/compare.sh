#!/usr/bin/env bash
# Measures brv against general HTML minifiers over one copy of the public corpus, in one run,
# and writes the table to BENCHMARKS.md (and prints it).
#
#   bash bench/compare.sh            # as root on Debian 12, or with sudo at hand
#
# What it does:
#   1. installs what it needs: the build packages (scripts/install-deps.sh), then minify,
#      hyperfine, GNU time, node, npm, eatmydata, Go and minify's Go library via apt, and the npm
#      peers @minify-html/node and html-minifier-terser into a folder outside the repository
#      (BRV_BENCH_CACHE, by default ${XDG_CACHE_HOME:-$HOME/.cache}/brevitor-bench), where
#      bench/minifylib (minify's HTML minifier called as a Go library) is built too;
#   2. builds brv-cli and the engine benchmark in Release in a folder of its own
#      (BRV_BENCH_BUILD, by default build-bench/ in the repository, which git ignores);
#   3. copies the corpus (BRV_CORPUS, by default ../shared/corpus/public) to a temporary folder,
#      and times every tool over the whole folder with hyperfine: the median of BRV_BENCH_RUNS
#      runs (5); peers that can say it also report the time spent inside their minify calls;
#      BRV_BENCH_NO_BUILD=1 skips our build and rows (the peers and the floor alone);
#   4. runs bench/memory.sh for the peak-memory section, unless BRV_BENCH_MEMORY=0;
#   5. times brv-cli's folder run with the document check and without it, for the section on the
#      check's cost. BRV_BENCH_ONLY=check runs only these rows (and the copy) and puts the new
#      section in place of the old one in BENCHMARKS.md, leaving the rest as it was.
#   6. measures the sizes at each tool's most aggressive settings (one pass each) beside brv's
#      more reductions under the document check (bench/ReductionsReport.cpp), for the section on
#      them. BRV_BENCH_ONLY=reductions runs only that section and puts it in place of the old one.
#
# The speed rows of brv-cli above are taken with --no-verify, as the peers check nothing.
#
# Every figure of the table comes from this one run on this one machine; compare rows with each
# other (ratios), not with figures of another run.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
CORPUS=${BRV_CORPUS:-$ROOT/../shared/corpus/public}
CACHE=${BRV_BENCH_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/brevitor-bench}
BUILD=${BRV_BENCH_BUILD:-$ROOT/build-bench}
RUNS=${BRV_BENCH_RUNS:-5}
REPORT=${BRV_BENCH_REPORT:-$ROOT/BENCHMARKS.md}
MINIFY_HTML_VERSION=0.18.1
TERSER_VERSION=7.2.0
SWC_HTML_VERSION=1.16.30

log() { printf '== %s\n' "$*" >&2; }

# ---- 1. what the run needs -------------------------------------------------------------------
install_tools() {
    bash "$ROOT/scripts/install-deps.sh"
    # command:package; a command already on the PATH (a node of another origin) is kept.
    local wanted=(minify:minify hyperfine:hyperfine /usr/bin/time:time node:nodejs npm:npm
        python3:python3 eatmydata:eatmydata go:golang-go) missing=() w
    for w in "${wanted[@]}"; do
        command -v "${w%%:*}" >/dev/null || missing+=("${w#*:}")
    done
    dpkg -s golang-github-tdewolff-minify-dev >/dev/null 2>&1 ||
        missing+=(golang-github-tdewolff-minify-dev)
    if ((${#missing[@]})); then
        local sudo=""
        [ "$(id -u)" -ne 0 ] && sudo="sudo"
        log "apt: ${missing[*]}"
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
    mkdir -p "$CACHE/node"
    local have
    have=$(cd "$CACHE/node" && npm ls --depth=0 2>/dev/null || true)
    if ! grep -q "@minify-html/node@$MINIFY_HTML_VERSION" <<<"$have" ||
        ! grep -q "html-minifier-terser@$TERSER_VERSION" <<<"$have" ||
        ! grep -q "@swc/html@$SWC_HTML_VERSION" <<<"$have"; then
        log "npm: @minify-html/node@$MINIFY_HTML_VERSION html-minifier-terser@$TERSER_VERSION @swc/html@$SWC_HTML_VERSION"
        (cd "$CACHE/node" && npm install --no-audit --no-fund --silent \
            "@minify-html/node@$MINIFY_HTML_VERSION" "html-minifier-terser@$TERSER_VERSION" \
            "@swc/html@$SWC_HTML_VERSION")
    fi
}

# minify's Go library as Debian ships it, built offline: its import paths name major version 2,
# which a GOPATH of links gives without a module download.
build_minifylib() {
    local gopath=$CACHE/minifylib-gopath src=/usr/share/gocode/src/github.com/tdewolff
    log "building bench/minifylib in $CACHE"
    rm -rf "$gopath"
    mkdir -p "$gopath/src/github.com/tdewolff/minify" "$gopath/src/github.com/tdewolff/parse" \
        "$gopath/src/minifylib"
    ln -s "$src/minify" "$gopath/src/github.com/tdewolff/minify/v2"
    ln -s "$src/parse" "$gopath/src/github.com/tdewolff/parse/v2"
    cp "$ROOT/bench/minifylib/main.go" "$gopath/src/minifylib/"
    (cd "$gopath/src/minifylib" && GO111MODULE=off GOPATH=$gopath GOCACHE=$CACHE/go-build \
        go build -o "$CACHE/minifylib" .)
    MINIFYLIB=$CACHE/minifylib
}

# ---- 2. our build ----------------------------------------------------------------------------
build_ours() {
    log "building brv-cli and the engine benchmark (Release) in $BUILD"
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRV_BUILD_GUI=OFF \
        -DBRV_BUILD_TESTS=OFF -DBRV_BUILD_BENCH=ON >/dev/null
    local targets=() all
    all=$(cmake --build "$BUILD" --target help)
    for t in brv-cli brv_engine_bench brv_reductions_report; do
        grep -q "^$t:" <<<"$all" && targets+=("$t")
    done
    if ((${#targets[@]})); then
        cmake --build "$BUILD" -j "$(nproc)" --target "${targets[@]}"
    fi
    CLI=$BUILD/cli/brv-cli
    ENGINE_BENCH=$BUILD/bench/brv_engine_bench
    REDUCTIONS_REPORT=$BUILD/bench/brv_reductions_report
}

# ---- 3. the measurements ---------------------------------------------------------------------
WORK=$(mktemp -d "${TMPDIR:-/tmp}/brv-compare.XXXXXX")
SHM="" # the in-memory copy, when there is one
trap 'rm -rf "$WORK" ${SHM:+"$SHM"}' EXIT
ROWS=$WORK/rows.tsv # tool, settings, output bytes, hyperfine json, seconds inside the calls or "-"

# measure TOOL SETTINGS OUTDIR PREPARE COMMAND [INSIDE]: hyperfine over RUNS runs, then the size
# of what the last run left in OUTDIR. INSIDE is the seconds spent inside the minify calls, if known.
measure() {
    local tool=$1 settings=$2 outdir=$3 prepare=$4 command=$5 inside=${6:--}
    local json bytes
    json=$WORK/hf-$(wc -l <"$ROWS").json
    log "$tool ($settings)"
    hyperfine --style none --runs "$RUNS" --warmup 1 ${IGNORE_FAILURE:+-i} --prepare "$prepare" \
        --export-json "$json" "$command" >/dev/null 2>"$WORK/hyperfine.err" ||
        { cat "$WORK/hyperfine.err" >&2; return 1; }
    bytes=$(find "$outdir" -type f -printf '%s\n' | awk '{s += $1} END {print s + 0}')
    printf '%s\t%s\t%s\t%s\t%s\n' "$tool" "$settings" "$bytes" "$json" "$inside" >>"$ROWS"
}

# Median of the numbers on standard input.
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# Seconds that minify -v reports inside its calls, summed over the files of one run.
minify_inside() {
    python3 -c '
import re, sys
units = {"ns": 1e-9, "µs": 1e-6, "us": 1e-6, "ms": 1e-3, "s": 1.0, "m": 60.0}
total = 0.0
for line in sys.stdin.buffer.read().decode("utf-8", "replace").splitlines():
    m = re.match(r"\(([0-9.]+)(ns|µs|us|ms|s|m),", line.strip())
    if m:
        total += float(m.group(1)) * units[m.group(2)]
print(total)'
}

run_all() {
    local src=$WORK/src out=$WORK/out
    mkdir -p "$src"
    find "$CORPUS" -maxdepth 1 -type f -exec cp {} "$src/" \;
    chmod -R u+w "$src" # brv-cli rewrites in place, and leaves read-only files alone
    : >"$ROWS"
    # brv-cli reads the stored settings: give it an empty home so every run starts from defaults.
    export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home/.config
    mkdir -p "$XDG_CONFIG_HOME"

    # The folder runs on disk, and once more in memory (tmpfs), where the flush that brv-cli
    # makes before each replacing rename costs nothing: the difference is the disk's share.
    if [ -d /dev/shm ] && [ -w /dev/shm ] && [ "${BRV_BENCH_TMPFS:-1}" != 0 ]; then
        SHM=$(mktemp -d /dev/shm/brv-compare.XXXXXX)
        cp -r "$src" "$SHM/src"
    fi
    local shm=$SHM
    measure "cp (floor)" "copy of the files" "$out" "rm -rf $out" "cp -r $src $out"
    if [ -n "$shm" ]; then
        measure "cp (floor), tmpfs" "copy of the files" "$shm/out" "rm -rf $shm/out" \
            "cp -r $shm/src $shm/out"
    fi

    if [ -x "$CLI" ]; then
        local nv=""
        "$CLI" --help 2>&1 | grep -q -- --no-verify && nv="--no-verify"
        local all="-w+ -l+ -q+ -t+ -c+ -d+ -e+" none="-w- -l- -q- -t- -c- -d- -e-"
        local folder="-y -s- -b- -m'*.html'"
        # the engine's speed is compared without the document check, which is measured apart
        if "$CLI" --help 2>&1 | grep -q -- '--no-verify'; then
            folder="$folder --no-verify"
        fi
        local jobs=("") label=("all on")
        if "$CLI" --help 2>&1 | grep -q -- '-j'; then
            jobs=("-j1" "-j$(nproc)")
            label=("all on, -j 1" "all on, -j $(nproc)")
        fi
        local k
        for k in "${!jobs[@]}"; do
            measure "brv-cli folder" "${label[k]}" "$out" "rm -rf $out && cp -r $src $out" \
                "$CLI $out $folder $all ${jobs[k]}"
            if [ -n "$shm" ]; then
                measure "brv-cli folder, tmpfs" "${label[k]}" "$shm/out" \
                    "rm -rf $shm/out && cp -r $shm/src $shm/out" "$CLI $shm/out $folder $all ${jobs[k]}"
            fi
        done
        # The same run with every fsync made a no-op: the difference is the flush's share.
        measure "brv-cli folder, no fsync" "${label[0]}" "$out" "rm -rf $out && cp -r $src $out" \
            "eatmydata $CLI $out $folder $all ${jobs[0]}"
        if [ -n "$shm" ]; then
            measure "brv-cli folder, tmpfs, no fsync" "${label[0]}" "$shm/out" \
                "rm -rf $shm/out && cp -r $shm/src $shm/out" \
                "eatmydata $CLI $shm/out $folder $all ${jobs[0]}"
        fi
        measure "brv-cli folder" "all off${jobs[-1]:+, -j $(nproc)}" "$out" \
            "rm -rf $out && cp -r $src $out" "$CLI $out $folder $none ${jobs[-1]}"
        measure "brv-cli -" "all on, one process per file" "$out" "rm -rf $out && mkdir $out" \
            "for f in $src/*; do $CLI - $all $nv <\$f >$out/\${f##*/}; done"
    else
        log "brv-cli not built yet: its rows are missing"
    fi
    if [ -n "$shm" ]; then
        rm -rf "$shm"
    fi

    local close="--html-keep-document-tags --html-keep-end-tags --html-keep-default-attrvals"
    local preset flags inside
    for preset in close defaults; do
        flags=""
        [ "$preset" = close ] && flags=$close
        inside=$(for _ in $(seq "$RUNS"); do
            rm -rf "$out"
            { minify -v -r $flags -o "$out/" "$src/" 2>&1 || true; } | minify_inside
        done | median)
        # minify gives up on a page whose script it cannot parse (exit status 1, that page cut
        # short); it is timed as it is.
        IGNORE_FAILURE=1 measure "minify" "$preset" "$out" "rm -rf $out" \
            "minify -r $flags -o $out/ $src/" "$inside"
    done

    if [ -x "${MINIFYLIB:-}" ]; then
        for preset in close defaults; do
            rm -rf "$out"
            inside=$("$MINIFYLIB" "$preset" "$src" "$out" "$RUNS" |
                python3 -c 'import json,sys; print(json.load(sys.stdin)["inCallSeconds"])')
            measure "minify library" "$preset" "$out" "rm -rf $out" \
                "$MINIFYLIB $preset $src $out 1" "$inside"
        done
    fi

    export BRV_NODE_MODULES=$CACHE/node/node_modules
    local peers=$ROOT/bench/peers.mjs tool
    for tool in minify-html html-minifier-terser; do
        for preset in close defaults; do
            rm -rf "$out"
            inside=$(node "$peers" "$tool" "$preset" "$src" "$out" "$RUNS" |
                python3 -c 'import json,sys; print(json.load(sys.stdin)["inCallSeconds"])')
            measure "$tool" "$preset" "$out" "rm -rf $out" "node $peers $tool $preset $src $out 1" \
                "$inside"
        done
    done

    ENGINE_JSON=$WORK/engine.json
    if [ -x "$ENGINE_BENCH" ]; then
        log "engine benchmark"
        "$ENGINE_BENCH" --benchmark_repetitions="$RUNS" --benchmark_report_aggregates_only=true \
            --benchmark_format=json --benchmark_out="$ENGINE_JSON" --benchmark_out_format=json \
            >/dev/null
    else
        log "engine benchmark not built yet"
        echo '{}' >"$ENGINE_JSON"
    fi
    SRC_BYTES=$(find "$src" -type f -printf '%s\n' | awk '{s += $1} END {print s}')
    SRC_FILES=$(find "$src" -type f | wc -l)
    LARGEST=$(find "$src" -type f -printf '%s\n' | sort -n | tail -1)
}

# A writable copy of the corpus's pages in folder (made once), and a settings folder of the run's
# own, so that no run reads or writes the user's settings.
corpus_copy() {
    if [ ! -d "$1" ]; then
        mkdir -p "$1"
        find "$CORPUS" -maxdepth 1 -type f -exec cp {} "$1/" \;
        chmod -R u+w "$1"
    fi
    export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home/.config
    mkdir -p "$XDG_CONFIG_HOME"
}

# The folder run over the corpus with the check and without it, -j 1 and one job per core: every
# reduction but the DOCTYPE's, which the check would refuse on nearly every page. Rows go to
# $CHECK_ROWS: settings, output bytes, seconds, pages left as they were, processor seconds.
measure_check() {
    local src=$WORK/src out=$WORK/out
    CHECK_ROWS=$WORK/check.tsv
    : >"$CHECK_ROWS"
    corpus_copy "$src"
    if ! "$CLI" --help 2>&1 | grep -q -- --no-verify; then
        log "brv-cli has no document check: its section is missing"
        return
    fi
    local reductions="-w+ -l+ -q+ -t+ -c+ -d- -e+" folder="-y -s- -b- -m'*.html'" jobs check json
    for jobs in 1 "$(nproc)"; do
        for check in "" "--no-verify"; do
            json=$WORK/check-$jobs-${check:+off}.json
            log "brv-cli folder, -j $jobs ${check:-with the check}"
            hyperfine --style none --runs "$RUNS" --warmup 1 --prepare "rm -rf $out && cp -r $src $out" \
                --export-json "$json" "$CLI $out $folder $reductions -j$jobs $check" >/dev/null
            rm -rf "$out" && cp -r "$src" "$out" # one more run from the pages as they came
            "$CLI" "$out" -y -s- -b- '-m*.html' $reductions -j"$jobs" $check >"$WORK/check-rows.txt" || true
            printf '%s\t%s\t%s\t%s\t%s\n' "all but -d, -j $jobs, ${check:-check on}" \
                "$(find "$out" -type f -printf '%s\n' | awk '{s += $1} END {print s + 0}')" \
                "$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["results"][0]["median"])' "$json")" \
                "$(grep -c 'left as it was' "$WORK/check-rows.txt" || true)" \
                "$(python3 -c 'import json,sys; r = json.load(open(sys.argv[1]))["results"][0]; print(r["user"] + r["system"])' "$json")" \
                >>"$CHECK_ROWS"
        done
    done
    SRC_BYTES=$(find "$src" -type f -printf '%s\n' | awk '{s += $1} END {print s}')
}

check_report() {
    echo "## The document check"
    echo
    echo "The folder run over the same copy of the corpus with the document check (both texts of every"
    echo "page parsed as HTML5 and compared) and without it (--no-verify); every reduction but the"
    echo "DOCTYPE's. A page the check leaves as it was is not written. Seconds are the median wall"
    echo "time; processor seconds (user and system, the mean of the runs) show the work itself where"
    echo "other programs share the cores. $(date -u '+%Y-%m-%d %H:%M UTC'), brv at commit"
    echo "$(git -C "$ROOT" rev-parse --short HEAD 2>/dev/null || echo '?'), $RUNS runs per row after one warm-up."
    echo
    echo "| brv-cli folder | output bytes | output/input | seconds | MB/s | processor seconds | pages left as they were |"
    echo "|---|--:|--:|--:|--:|--:|--:|"
    awk -F'\t' -v src="$SRC_BYTES" '{ printf "| %s | %d | %.1f%% | %.3f | %.1f | %.3f | %d |\n", $1, $2, 100 * $2 / src, $3, src / 1e6 / $3, $5, $4 }' "$CHECK_ROWS"
    local largest
    largest=$(find "$WORK/src" -type f -printf '%s\n' | sort -n | tail -1)
    echo
    echo "The largest page is $(awk -v l="$largest" -v s="$SRC_BYTES" 'BEGIN { printf "%.0f", 100 * l / s }')% of the corpus; its check alone bounds what more workers gain."
}

# The sizes at each tool's most aggressive settings, one pass each, and brv's more reductions
# under the document check, page by page. Rows go to $MAX_ROWS: tool, settings, output bytes.
measure_reductions() {
    local src=$WORK/src out=$WORK/max
    MAX_ROWS=$WORK/max.tsv
    : >"$MAX_ROWS"
    corpus_copy "$src"
    row() {
        printf '%s\t%s\t%s\n' "$1" "$2" \
            "$(find "$3" -type f -printf '%s\n' | awk '{s += $1} END {print s + 0}')" >>"$MAX_ROWS"
    }
    if [ -x "$CLI" ]; then
        local check="" settings
        "$CLI" --help 2>&1 | grep -q -- --no-verify && check=", checked"
        for settings in "-w+ -l+ -q+ -t+ -c+ -d- -e+" "--max"; do
            rm -rf "$out" && cp -r "$src" "$out"
            log "brv-cli folder $settings"
            # shellcheck disable=SC2086 # the switches are words of their own
            "$CLI" "$out" -y -s- -b- '-m*.html' $settings >/dev/null || true
            row "brv-cli folder" "${settings/-w+ -l+ -q+ -t+ -c+ -d- -e+/all but -d}$check" "$out"
        done
    fi
    rm -rf "$out"
    log "minify (defaults: every reduction on)"
    minify -r -o "$out/" "$src/" >/dev/null 2>&1 || true
    row "minify" "defaults (all on)" "$out"
    export BRV_NODE_MODULES=$CACHE/node/node_modules
    local tool
    local preset
    for tool in minify-html html-minifier-terser swc-html; do
        for preset in max markup; do
            rm -rf "$out"
            log "$tool ($preset)"
            node "$ROOT/bench/peers.mjs" "$tool" "$preset" "$src" "$out" 1 >/dev/null
            row "$tool" "$preset" "$out"
        done
    done
    rm -rf "$out"
    SRC_BYTES=$(find "$src" -type f -printf '%s\n' | awk '{s += $1} END {print s}')
    REDUCTIONS_TABLE=$WORK/reductions.md
    if [ -x "${REDUCTIONS_REPORT:-}" ]; then
        log "the more reductions, page by page, under the check"
        "$REDUCTIONS_REPORT" "$src" >"$REDUCTIONS_TABLE"
    else
        : >"$REDUCTIONS_TABLE"
    fi
}

reductions_report() {
    echo "## More reductions"
    echo
    echo "Output/input over the same copy of the corpus at each tool's most aggressive settings (one"
    echo "pass each; peers' settings in bench/peers.mjs, *max*: JS and CSS minification included;"
    echo "*markup*: the same without the JS and CSS minifiers, which brv does not have)."
    echo
    echo "| tool | settings | output bytes | output/input |"
    echo "|---|---|--:|--:|"
    awk -F'\t' -v src="$SRC_BYTES" '{ printf "| %s | %s | %d | %.1f%% |\n", $1, $2, $3, 100 * $3 / src }' "$MAX_ROWS"
    echo
    echo "brv's more reductions under the document check, page by page (bench/ReductionsReport.cpp):"
    echo "a page the check rejects even with the seven alone stays as it was; an extra reduction that"
    echo "makes the check fail on a page is held back there, the others are kept."
    echo
    cat "$REDUCTIONS_TABLE"
    echo
    python3 - "$MAX_ROWS" "$SRC_BYTES" "$REDUCTIONS_TABLE" <<'PY'
import re, sys
rows = [line.rstrip("\n").split("\t") for line in open(sys.argv[1])]
src = int(sys.argv[2])
table = open(sys.argv[3]).read()
peers = [(int(b) / src, t, s) for t, s, b in rows if not t.startswith("brv") and s != "markup"]
markup = {t: int(b) / src for t, s, b in rows if s == "markup"}
ours = [int(b) / src for t, s, b in rows if t.startswith("brv") and s.startswith("--max")]
if peers and ours:
    best = min(peers)
    verdict = "met" if ours[0] <= best[0] else "missed"
    print("| target | figure of this run | verdict |")
    print("|---|---|---|")
    print(f"| brv --max <= the best peer's most aggressive output/input ({best[1]}, {best[0]:.3f}) "
          f"| {ours[0]:.3f} | {verdict} |")
    if verdict == "missed" and best[1] in markup:
        scripts = markup[best[1]] - best[0]
        rest = ours[0] - markup[best[1]]
        left = re.search(r"\| \+ all five \(--max\) \| \d+ \| [^|]+ \| [^|]+ \| (\d+) \|", table)
        print()
        print(f"Missed by {100 * (ours[0] - best[0]):.1f} points of the input. "
              f"{100 * scripts:.1f} of them are {best[1]}'s JS and CSS minification (its *max* "
              f"against its *markup*), which no reduction of brv's does: that would be the next "
              f"reduction needed. The other {100 * rest:.1f} come from markup that brv keeps: "
              f"white space between and at the edges of elements that are blocks by the default "
              f"style sheet but no block tags to the seven (LI, H1-H6, SECTION, ...), which can "
              f"show where a style sheet makes them inline; end tags before such white space "
              f"(`</li> <li>`); character references that UTF-8 can write as characters; quotes "
              f"on the opening tags of SCRIPT and STYLE and on the tags inside PRE.", end="")
        if left:
            print(f" With the check, {left.group(1)} pages stay as they were because the seven "
                  f"alone would change them.")
        else:
            print()
PY
}

# ---- 4. the report ---------------------------------------------------------------------------
machine() {
    local cpu mem os
    cpu=$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')
    mem=$(awk '/MemTotal/ {printf "%.1f GiB", $2 / 1048576}' /proc/meminfo)
    os=$(. /etc/os-release && echo "$PRETTY_NAME")
    echo "- Machine: $cpu, $(nproc) cores, $mem memory, $os, Linux $(uname -r)"
    echo "- Date: $(date -u '+%Y-%m-%d %H:%M UTC'); brv at commit $(git -C "$ROOT" rev-parse --short HEAD 2>/dev/null || echo '?')"
    echo "- Compiler: $(c++ --version | head -1); peers: minify $(minify --version 2>&1 | awk '{print $2}'), @minify-html/node $MINIFY_HTML_VERSION and html-minifier-terser $TERSER_VERSION on node $(node --version)"
    echo "- Input: $SRC_FILES pages, $SRC_BYTES bytes; $RUNS runs per row after one warm-up, files in the page cache"
}

report() {
    python3 - "$ROWS" "$ENGINE_JSON" "$SRC_BYTES" "$LARGEST" <<'PY'
import json, sys

rows_path, engine_path, src_bytes, largest = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
rows = []
for line in open(rows_path):
    tool, settings, out_bytes, hf, inside = line.rstrip("\n").split("\t")
    seconds = json.load(open(hf))["results"][0]["median"]
    rows.append(dict(tool=tool, settings=settings, out=int(out_bytes), s=seconds,
                     inside=None if inside == "-" else float(inside)))
engine = json.load(open(engine_path)).get("benchmarks", [])
medians = [b for b in engine if b.get("aggregate_name") == "median"]
for b in medians or engine: # one repetition has no aggregates
    if b.get("bytes_per_second"):
        name = b["run_name"].removeprefix("BM_")
        rows.append(dict(tool="brv engine (in process)", settings=name, out=None,
                         s=None, inside=src_bytes / b["bytes_per_second"]))

def mbs(seconds):
    return src_bytes / 1e6 / seconds if seconds else None

def num(v, fmt):
    return "-" if v is None else format(v, fmt)

print("| tool | settings | input bytes | output bytes | output/input | seconds | MB/s "
      "| seconds inside calls | MB/s inside calls |")
print("|---|---|--:|--:|--:|--:|--:|--:|--:|")
for r in rows:
    ratio = None if r["out"] is None else 100.0 * r["out"] / src_bytes
    print(f"| {r['tool']} | {r['settings']} | {src_bytes} | {num(r['out'], 'd')} "
          f"| {num(ratio, '.1f')}{'%' if ratio is not None else ''} | {num(r['s'], '.3f')} "
          f"| {num(mbs(r['s']), '.1f')} | {num(r['inside'], '.4f')} | {num(mbs(r['inside']), '.1f')} |")

# The targets, as ratios of figures from this run.
print()
def best(r):
    return max(v for v in (mbs(r["s"]), mbs(r["inside"])) if v is not None)
peer_best = {}
for r in rows:
    if r["tool"] in ("minify", "minify library", "minify-html", "html-minifier-terser"):
        if best(r) > peer_best.get(r["tool"], (0, None))[0]:
            peer_best[r["tool"]] = (best(r), r)
copies = {r["tool"].removeprefix("cp (floor)"): r for r in rows if r["tool"].startswith("cp (floor)")}
engine_on = next((r for r in rows if r["tool"].startswith("brv engine") and r["settings"].endswith("AllOn")), None)
folder = [r for r in rows if r["tool"].startswith("brv-cli folder") and "all on" in r["settings"]
          and not r["tool"].endswith("no fsync")]
print("| target | figure of this run | verdict |")
print("|---|---|---|")
if engine_on:
    on = mbs(engine_on["inside"])
    print(f"| engine (all on, one core) >= 1000 MB/s | {on:.0f} MB/s "
          f"| {'met' if on >= 1000 else 'missed'} |")
if engine_on and peer_best:
    for tool, (figure, r) in sorted(peer_best.items(), key=lambda p: -p[1][0]):
        x = on / figure
        # inside its calls a peer works on one core at a time, as the engine benchmark does
        calls = max((mbs(q["inside"]) for q in rows if q["tool"] == tool and q["inside"]),
                    default=None)
        per_core = f"; {on / calls:.1f}x its best inside calls, {calls:.1f} MB/s" if calls else ""
        goal = 8 if tool == "minify library" else None
        verdict = "-" if goal is None else ("met" if on / (calls or figure) >= goal else "missed")
        print(f"| engine (all on, {on:.0f} MB/s, one core){f' >= {goal}x' if goal else ' vs'} "
              f"{tool} | {x:.1f}x its best figure, {figure:.1f} MB/s ({r['settings']}){per_core} "
              f"| {verdict} |")
for r in folder:
    place = r["tool"].removeprefix("brv-cli folder")
    x = r["s"] / copies[place]["s"]
    goal = place == ", tmpfs" and "-j 1" in r["settings"]
    print(f"| brv-cli folder run{' <= 4x' if goal else ' vs'} the copy | {x:.2f}x "
          f"({r['settings']}{place}) | {('met' if x <= 4 else 'missed') if goal else '-'} |")
# The flush before each replacing rename: the run with every fsync a no-op beside the real one.
for r in folder:
    place = r["tool"].removeprefix("brv-cli folder")
    free = next((q for q in rows if q["tool"] == f"brv-cli folder{place}, no fsync"
                 and q["settings"] == r["settings"]), None)
    if free:
        # a run without the flush that came out slower was noise: its share reads as none
        spent = max(r["s"] - free["s"], 0.0)
        print(f"| fsync's share of the folder run ({r['settings']}{place}) | "
              f"{spent:.3f} s of {r['s']:.3f} s, {spent / r['s'] * 100:.0f}% | - |")
if engine_on and copies:
    copy = copies[""]
    print()
    print(f"The engine alone, on one core, needs {engine_on['inside'] / copy['s']:.1f} times the "
          f"copy's time for the corpus; its largest page is "
          f"{largest / src_bytes * 100:.0f}% of the bytes, which bounds what more workers can gain.")
PY
}

# Puts the section in FILE, headed "## TITLE", in place of the report's section of that title, or
# at its end when it has none; the rest of the report stays as it is.
replace_section() {
    python3 - "$REPORT" "$1" "$2" <<'PY'
import re, sys
report, title, section = sys.argv[1], sys.argv[2], open(sys.argv[3]).read()
text = open(report).read()
pattern = re.compile(r"## " + re.escape(title) + r"\n.*?(?=\n## |\Z)", re.S)
text = pattern.sub(lambda m: section.rstrip("\n"), text) if pattern.search(text) else text.rstrip("\n") + "\n\n" + section
open(report, "w").write(text)
PY
}

if [ "${BRV_BENCH_ONLY:-}" = check ]; then
    build_ours
    measure_check
    check_report >"$WORK/check.md"
    replace_section "The document check" "$WORK/check.md"
    cat "$WORK/check.md"
    exit 0
fi
if [ "${BRV_BENCH_ONLY:-}" = reductions ]; then
    install_tools
    build_ours
    measure_reductions
    reductions_report >"$WORK/reductions-section.md"
    replace_section "More reductions" "$WORK/reductions-section.md"
    cat "$WORK/reductions-section.md"
    exit 0
fi
install_tools
build_minifylib
if [ "${BRV_BENCH_NO_BUILD:-0}" = 1 ]; then
    CLI=/nonexistent ENGINE_BENCH=/nonexistent
else
    build_ours
fi
run_all
{
    echo "# Benchmarks"
    echo
    echo "Written by \`bash bench/compare.sh\` (one run; every figure below is from it). Seconds are the"
    echo "median wall time of the whole process over the corpus; MB/s is input megabytes (10^6 bytes) per"
    echo "second; \"inside calls\" is the time a tool spends in its minify calls alone (summed over the"
    echo "files), where it can say it. The machine is shared and noisy: read rows against each other."
    echo
    machine
    echo
    echo "## Speed"
    echo
    report
    echo
    echo "Peers' settings: *close* is as near to brv's all-on run as each allows (collapse white space,"
    echo "drop comments, drop attribute quotes, keep end and document tags, no JS or CSS"
    echo "minification); minify's command line cannot switch off its CSS and JS minifiers, so its"
    echo "*close* run still minifies them. *defaults* is each tool's own default. minify works on"
    echo "several files at once (here on both cores), so its time inside calls, summed over the"
    echo "files, exceeds its wall time; the node peers and brv's engine benchmark use one core."
    echo "*minify library* is minify's HTML minifier called from Go (bench/minifylib) on one core;"
    echo "its time inside calls is processor time, as the engine benchmark's is, and in *close* only"
    echo "the HTML minifier is registered, so scripts and style sheets stay as they are, as in brv."
    echo "*no fsync* rows run brv-cli under eatmydata, which makes every fsync a no-op: the"
    echo "difference to the real run is the flush that keeps the originals safe."
    measure_check
    if [ -s "$CHECK_ROWS" ]; then
        echo
        check_report
    fi
    measure_reductions
    echo
    reductions_report
    if [ "${BRV_BENCH_MEMORY:-1}" != 0 ]; then
        echo
        echo "## Memory"
        echo
        BRV_CLI=$CLI BRV_CORPUS=$CORPUS bash "$ROOT/bench/memory.sh"
    fi
} >"$WORK/report.md"
cp "$WORK/report.md" "$REPORT"
cat "$REPORT"
