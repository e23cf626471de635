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
changed=()
for f in "${files[@]}"; do
    if ! clang-format --dry-run -Werror "$f" >/dev/null 2>&1; then
        changed+=("$f")
    fi
done
if [ ${#changed[@]} -gt 0 ]; then
    echo "Not formatted as .clang-format says (${#changed[@]} files):"
    printf '  %s\n' "${changed[@]}"
    echo "Fix them all with: scripts/check_format.sh --fix"
    exit 1
fi
echo "Format: every C++ file as .clang-format writes it"
