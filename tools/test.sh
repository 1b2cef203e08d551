#!/usr/bin/env bash
# Installs what building and the tests need (tools/packages/build.txt and test.txt), builds
# everything and runs the whole test suite: unit tests, whole-program scripts through
# tsbox-script, the installed files, and the real window under a virtual X display.
# Usage: tools/test.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$here/build"}
"$here/tools/install-packages.sh" build test
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTSBOX_TESTS=ON -DTSBOX_BENCHMARKS=ON
cmake --build "$build" -j"$(nproc)"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
