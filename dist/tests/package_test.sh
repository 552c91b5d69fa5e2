#!/usr/bin/env bash
# Makes the Debian package from the build, as scripts/package does, and checks its name and
# contents: the program, the desktop entry and the icons, with dependencies worked out.
#   package_test.sh BUILD_DIR PROGRAM DEB_NAME_AND_VERSION
set -euo pipefail
build=$1
app=$2
stem=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$work/${stem}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { ls "$work"; fail "no $(basename "$deb")"; }

dpkg-deb --contents "$deb" | awk '{print $NF}' >"$work/contents.txt"
for path in ./usr/bin/$app ./usr/share/applications/$app.desktop ./usr/share/icons/hicolor/scalable/apps/$app.svg \
    ./usr/share/icons/hicolor/{16x16,24x24,32x32,48x48,64x64,128x128,256x256,512x512}/apps/$app.png; do
    grep -qxF "$path" "$work/contents.txt" || { cat "$work/contents.txt"; fail "the package lacks $path"; }
done
depends=$(dpkg-deb --field "$deb" Depends)
for needed in libqt6widgets6 ca-certificates qt6-qpa-plugins; do
    [[ "$depends" == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done
echo "$(basename "$deb"): $(wc -l <"$work/contents.txt") entries"
