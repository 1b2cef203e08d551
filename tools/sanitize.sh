#!/usr/bin/env bash
# Builds the unit and whole-program tests with the address and undefined-behaviour sanitizers
# (float-to-integer overflow included) and runs them. Installs what they need first.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/tools/install-packages.sh" build test
build=${1:-"$here/build-sanitize"}
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DTSBOX_BENCHMARKS=OFF \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fsanitize=float-cast-overflow -fno-sanitize-recover=all"
cmake --build "$build" -j"$(nproc)" --target tsbox_tests tsbox-script
"$build/tsbox_tests"
