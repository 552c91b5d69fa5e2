#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what lands there: the program, which
# answers --help, its desktop entry (accepted by desktop-file-validate), its icons and its copyright
# file.
#   install_test.sh BUILD_DIR PROGRAM
set -euo pipefail
build=$1
app=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; exit 1; }

fail() { echo "FAIL: $*" >&2; exit 1; }
[ -x "$prefix/bin/$app" ] || fail "no program at bin/$app"
desktop-file-validate "$prefix/share/applications/$app.desktop" || fail "the installed desktop entry is not valid"
for size in 16 24 32 48 64 128 256 512; do
    png=$prefix/share/icons/hicolor/${size}x${size}/apps/$app.png
    [ -s "$png" ] || fail "no ${size}x${size} icon"
    # The PNG header's width field.
    width=$(od -An -tu1 -j16 -N4 "$png" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
    [ "$width" = "$size" ] || fail "the ${size}x${size} icon is $width pixels wide"
done
[ -s "$prefix/share/icons/hicolor/scalable/apps/$app.svg" ] || fail "no scalable icon"
[ -s "$prefix/share/doc/${app//_/-}/copyright" ] || fail "no copyright file at share/doc/${app//_/-}/copyright"

# The installed program runs from its new place, in a home of its own that it must leave alone.
mkdir "$work/home"
status=0
HOME=$work/home XDG_CONFIG_HOME= timeout 60 "$prefix/bin/$app" --help >"$work/help.txt" 2>&1 || status=$?
[ "$status" -eq 0 ] || { cat "$work/help.txt"; fail "--help exited with $status"; }
[ -z "$(ls -A "$work/home")" ] || fail "--help left files in HOME: $(ls -A "$work/home")"
echo "installed into $prefix; --help answered:"
cat "$work/help.txt"
