#!/usr/bin/env bash
# Builds the Debian package of this build, unpacks it into a scratch root and starts the program
# the way the desktop entry does, for a user with an empty home: the per-user data folder must be
# filled from the package, a file the user already has must stay as it is, and the lookup window
# must come up on the bundled thesaurus.
# Arguments: build folder.
set -euo pipefail
build=$1
fail() { printf 'package: FAILED: %s\n' "$*" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
(cd "$build" && cpack -G DEB -B "$scratch/pkg" >/dev/null) || fail "cpack"
deb=$(ls "$scratch"/pkg/lexadon_*.deb)

depends=$(dpkg-deb -f "$deb" Depends)
for d in libchm1 libqt6widgets6 libqt6gui6 libqt6core6; do
    case "$depends" in *"$d"*) ;; *) fail "package does not depend on $d: $depends" ;; esac
done
dpkg-deb -x "$deb" "$scratch/root"
for f in usr/bin/lexadon usr/bin/lexadon-tool usr/bin/lexadon-launch usr/share/applications/lexadon.desktop \
         usr/share/icons/hicolor/scalable/apps/lexadon.svg usr/share/icons/hicolor/32x32/apps/lexadon.png \
         usr/share/icons/hicolor/48x48/apps/lexadon.png usr/share/man/man1/lexadon-tool.1.gz \
         usr/share/lexadon/ICD10.DBF usr/share/lexadon/ICD10.MDX usr/share/lexadon/ICD10.CHM; do
    [ -e "$scratch/root/$f" ] || fail "missing $f"
done
grep -qx 'Exec=lexadon-launch' "$scratch/root/usr/share/applications/lexadon.desktop" || fail "desktop entry Exec"
grep -q '^Categories=.*Office;.*MedicalSoftware;' "$scratch/root/usr/share/applications/lexadon.desktop" || fail "categories"

# A user who already has a help file of their own keeps it.
export HOME="$scratch/home"
unset XDG_DATA_HOME
data="$HOME/.local/share/lexadon"
mkdir -p "$data"
echo "mine" > "$data/ICD10.CHM"

unset QT_QPA_PLATFORM
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    "$1/usr/bin/lexadon-launch" & pid=$!
    for _ in $(seq 1 100); do
        xdotool search --onlyvisible --name "^Lexadon / ICD-10-GM 2025 Thesaurus\$" >/dev/null 2>&1 && break
        sleep 0.1
    done
    xdotool search --onlyvisible --name "^Lexadon / ICD-10-GM 2025 Thesaurus\$" >/dev/null 2>&1; found=$?
    kill $pid 2>/dev/null; wait $pid 2>/dev/null
    exit $found' _ "$scratch/root" || fail "the program did not come up from the desktop entry's launcher"

cmp -s "$data/ICD10.DBF" "$scratch/root/usr/share/lexadon/ICD10.DBF" || fail "ICD10.DBF not copied"
cmp -s "$data/ICD10.MDX" "$scratch/root/usr/share/lexadon/ICD10.MDX" || fail "ICD10.MDX not copied"
[ "$(cat "$data/ICD10.CHM")" = "mine" ] || fail "the user's own ICD10.CHM was overwritten"
echo "package: installed files, dependencies, desktop start and per-user data folder checked"
