#!/usr/bin/env bash
# Installs what is missing, builds, puts the template databases in place on first use and starts
# the program.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
BASE="$HOME/Tavrin-cpt"
mkdir -p "$BASE"
if [ ! -f "$BASE/tavctl.mdb" ] && [ ! -f "$BASE/tavctlvid.mdb" ]; then
    cp "$BUILD_DIR/templates/tavctlvid.mdb" "$BASE/"
    cp "$BUILD_DIR/templates/tavcptvid.mdb" "$BASE/"
    echo "Template databases written to $BASE"
fi
if [ -x "$BUILD_DIR/bin/tavcpt" ]; then
    exec "$BUILD_DIR/bin/tavcpt" "$@"
else
    echo "The program is not built yet; the template databases are in $BASE"
fi
