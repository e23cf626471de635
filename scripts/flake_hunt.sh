#!/usr/bin/env bash
# Runs every test program many times in a row (--gtest_repeat), as CTest runs it (same arguments,
# same environment; the window-manager tests under Xvfb and openbox), a few programs at a time, and
# lists each test that failed at least once with how often. A test that fails once in many runs is
# a fault to mend at its cause.
#
#   scripts/flake_hunt.sh [build dir] [repeats] [programs at once]
#   scripts/flake_hunt.sh build 20 4
#   scripts/flake_hunt.sh build-sanitize 20 4     # the sanitized build, with the suite's options
#
# Each program's output is kept in <build dir>/flake-hunt/<entry>.log.
set -uo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build}"
repeats="${2:-20}"
jobs="${3:-4}"
logs="$dir/flake-hunt"
rm -rf "$logs"
mkdir -p "$logs"
root="$(pwd)"
export QT_QPA_PLATFORM=offscreen TAVRIN_TEST=1
unset GTEST_OUTPUT
if grep -q 'TAVRIN_SANITIZE:BOOL=ON' "$dir/CMakeCache.txt" 2>/dev/null; then
    export ASAN_OPTIONS="detect_leaks=0:halt_on_error=1:suppressions=$root/tests/support/asan.supp"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
fi

# entry name, then the command CTest runs for it.
entries=()
for program in "$dir"/bin/test_*; do
    name="${program##*/test_}"
    if [ "$name" = windows ]; then
        entries+=("windows|$program --gtest_filter=-WindowManager*")
        entries+=("windows_wm|scripts/window_manager_session.sh $program --gtest_filter=WindowManager*")
    else
        entries+=("$name|$program")
    fi
done

run_entry() {
    local name="${1%%|*}" command="${1#*|}"
    # shellcheck disable=SC2086
    $command --gtest_repeat="$repeats" >"$logs/$name.log" 2>&1
    echo "$name: exit $?" >>"$logs/$name.log"
}
export -f run_entry
export logs repeats
printf '%s\n' "${entries[@]}" | xargs -P "$jobs" -I{} bash -c 'run_entry "$@"' _ {}

status=0
for log in "$logs"/*.log; do
    name="$(basename "$log" .log)"
    failed=$(grep -E '^\[  FAILED  \] [A-Za-z_0-9/.]+ \(' "$log" | sed -E 's/^\[  FAILED  \] ([^ ]+).*/\1/' \
             | sort | uniq -c)
    if [ -n "$failed" ] || ! tail -1 "$log" | grep -q 'exit 0$'; then
        status=1
        echo "$name: $(tail -1 "$log")"
        [ -n "$failed" ] && printf '%s\n' "$failed" | sed 's/^/    /'
    else
        echo "$name: $repeats runs passed"
    fi
done
exit "$status"
