#!/usr/bin/env bash
# Installs what is missing, builds the program, puts the template databases in place on first use
# and starts it.
set -euo pipefail
cd "$(dirname "$0")"
# The program, the two components it loads and the template databases: the tests and the
# benchmarks are ./test.sh's.
BUILD_TARGETS=(tavcpt tavmorvex mulvet tavtemplates_built)
source scripts/setup.sh
scripts/place_templates.sh "$BUILD_DIR"
if [ -x "$BUILD_DIR/bin/tavcpt" ]; then
    exec "$BUILD_DIR/bin/tavcpt" "$@"
else
    echo "The program is not built yet; the template databases are in $HOME/Tavrin-cpt"
fi
