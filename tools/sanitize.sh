#!/usr/bin/env bash
# Builds the unit and whole-program tests with the address and undefined-behaviour sanitizers
# (float-to-integer overflow included), warnings as errors, and runs them. Needs what
# tools/setup.sh installs.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$here/build-sanitize"}
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DTSBOX_BENCHMARKS=OFF -DTSBOX_WERROR=ON \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fsanitize=float-cast-overflow -fno-sanitize-recover=all"
cmake --build "$build" -j"$(nproc)" --target tsbox_tests tsbox-script tsbox
"$build/tsbox_tests"
