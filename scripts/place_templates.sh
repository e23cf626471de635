#!/usr/bin/env bash
# Puts the template databases of the build in BUILD_DIR in the user's base folder (~/Tavrin-cpt)
# on first use, as a new user's first start finds them: nothing is written where a control
# database or its template is already there.
set -euo pipefail
build="${1:?usage: place_templates.sh BUILD_DIR}"
base="$HOME/Tavrin-cpt"
mkdir -p "$base"
if [ ! -f "$base/tavctl.mdb" ] && [ ! -f "$base/tavctlvid.mdb" ]; then
    cp "$build/templates/tavctlvid.mdb" "$base/"
    cp "$build/templates/tavcptvid.mdb" "$base/"
    echo "Template databases written to $base"
fi
