#!/usr/bin/env bash
# Builds tsbox for 64-bit Windows with Debian's mingw-w64, on this machine, into build-windows/:
# tsbox-script.exe (static, stripped, needing no DLL beyond Windows' own) and the unit tests for
# Windows. Installs what it needs first (tools/packages/build.txt, test.txt and windows.txt).
# Usage: tools/windows-build.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/tools/install-packages.sh" build test windows
build=${1:-"$here/build-windows"}

# The console font is embedded by a font_gen that runs on this machine.
mkdir -p "$build/host"
c++ -std=c++20 -O2 -Wall -Wextra -Wpedantic "$here/tools/font_gen.cpp" -lz -o "$build/host/font_gen"

cmake -S "$here" -B "$build" --toolchain "$here/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DTSBOX_TESTS=ON -DTSBOX_BENCHMARKS=OFF \
    -DTSBOX_FONT_GEN="$build/host/font_gen"
cmake --build "$build" -j"${JOBS:-$(nproc)}"
echo "windows: $build/tsbox-script.exe"
