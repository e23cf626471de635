#!/usr/bin/env bash
# Runs clazy (the Qt-aware static analyser) over every C++ source of the build in BUILD_DIR (its
# compile_commands.json), with the checks that find real faults: a QObject class without
# Q_OBJECT (qobject_cast and findChildren then match every QObject), connections to what is no
# signal, temporaries whose data or iterators are kept, wrong event casts, misused QString::arg,
# events posted from the stack. Any finding fails. (Its check of lambdas that capture locals
# in a connection is left out: it flags every test whose locals outlive the connection.)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:?usage: check_qt.sh BUILD_DIR}"
checks=(
    missing-qobject-macro connect-non-signal connect-by-name
    lambda-unique-connection returning-data-from-temporary temporary-iterator
    writing-to-temporary wrong-qevent-cast child-event-qobject-cast mutable-container-key
    overridden-signal virtual-signal incorrect-emit qstring-arg post-event install-event-filter
    fully-qualified-moc-types ifndef-define-typo
)
list="$(IFS=,; echo "${checks[*]}")"
sources="$(python3 - "$build/compile_commands.json" <<'PY'
import json, os, sys
root = os.getcwd()
for entry in json.load(open(sys.argv[1])):
    path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    # Our own sources only: not the files the build generates (moc, templates).
    if path.startswith(root + os.sep) and "_autogen" not in path \
            and not path.startswith(os.path.abspath(sys.argv[1].rsplit("/", 1)[0])):
        print(path)
PY
)"
# A build folder configured from another tree has none of this checkout's sources: nothing would
# be checked, which is no pass.
if [ -z "$sources" ]; then
    echo "clazy: no source of $(pwd) in $build/compile_commands.json" >&2
    exit 1
fi
count=$(printf '%s\n' "$sources" | wc -l)
echo "clazy: $count sources, checks: $list"
logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT
# One log per source, so that the findings of sources analysed side by side never mix.
printf '%s\n' "$sources" | xargs -P "$(nproc)" -I{} sh -c \
    'clazy-standalone -p "$1" -checks="$2" -ignore-dirs="^/usr/" -header-filter="$3/.*" "$4" \
         >"$5/$(printf %s "$4" | tr / _).log" 2>&1 || echo "$4: clazy could not read it" \
         >>"$5/unread.log"' \
    _ "$build" "$list" "$(pwd)" {} "$logs"
# Only clazy's own findings count (the compiler's warnings are the build's business), and a
# source clazy could not parse, which it could not check.
findings="$(cat "$logs"/*.log | grep -E '\[-Wclazy-|: error:|could not read' | sort -u || true)"
if [ -n "$findings" ]; then
    printf '%s\n' "$findings"
    echo "clazy: $(printf '%s\n' "$findings" | wc -l) findings"
    exit 1
fi
echo "clazy: no finding"
