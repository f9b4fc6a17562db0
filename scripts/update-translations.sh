#!/usr/bin/env bash
# Brings ui/translations/brv_en.ts up to date with the texts of ui/ that pass through tr(): new
# texts come in unfinished, texts gone from the code are dropped. Translate the unfinished ones
# (with Qt Linguist, or by hand in the file) and commit the file; the build compiles it.
set -euo pipefail
cd "$(dirname "$0")/.."
LUPDATE="$(command -v lupdate || echo /usr/lib/qt6/bin/lupdate)" # Debian: qt6-l10n-tools
# -I . lets it follow the includes from the repository root, so it sees each class's namespace.
"$LUPDATE" -silent -no-obsolete -I . -locations none -source-language zh_CN -target-language en \
    ui -ts ui/translations/brv_en.ts
grep -c 'type="unfinished"' ui/translations/brv_en.ts | sed 's/$/ texts to translate/' || true
