#!/usr/bin/env bash
# Runs inside an X server: drives the real program by key events and checks what it shows.
# Arguments: working folder (holding the program, its data and debug.debug), screenshot folder.
set -euo pipefail
work=$1
shots=$2
cd "$work"

log() { printf 'e2e: %s\n' "$*"; }
fail() { printf "e2e: FAILED: %s\n" "$*" >&2; import -window root "$shots/failure.png" || true; exit 1; }
shot() { import -window root "$shots/$1.png"; }

# Waits until a window whose title matches the pattern exists; prints its id.
await_window() {
    local pattern=$1 id
    for _ in $(seq 1 100); do
        id=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | tail -n 1 || true)
        if [ -n "$id" ]; then echo "$id"; return 0; fi
        sleep 0.1
    done
    fail "no window titled '$pattern'"
}
await_gone() {
    local pattern=$1
    for _ in $(seq 1 100); do
        xdotool search --onlyvisible --name "$pattern" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    fail "window '$pattern' still open"
}
keys() { xdotool key --clearmodifiers --delay 40 "$@"; sleep 0.3; }
type_text() { xdotool type --delay 60 "$1"; sleep 0.3; }
focus() { xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"; sleep 0.2; }
trace_has() { grep -qF "$1" HHDebug.txt || fail "trace log lacks: $1"; }

./lexadon &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT

caption="Lexadon / ICD-10-GM 2025 Thesaurus"
about=$(await_window "^$caption\$")
sleep 0.5
shot 1-about
log "About box is up"
focus "$about"
keys Return

# The lookup window: the first focus is the diagnosis edit.
main=$(await_window "^$caption\$")
sleep 0.5
focus "$main"
type_text "husten"
shot 2-diagnosis
log "diagnosis typed"

keys Tab
type_text "r05"
shot 3-code
log "code typed"

# The detail report of the current row: Tab on to the grid, then Enter.
focus "$main"
keys Tab Tab Tab Tab
keys Return
info=$(await_window "^Informationen\$")
shot 4-detail
focus "$info"
keys Return
await_gone "^Informationen\$"
log "detail report shown and closed"

# Full-text search: Alt+V into the query edit, Alt+T starts it.
focus "$main"
keys alt+v
type_text "husten"
keys alt+t
hits=$(await_window "^Volltextsuche: ")
title=$(xdotool getwindowname "$hits")
case "$title" in
    *'"HUSTEN"  -  Treffer: '[1-9]*) ;;
    *) fail "unexpected full-text caption: $title" ;;
esac
shot 5-fulltext
log "full-text search finished: $title"
focus "$hits"
keys Escape
await_gone "^Volltextsuche"

# F1 in the two search edits: the trace log shows the context numbers the help hook received.
focus "$main"
keys alt+k
keys F1
trace_has "THookHelpSystem.HelpHook(1 (HELP_CONTEXT), 1000)"
focus "$main"
keys alt+k Tab
keys F1
trace_has "THookHelpSystem.HelpHook(1 (HELP_CONTEXT), 2000)"
shot 6-help
log "F1 asked for contexts 1000 and 2000"

# Esc in the diagnosis edit ends the program.
focus "$main"
keys alt+k
keys Escape
for _ in $(seq 1 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
kill -0 $pid 2>/dev/null && fail "program still running after Esc"
wait $pid || fail "program ended with status $?"
trap - EXIT
log "program ended by Esc"
