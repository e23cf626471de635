#!/usr/bin/env bash
# Runs a command under a real window manager: a virtual X display (Xvfb) on a free display number
# with openbox managing it; both end with the command, whose status is returned. The screen is
# TAVRIN_SCREEN pixels wide and high (default 1024x768, the smallest screen the program serves).
set -euo pipefail
screen="${TAVRIN_SCREEN:-1024x768}"
exec 3< <(Xvfb -displayfd 1 -screen 0 "${screen}x24" -nolisten tcp 2>/dev/null)
xvfb_pid=$!
read -r -t 20 display <&3
export DISPLAY=":${display}"
openbox >/dev/null 2>&1 &
openbox_pid=$!
trap 'kill "$openbox_pid" "$xvfb_pid" 2>/dev/null || true' EXIT
# The manager is running once it has claimed the screen, however long a loaded machine makes it
# take; one that ends first fails the session, rather than leave the tests without a manager.
wait_for_openbox() {
    until "$@"; do
        if ! kill -0 "$openbox_pid" 2>/dev/null; then
            echo "openbox ended before it managed the screen" >&2
            exit 1
        fi
        sleep 0.1
    done
}
wait_for_openbox eval 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"'
# It claims the screen before it has looked at the windows already there: a window the tests map
# meanwhile is taken in that look, and may be left unmanaged (never framed nor focused). It is
# ready once its event loop answers a request: the number of desktops, changed and changed back.
wait_for_openbox eval 'desktops="$(xdotool get_num_desktops 2>/dev/null)"'
for wanted in $((desktops + 1)) "$desktops"; do
    xdotool set_num_desktops "$wanted"
    wait_for_openbox eval '[ "$(xdotool get_num_desktops 2>/dev/null)" = "$wanted" ]'
done
status=0
QT_QPA_PLATFORM=xcb "$@" || status=$?
# Tests that found no frames may have lost their manager on the way: say so.
if ! kill -0 "$openbox_pid" 2>/dev/null; then
    echo "openbox ended while the tests ran" >&2
    status=1
fi
exit "$status"
