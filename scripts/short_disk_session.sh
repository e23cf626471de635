#!/usr/bin/env bash
# Runs a command with its temporary files on a small disk of its own: a 16 MB tmpfs mounted in a
# private mount namespace (unshare; no root needed where the system lets users make namespaces),
# gone when the command ends. The tests that fill such a disk to a few kilobytes find it through
# TAVRIN_SHORT_DISK; TMPDIR points there, so their base folder lies on it.
#
# Where the system refuses the namespace, or the mount inside it (a system may let users make
# namespaces and still refuse them mounts), the script fails saying so, with the system's words.
set -euo pipefail

cannot() {
    {
        echo "No small disk for the short-disk tests here: $1."
        echo "They need a private mount namespace (unshare -rm) in which a 16 MB tmpfs can be"
        echo "mounted, or root to mount one and run them with TAVRIN_SHORT_DISK and TMPDIR"
        echo "pointing at it."
    } >&2
    exit 1
}

if [ -z "${TAVRIN_SHORT_DISK:-}" ]; then
    if ! why=$(unshare -rm true 2>&1); then
        cannot "the system refuses a private mount namespace (${why:-unshare -rm gave no cause})"
    fi
    exec unshare -rm env TAVRIN_SHORT_DISK=mount "$0" "$@"
fi
if [ "$TAVRIN_SHORT_DISK" = mount ]; then
    disk=$(mktemp -d)
    if ! why=$(mount -t tmpfs -o size=16m tavrin-short-disk "$disk" 2>&1); then
        cannot "the private mount namespace refuses the tmpfs (${why:-mount gave no cause})"
    fi
    export TAVRIN_SHORT_DISK="$disk" TMPDIR="$disk"
fi
exec "$@"
