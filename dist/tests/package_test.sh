#!/usr/bin/env bash
# Makes the Debian package and the archive from the build, as scripts/package does, and checks their
# names and contents: the program, the desktop entry, the icons and the copyright file with the
# third-party notices, with dependencies worked out.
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
package=${stem%%_*}
copyright=usr/share/doc/$package/copyright
for path in ./usr/bin/$app ./usr/share/applications/$app.desktop ./usr/share/icons/hicolor/scalable/apps/$app.svg \
    ./usr/share/icons/hicolor/{16x16,24x24,32x32,48x48,64x64,128x128,256x256,512x512}/apps/$app.png ./$copyright; do
    grep -qxF "$path" "$work/contents.txt" || { cat "$work/contents.txt"; fail "the package lacks $path"; }
done

# The copyright file: the program's own notice, then each third-party component the program ships
# or links with its licence text.
check_notices() {
    local file=$1 where=$2
    head -2 "$file" | grep -q "Copyright © .* Kestrane" || fail "$where: no notice of the program's own"
    local names=("Qt 6 (Qt Core, Qt Gui, Qt Widgets, Qt Svg)" "curl (libcurl)" "yaml-cpp"
        "JSON for Modern C++ (nlohmann-json)" "libuuid (util-linux)" "Roboto Mono" "Material Icons"
        "Material Design Icons" "AntDesign" "Lucide" "flag-icons")
    for name in "${names[@]}"; do
        grep -qxF "$name" "$file" || fail "$where: no notice for $name"
    done
    for text in "GNU LESSER GENERAL PUBLIC LICENSE" "Version 3, 29 June 2007" "SIL OPEN FONT LICENSE Version 1.1" \
        "Apache License" "Permission to use, copy, modify, and distribute this software for any purpose" \
        "Daniel Stenberg" "Jesse Beder" "Niels Lohmann" "Theodore Ts'o" "Panayiotis Lipiridis" "Lucide Icons" \
        "Pictogrammers Free License" "Joel Arvidsson"; do
        grep -qF "$text" "$file" || fail "$where: lacks \"$text\""
    done
}
dpkg-deb --fsys-tarfile "$deb" | tar -xO "./$copyright" >"$work/copyright" || fail "cannot read $copyright"
check_notices "$work/copyright" "$(basename "$deb")"
cmp -s "$work/copyright" "$build/dist/licences/copyright" || fail "the package's copyright file is not the build's"

cpack -G TGZ --config "$build/CPackConfig.cmake" -B "$work/tgz" >"$work/cpack-tgz.log" 2>&1 || { cat "$work/cpack-tgz.log"; fail "cpack TGZ failed"; }
archive=$(find "$work/tgz" -maxdepth 1 -name '*.tar.gz' | head -1)
[ -n "$archive" ] || { ls "$work/tgz"; fail "no .tar.gz"; }
in_archive=$(tar -tzf "$archive" | grep -E "/share/doc/$package/copyright\$" | head -1)
[ -n "$in_archive" ] || fail "$(basename "$archive") lacks share/doc/$package/copyright"
tar -xzOf "$archive" "$in_archive" >"$work/copyright-tgz"
check_notices "$work/copyright-tgz" "$(basename "$archive")"
depends=$(dpkg-deb --field "$deb" Depends)
# libcurl4 is loaded, not linked: only the named dependency brings it.
for needed in libqt6widgets6 libcurl4 ca-certificates qt6-qpa-plugins; do
    [[ "$depends" == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done
echo "$(basename "$deb"): $(wc -l <"$work/contents.txt") entries; $(basename "$archive") carries the notices"
