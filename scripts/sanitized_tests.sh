#!/usr/bin/env bash
# Builds the program and its tests under AddressSanitizer and UndefinedBehaviorSanitizer in their
# own folder (build-sanitize, or $SANITIZE_DIR), then runs every test there. Any finding fails the
# test that met it. Expects what scripts/setup.sh installs.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${SANITIZE_DIR:-build-sanitize}"
if [ ! -f "$dir/build.ninja" ]; then
    # Light optimisation and line tables only: the findings keep their file and line, and the
    # build stays short.
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRIN_SANITIZE=ON \
          -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1"
fi
cmake --build "$dir" -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
source scripts/sanitizer_env.sh "$dir"
if [ "$sanitizers_run" -eq 0 ]; then
    exit 0
fi
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
