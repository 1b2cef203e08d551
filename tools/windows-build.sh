#!/usr/bin/env bash
# Builds tsbox for 64-bit Windows with Debian's mingw-w64, on this machine, into build-windows/:
# tsbox.exe and tsbox-script.exe (static, stripped, needing no DLL beyond Windows' own), the
# unit tests for Windows, tsbox-VERSION-windows-x64.zip (the two programs, a README and the
# licence texts) and tsbox-VERSION-setup.exe (an installer for the current user, NSIS).
# Installs what it needs first (tools/packages/build.txt, test.txt and windows.txt).
# Usage: tools/windows-build.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/tools/install-packages.sh" build test windows
build=$(realpath -m "${1:-"$here/build-windows"}")

# The console font is embedded by a font_gen that runs on this machine.
mkdir -p "$build/host"
c++ -std=c++20 -O2 -Wall -Wextra -Wpedantic "$here/tools/font_gen.cpp" -lz -o "$build/host/font_gen"

cmake -S "$here" -B "$build" --toolchain "$here/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DTSBOX_TESTS=ON -DTSBOX_BENCHMARKS=OFF \
    -DTSBOX_FONT_GEN="$build/host/font_gen"
cmake --build "$build" -j"${JOBS:-$(nproc)}"

# What the zip and the installer hold: the programs, the README and the licences (those of the
# program and of the embedded font, where the tree has them), as Windows text files.
version=$(sed -n 's/^project(tsbox VERSION \([0-9.]*\).*/\1/p' "$here/CMakeLists.txt")
package="$build/package"
rm -rf "$package"
mkdir -p "$package/tsbox-$version"
crlf() { sed 's/\r*$/\r/' "$1" >"$2"; }
sed "s/@PROJECT_VERSION@/$version/g" "$here/console/win32/README.txt.in" >"$package/README.in"
crlf "$package/README.in" "$package/README.txt"
rm "$package/README.in"
nsis_licences=()
if [ -f "$here/LICENSE" ]; then
    crlf "$here/LICENSE" "$package/LICENSE.txt"
    nsis_licences+=(-DWITH_LICENSE)
fi
if [ -f "$here/LICENSE-font" ]; then
    crlf "$here/LICENSE-font" "$package/LICENSE-font.txt"
    nsis_licences+=(-DWITH_FONT_LICENSE)
fi
cp "$build/tsbox.exe" "$build/tsbox-script.exe" "$package"/*.txt "$package/tsbox-$version/"
zip_file="$build/tsbox-$version-windows-x64.zip"
rm -f "$zip_file"
(cd "$package" && zip -q -X -9 -r "$zip_file" "tsbox-$version")
setup="$build/tsbox-$version-setup.exe"
makensis -V2 -DVERSION="$version" -DBUILD="$build" -DOUTFILE="$setup" "${nsis_licences[@]}" \
    "$here/console/win32/tsbox.nsi"
echo "windows: $build/tsbox.exe, $build/tsbox-script.exe, $zip_file, $setup"
