#!/usr/bin/env bash
# Checks that every C++ file of the tree is as .clang-format writes it; with --fix, rewrites them.
# Prints each file that would change and the command that fixes them all.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ ${#files[@]} -eq 0 ]; then
    echo "No C++ files found (not a git checkout?)"
    exit 1
fi
if [ "${1:-}" = "--fix" ]; then
    clang-format -i "${files[@]}"
    exit 0
fi
# One run over every file: it names each place that would change.
status=0
report=$(clang-format --dry-run -Werror "${files[@]}" 2>&1) || status=$?
mapfile -t changed < <(printf '%s\n' "$report" \
    | sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
if [ "$status" -ne 0 ] && [ ${#changed[@]} -eq 0 ]; then
    printf '%s\n' "$report"
    echo "clang-format failed"
    exit 1
fi
if [ ${#changed[@]} -gt 0 ]; then
    echo "Not formatted as .clang-format says (${#changed[@]} files):"
    printf '  %s\n' "${changed[@]}"
    echo "Fix them all with: scripts/check_format.sh --fix"
    exit 1
fi
echo "Format: every C++ file as .clang-format writes it"
