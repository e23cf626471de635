#!/usr/bin/env bash
# Runs every test of the suite many times in a row, each run as CTest runs it: the command,
# environment, working folder and timeout CTest has for it (read from CTest itself), the
# window-manager tests under Xvfb and openbox, and in a sanitized build the suite's sanitizer
# options (scripts/sanitizer_env.sh: the leak check where the machine allows it, the suppression
# files). A few tests at a time; then lists each test that failed at least once with how often,
# and each run that ended otherwise than passed (a crash, a finding, the timeout).
#
#   scripts/flake_hunt.sh [build dir] [runs] [tests at once] [tests: a CTest -R expression]
#   scripts/flake_hunt.sh build 20 2
#   scripts/flake_hunt.sh build-sanitize 20 2 'windows_wm|entry'
#
# HUNT_LOAD=n holds n cores with busy loops for the length of the hunt (HACKING.md, "Hunting
# flaky tests"); they end with the script.
#
# Each test's output is kept in <build dir>/flake-hunt/<test>.log, each run after a line
# "=== run N".
set -uo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
dir="${1:-build}"
runs="${2:-20}"
jobs="${3:-2}"
only="${4:-}"
logs="$root/$dir/flake-hunt"
rm -rf "$logs"
mkdir -p "$logs"

# As test.sh and sanitized_tests.sh run CTest.
export QT_QPA_PLATFORM=offscreen
unset GTEST_OUTPUT
if grep -q 'TAVRIN_SANITIZE:BOOL=ON' "$dir/CMakeCache.txt" 2>/dev/null; then
    source scripts/sanitizer_env.sh "$dir"
    [ "$sanitizers_run" -eq 0 ] && exit 0
    echo "ASAN_OPTIONS=$ASAN_OPTIONS"
fi

busy=()
stop_load() {
    for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null; done
}
trap stop_load EXIT
for _ in $(seq 1 "${HUNT_LOAD:-0}"); do
    (while :; do :; done) &
    busy+=($!)
done

# One line per test: name, timeout, working folder, then the command with its environment,
# quoted for the shell.
ctest --test-dir "$dir" --show-only=json-v1 ${only:+-R "$only"} >"$logs/tests.json"
python3 - "$logs/tests.json" >"$logs/tests.txt" <<'EOF'
import json, shlex, sys
for test in json.load(open(sys.argv[1]))["tests"]:
    props = {p["name"]: p["value"] for p in test.get("properties", [])}
    command = ["env"] + props.get("ENVIRONMENT", []) + test["command"]
    print("\t".join([test["name"], str(int(props.get("TIMEOUT", 1500))),
                     props.get("WORKING_DIRECTORY", "."), shlex.join(command)]))
EOF

run_test() {
    local name timeout folder command
    IFS=$'\t' read -r name timeout folder command <<<"$1"
    local log="$logs/$name.log"
    for n in $(seq 1 "$runs"); do
        echo "=== run $n" >>"$log"
        (cd "$folder" && timeout -k 10 "$timeout" bash -c "$command") >>"$log" 2>&1
        echo "=== run $n: exit $?" >>"$log"
    done
}
export -f run_test
export logs runs
tr '\n' '\0' <"$logs/tests.txt" | xargs -0 -P "$jobs" -I{} bash -c 'run_test "$@"' _ {}

status=0
while IFS=$'\t' read -r name _; do
    log="$logs/$name.log"
    failed=$(grep -E '^\[  FAILED  \] [A-Za-z_0-9/.]+ \(' "$log" \
             | sed -E 's/^\[  FAILED  \] ([^ ]+).*/\1/' | sort | uniq -c)
    ended=$(grep -cE '^=== run [0-9]+: exit [1-9]' "$log")
    if [ -n "$failed" ] || [ "$ended" -gt 0 ]; then
        status=1
        echo "$name: $ended of $runs runs failed"
        [ -n "$failed" ] && printf '%s\n' "$failed" | sed 's/^/    /'
        # Runs that ended without a test's verdict: the timeout (124), a crash, a finding.
        grep -E '^=== run [0-9]+: exit ([2-9]|[1-9][0-9]+)$' "$log" | sed 's/^=== /    /'
        grep -E 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$log" | sort | uniq -c \
            | sed 's/^/    /'
    else
        echo "$name: $runs runs passed"
    fi
done <"$logs/tests.txt"
exit "$status"
