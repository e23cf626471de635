#!/usr/bin/env bash
# Installs what is missing, builds, puts the template databases in place on first use and starts
# the program.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
scripts/place_templates.sh "$BUILD_DIR"
if [ -x "$BUILD_DIR/bin/tavcpt" ]; then
    exec "$BUILD_DIR/bin/tavcpt" "$@"
else
    echo "The program is not built yet; the template databases are in $HOME/Tavrin-cpt"
fi
