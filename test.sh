#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; then builds the tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer (build-sanitize) and runs them there. Exits
# non-zero on any failure or finding, and when any test was skipped: in the suite a skip can only
# mean a broken build or set-up.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
# An include that breaks the folders' floors (HACKING.md) fails the run, and so does a C++ file
# that .clang-format would change (the check prints the command that fixes them).
scripts/check_floors.sh
scripts/check_format.sh
# The Qt-aware analyser's checks that find real faults (a QObject class without Q_OBJECT, ...).
scripts/check_qt.sh "$BUILD_DIR"
export QT_QPA_PLATFORM=offscreen

# Every test program writes its results there; the skipped tests are read from them.
results="$BUILD_DIR/test-results"
rm -rf "$results"
mkdir -p "$results/sanitized"
results="$(cd "$results" && pwd)"
export GTEST_OUTPUT="xml:$results/"

status=0
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)" || status=$?
GTEST_OUTPUT="xml:$results/sanitized/" scripts/sanitized_tests.sh || status=$?

shopt -s nullglob
files=("$results"/*.xml "$results"/sanitized/*.xml)
if [ ${#files[@]} -eq 0 ]; then
    echo "No test results in $results"
    exit 1
fi
skipped=$( { grep -h 'result="skipped"' "${files[@]}" || true; } \
           | sed -E 's/.* name="([^"]*)".* classname="([^"]*)".*/\2.\1/')
count=0
if [ -n "$skipped" ]; then count=$(printf '%s\n' "$skipped" | wc -l); fi
echo "Skipped tests: $count"
if [ "$count" -gt 0 ]; then
    printf '  %s\n' $skipped
    status=1
fi
exit "$status"
