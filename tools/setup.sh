#!/usr/bin/env bash
# Installs what building and running need (tools/packages/build.txt) and builds the two programs,
# without the tests. Usage: tools/setup.sh [BUILD_DIR]   (root, or sudo available)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$here/build"}
"$here/tools/install-packages.sh" build
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTSBOX_TESTS=OFF -DTSBOX_BENCHMARKS=OFF
cmake --build "$build" -j"$(nproc)"
