#!/usr/bin/env bash
# End-to-end check of the real program in a real X server (Xvfb): prepares a working folder with
# the program, the bundled thesaurus, the help file and the trace switch, then runs the session.
# Arguments: program, folder with ICD10.DBF/ICD10.MDX, help file, screenshot folder.
set -euo pipefail
program=$1
data=$2
chm=$3
shots=$4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$program" "$work/lexadon"
cp "$data/ICD10.DBF" "$data/ICD10.MDX" "$chm" "$work/"
touch "$work/debug.debug"   # switches the help trace log on, beside the program
mkdir -p "$shots"
rm -f "$shots"/*.png

unset QT_QPA_PLATFORM
xvfb-run -a -s "-screen 0 1024x768x24" "$(dirname "$0")/e2e-session.sh" "$work" "$shots"
