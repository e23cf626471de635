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
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:suppressions=$(pwd)/tests/support/asan.supp"
export LSAN_OPTIONS="suppressions=$(pwd)/tests/support/leaks.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
