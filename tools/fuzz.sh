#!/usr/bin/env bash
# Fuzzes with libFuzzer (under the address and undefined-behaviour sanitizers), each target for a
# bounded time, starting from its committed seed corpus tests/fuzz/corpus/<target>/. Inputs new
# to a run are kept in build-fuzz/corpus/<target>/ (the next run starts from them too); an input
# that fails is written to build-fuzz/artifacts/ and the script stops with a failure.
# Installs what building and fuzzing need first.
# Usage: tools/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]
#   (default 60 s each; targets session_fuzz script_fuzz number_fuzz; TSBOX_JOBS=N for the build)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/tools/install-packages.sh" build fuzz
seconds=${1:-60}
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(session_fuzz script_fuzz number_fuzz)
build="$here/build-fuzz"
cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTSBOX_FUZZ=ON -DTSBOX_TESTS=OFF -DTSBOX_BENCHMARKS=OFF
cmake --build "$build" -j"${TSBOX_JOBS:-$(nproc)}" --target "${targets[@]}"
mkdir -p "$build/artifacts"
for target in "${targets[@]}"; do
    mkdir -p "$build/corpus/$target"
    echo "== $target: $seconds s"
    "$build/$target" -max_total_time="$seconds" -max_len=65536 -timeout=30 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" \
        "$build/corpus/$target" "$here/tests/fuzz/corpus/$target"
done
