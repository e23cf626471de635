#!/usr/bin/env bash
# Runs a command with its temporary files on a small disk of its own: a 16 MB tmpfs mounted in a
# private mount namespace (unshare; no root needed where the system lets users make namespaces),
# gone when the command ends. The tests that fill such a disk to a few kilobytes find it through
# TAVRIN_SHORT_DISK; TMPDIR points there, so their base folder lies on it.
set -euo pipefail
if [ -z "${TAVRIN_SHORT_DISK:-}" ]; then
    if ! unshare -rm true 2>/dev/null; then
        echo "Cannot make a private mount namespace here (unshare -rm): the short-disk tests need"
        echo "one, or root to mount a 16 MB tmpfs and run them with TAVRIN_SHORT_DISK and TMPDIR"
        echo "pointing at it."
        exit 1
    fi
    exec unshare -rm env TAVRIN_SHORT_DISK=mount "$0" "$@"
fi
if [ "$TAVRIN_SHORT_DISK" = mount ]; then
    disk=$(mktemp -d)
    mount -t tmpfs -o size=16m tavrin-short-disk "$disk"
    export TAVRIN_SHORT_DISK="$disk" TMPDIR="$disk"
fi
exec "$@"
