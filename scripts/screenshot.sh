#!/usr/bin/env bash
# Builds brv if needed, runs it over a sample folder and saves the window, as the finished run
# left it, in docs/: in Chinese and in English, at the default size and maximised on a 1280 x 800
# screen (docs/main-window.png, window-zh-maximised.png, window-en.png, window-en-maximised.png);
# then the window after a preview of the folder, the compare view of one page, the options dialog
# and the help window (docs/preview.png, compare-view.png, options-dialog.png, help-window.png).
# The window is drawn by Qt's
# offscreen platform, which maximises without a window manager; the fonts are the system's. The
# sample folder, its backup and the settings of these runs live in a temporary folder that is
# removed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="${BUILD_DIR:-build}"

if [ ! -f "$BUILD/build.ninja" ]; then
    cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$BUILD" --target brv brv-cli brv_docs_shots

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A few real pages when the shared corpus is at hand, generated ones otherwise.
make_site() {
    local site="$1"
    mkdir -p "$site/news"
    local corpus="../shared/corpus/public"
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
}

# The stored options of a first start, as brv-cli reports them, with a folder run chosen and the
# window normal (0) or maximised (2). Every option must be there, or the store falls back to the
# defaults as a whole.
write_settings() {
    mkdir -p "$1/brevitor"
    local members="" name value
    while IFS='=' read -r name value; do
        case "$name" in
        Store | *.*) continue ;;
        WindowState) value="$2" ;;
        OptimizeFile) value=0 ;;
        esac
        case "$value" in
        true) value=1 ;;
        false) value=0 ;;
        '' | *[!0-9-]*) value="\"${value//\"/\\\"}\"" ;;
        esac
        members+="${members:+, }\"$name\": $value"
    done < <(XDG_CONFIG_HOME="$1" "$BUILD/cli/brv-cli" --settings)
    printf '{"Software\\\\Brevitor": {%s}}\n' "$members" > "$1/brevitor/settings.json"
}

cat > "$work/screen.json" <<'JSON'
{"screens": [{"name": "screen", "x": 0, "y": 0, "width": 1280, "height": 800,
              "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]}
JSON

mkdir -p docs
brv="$(realpath "$BUILD/app/brv")"
shot() { # language state output
    local run="$work/$1-$2"
    make_site "$run/site"
    write_settings "$run/config" "$2"
    local out
    out="$(realpath -m "$3")"
    # A relative path, so that the picture shows "site" and nothing of this machine.
    (cd "$run" && XDG_CONFIG_HOME="$run/config" BRV_LANG="$1" BRV_SCREENSHOT="$out" \
        QT_QPA_PLATFORM="offscreen:configfile=$work/screen.json" \
        "$brv" site -y 2>/dev/null)
    echo "saved $3"
}
# The preview of a folder run, and the compare view of a small hand-written page of it.
preview="$work/preview"
make_site "$preview/site"
cat > "$preview/site/garden.html" <<'HTML'
<!DOCTYPE html>
<html>
  <head>
    <meta name="Generator" content="hand">
    <title>Garden notes</title>
  </head>
  <body>
    <!-- the week in the garden -->
    <h1 class="title">Garden   notes</h1>
    <p class="intro">Tomatoes are <strong>ripe</strong>,
       and the beans   need water.</p>
  </body>
</html>
HTML
shots="$(realpath "$BUILD/tests/ui/brv_docs_shots")"
docs="$(realpath docs)"
(cd "$preview" && XDG_CONFIG_HOME="$preview/config" BRV_LANG=zh \
    QT_QPA_PLATFORM="offscreen:configfile=$work/screen.json" \
    "$shots" site garden.html "$docs" 2>/dev/null)
echo "saved docs/preview.png"
echo "saved docs/compare-view.png"
echo "saved docs/options-dialog.png"
echo "saved docs/help-window.png"

shot zh 0 docs/main-window.png
shot zh 2 docs/window-zh-maximised.png
shot en 0 docs/window-en.png
shot en 2 docs/window-en-maximised.png

