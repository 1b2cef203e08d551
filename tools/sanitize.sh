#!/usr/bin/env bash
# Builds the unit and whole-program tests with the address and undefined-behaviour sanitizers
# (float-to-integer overflow included), warnings as errors, and runs them, and the fuzz targets
# over their seed corpus. Installs what they need first.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/tools/install-packages.sh" build test
build=${1:-"$here/build-sanitize"}
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DTSBOX_BENCHMARKS=OFF -DTSBOX_WERROR=ON \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fsanitize=float-cast-overflow -fno-sanitize-recover=all"
fuzz_targets=(session_fuzz script_fuzz number_fuzz)
cmake --build "$build" -j"$(nproc)" --target tsbox_tests tsbox-script tsbox \
    "${fuzz_targets[@]/%/_replay}"
"$build/tsbox_tests"
# The fuzz targets over their committed seed corpus.
for target in "${fuzz_targets[@]}"; do
    "$build/${target}_replay" "$here/tests/fuzz/corpus/$target"
done
