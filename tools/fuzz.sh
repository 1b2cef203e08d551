#!/usr/bin/env bash
# Fuzzes whole sessions with libFuzzer for a while (default 120 s); installs what building and
# fuzzing need first. Usage: tools/fuzz.sh [SECONDS] [CORPUS_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/tools/install-packages.sh" build fuzz
seconds=${1:-120}
corpus=${2:-"$here/build-fuzz/corpus"}
build="$here/build-fuzz"
cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTSBOX_FUZZ=ON -DTSBOX_TESTS=OFF -DTSBOX_BENCHMARKS=OFF
cmake --build "$build" -j"$(nproc)" --target session_fuzz
mkdir -p "$corpus"
"$build/session_fuzz" -max_total_time="$seconds" -timeout=10 -max_len=4096 "$corpus"
