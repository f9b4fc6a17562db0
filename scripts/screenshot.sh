#!/usr/bin/env bash
# Builds brv if needed, runs it under Xvfb over a sample folder and saves the window, as the
# finished run left it, to docs/main-window.png. The sample folder, its backup and the settings
# of this run live in a temporary folder that is removed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="${BUILD_DIR:-build}"
OUT="${1:-docs/main-window.png}"

if [ ! -f "$BUILD/build.ninja" ]; then
    cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$BUILD" --target brv

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
site="$work/site"
mkdir -p "$site/news" "$work/config"

# A few real pages when the shared corpus is at hand, generated ones otherwise.
corpus="../shared/corpus/public"
if [ -d "$corpus" ]; then
    for page in hm-google hm-msn hm-nbc hm-amazon hm-bootstrap; do
        [ -f "$corpus/$page.html" ] && cp "$corpus/$page.html" "$site/${page#hm-}.html"
    done
    [ -f "$corpus/hm-es6.html" ] && cp "$corpus/hm-es6.html" "$site/news/es6.htm"
fi
if [ -z "$(ls -A "$site"/*.htm* 2>/dev/null)" ]; then
    for name in index about contact; do
        {
            echo '<!DOCTYPE html>'
            echo '<html>  <head> <meta name="Generator" content="hand">'
            echo "  <title>$name</title> </head>"
            echo '  <body>'
            for i in $(seq 1 200); do
                echo "    <p   class=\"para\">  Line $i of $name,   with   <strong>room</strong> to spare.  </p>"
                echo "    <!-- comment $i -->"
            done
            echo '  </body> </html>'
        } > "$site/$name.html"
    done
    cp "$site/index.html" "$site/news/today.htm"
fi
chmod -R u+w "$site"

mkdir -p "$(dirname "$OUT")"
XDG_CONFIG_HOME="$work/config" BRV_SCREENSHOT="$(realpath -m "$OUT")" \
    xvfb-run -a -s "-screen 0 1024x768x24" "$BUILD/app/brv" "$site" -y
echo "saved $OUT"
