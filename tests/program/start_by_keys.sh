#!/usr/bin/env bash
# The built program started as a new user starts it, and driven by real keys: run inside
# scripts/window_manager_session.sh (Xvfb and openbox), with an empty home folder where the
# template databases are put as run.sh puts them. xdotool types through XTest, so every key goes
# where the X server sends the keyboard, as a user's would; nothing in the program is replaced.
#
# First start: the password definition, the login, the welcome window, the dossier list, a
# dossier added in its dialog and chosen, the main window; there the fiscal-year list (a dialog)
# and the recalculation with its closing message box, each opened and closed by keys, twice; then
# "Fermer" ends the program. Second start: the login with that password, the welcome window, the
# dossier chosen, the main window, "Fermer". Each key that is sent must have its effect (the next
# window becomes the active one) within the wait; so every window under a modal window answers
# its keys once that window has ended. At the end the control database holds the dossier.
#
# Usage: start_by_keys.sh BUILD_DIR. Screenshots of a failure and the program's output are left
# in BUILD_DIR/start-by-keys/.
set -euo pipefail
build="$(cd "${1:?usage: start_by_keys.sh BUILD_DIR}" && pwd)"
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
out="$build/start-by-keys"
rm -rf "$out"
mkdir -p "$out"

HOME="$(mktemp -d)"
export HOME
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME
export XDG_RUNTIME_DIR="$HOME/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
program_pid=""
cleanup()
{
    if [ -n "$program_pid" ] && kill -0 "$program_pid" 2>/dev/null; then
        kill -9 "$program_pid" 2>/dev/null || true
    fi
    rm -rf "$HOME"
}
trap cleanup EXIT

# How long one key may take to have its effect: a loaded machine, a sanitized build.
wait_seconds=90
step="start"

fail()
{
    echo "FAILED at '$step': $*" >&2
    import -window root "$out/failure.png" 2>/dev/null || true
    echo "The screen is in $out/failure.png; the program's output in $out/:" >&2
    tail -n 20 "$out"/program-*.log >&2 || true
    exit 1
}

active_name()
{
    xdotool getactivewindow getwindowname 2>/dev/null || true
}

# Waits until the window the manager holds active is titled $1, the program still running.
wait_active()
{
    local deadline=$((SECONDS + wait_seconds))
    while [ "$(active_name)" != "$1" ]; do
        if ! kill -0 "$program_pid" 2>/dev/null; then
            fail "the program ended while '$1' was awaited"
        fi
        if [ "$SECONDS" -ge "$deadline" ]; then
            fail "'$1' never became the active window (the active one: '$(active_name)')"
        fi
        sleep 0.1
    done
}

# Sends keys to whatever window has the keyboard, as a user's keyboard would.
keys()
{
    xdotool key --delay 60 "$@"
}

type_text()
{
    xdotool type --delay 60 "$1"
}

start_program()
{
    "$build/bin/tavcpt" >"$out/program-$1.log" 2>&1 &
    program_pid=$!
}

wait_ended()
{
    local deadline=$((SECONDS + wait_seconds)) status=0
    while kill -0 "$program_pid" 2>/dev/null; do
        if [ "$SECONDS" -ge "$deadline" ]; then
            fail "the program did not end"
        fi
        sleep 0.1
    done
    wait "$program_pid" || status=$?
    program_pid=""
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
}

main_title="Comptabilité Tavrin : CABINET ESSAI"
password="CLE123"

# In the main window, twice: the fiscal-year list opened from the menu and left by Escape; the
# recalculation opened from the menu, started by Enter, its message box closed by Enter (the
# recalculation then leaves by itself). Each time the main window must take the next keys.
dialogs_from_the_main_window()
{
    local round
    for round in 1 2; do
        step="fiscal-year list, round $round"
        keys alt+f Return
        wait_active "Exercices CABINET ESSAI"
        keys Escape
        wait_active "$main_title"
        step="recalculation and its message box, round $round"
        keys alt+e Return
        wait_active "Recalcul"
        keys Return
        wait_active "Compta Tavrin"
        keys Return
        wait_active "$main_title"
    done
}

"$source_dir/scripts/place_templates.sh" "$build" >/dev/null

# ---- First start ----
start_program first
step="password definition"
wait_active "Définition Mot de Passe"
type_text "$password"
keys Return
step="login after the password definition"
wait_active "Login comptabilité tavrin:"
type_text "$password"
keys Return
step="welcome window after the login"
wait_active "Compta Tavrin"
keys Return   # "Go !"
step="dossier list"
wait_active "Dossier comptable"
keys Tab space   # from the list to "Ajouter"
step="dossier added in its dialog"
wait_active "Dossiers comptables"
type_text "ESSA"
keys Return
type_text "CABINET ESSAI"
keys Return Return   # to "OK", then pressed
step="dossier list after the dialog"
wait_active "Dossier comptable"
keys Tab Tab Tab Return   # from "Ajouter" to "OK"
step="main window"
wait_active "$main_title"
dialogs_from_the_main_window
step="the program closed by Fermer"
keys alt+r
wait_ended

# ---- Second start ----
start_program second
step="login on a later start"
wait_active "Login comptabilité tavrin:"
type_text "$password"
keys Return
step="welcome window after the login, later start"
wait_active "Compta Tavrin"
keys Return
step="dossier list, later start"
wait_active "Dossier comptable"
keys Down Return   # the dossier chosen in the list, then "OK" as Enter presses it
step="main window, later start"
wait_active "$main_title"
dialogs_from_the_main_window
step="the program closed by Fermer, later start"
keys alt+r
wait_ended

step="the control database"
held="$(sqlite3 -readonly "$HOME/Tavrin-cpt/tavctl.mdb" "SELECT code || '|' || Lib FROM dossier")"
[ "$held" = "ESSA|CABINET ESSAI" ] || fail "the control database holds '$held'"
[ -f "$HOME/Tavrin-cpt/ESSA/tavcptdb.mdb" ] || fail "the dossier's database was not made"
echo "The program went twice from its start to the main window and back, by keys."
