#!/usr/bin/env bash
# Checks the floors of HACKING.md ("The architecture in a page"): a folder includes only from itself
# and from the floors below it, never from its own floor or above. Prints each include that breaks
# the rule as file:line and exits non-zero when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

# The floors, lowest first; the folders of one floor never include each other. tests/ and bench/
# stand above every floor and are not checked.
FLOORS=(
    "platform"
    "genlib wheel"
    "app"
    "refdata templates"
    "entry ledgers taxreturn bankrec"
    "exchange"
    "program"
)
# The components, loaded at run time by class name: the floors above them never link them and
# include only these header-only interfaces of theirs.
COMPONENTS=(genlib wheel)
INTERFACES=(genlib/gen_interface.h genlib/keys/edit_box.h)

declare -A floor_of
for i in "${!FLOORS[@]}"; do
    for dir in ${FLOORS[$i]}; do floor_of[$dir]=$((i + 1)); done
done

# Sets `why` to why `path`, included from folder `dir`, breaks the floors; empty when it does not.
breach() {
    local dir=$1 path=$2 target=${2%%/*}
    why=""
    if [[ $path != */* || ! -d $target || $target == "$dir" ]]; then
        return # the folder's own header, or a path that names no folder of the tree
    fi
    if [[ -z ${floor_of[$target]+set} ]]; then
        why="$target/ is on no floor"
    elif ((floor_of[$target] >= floor_of[$dir])); then
        why="$target/ is on floor ${floor_of[$target]}, not below $dir/ (floor ${floor_of[$dir]})"
    elif [[ " ${COMPONENTS[*]} " == *" $target "* && " ${INTERFACES[*]} " != *" $path "* ]]; then
        why="$target/ is a component: only its interface (${INTERFACES[*]}) may be included"
    fi
}

count=0
for floor in "${FLOORS[@]}"; do
    for dir in $floor; do
        while IFS= read -r hit; do
            file=${hit%%:*}
            rest=${hit#*:}
            line=${rest%%:*}
            path=${rest#*\"}
            path=${path%%\"*}
            breach "$dir" "$path"
            if [[ -n $why ]]; then
                echo "$file:$line: includes \"$path\": $why"
                count=$((count + 1))
            fi
        done < <(grep -rnE --include='*.h' --include='*.cpp' \
                     '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$dir" || true)
    done
done

# Inside platform/, the repair stands above the engine's access: platform/db never includes
# platform/repair.
while IFS= read -r hit; do
    echo "${hit%%:*}:$(cut -d: -f2 <<<"$hit"): includes the repair: platform/repair/ stands above platform/db/"
    count=$((count + 1))
done < <(grep -rnE --include='*.h' --include='*.cpp' \
             '^[[:space:]]*#[[:space:]]*include[[:space:]]*"platform/repair/' platform/db || true)

if ((count > 0)); then
    echo "$count include(s) break the floors (HACKING.md, \"The architecture in a page\")."
    exit 1
fi
