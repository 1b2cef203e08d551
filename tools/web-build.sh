#!/usr/bin/env bash
# Builds tsbox for the browser with Debian's emscripten: the site in build-web/site/ (index.html,
# page.css, tsbox.js, tsbox.wasm, the web app manifest with the program's icons, the service
# worker sw.js: nothing is fetched from outside the site), the single file build-web/tsbox.html
# (the whole page and program in one file, which opens from the disk and makes no request), and
# the runner for node, build-web/tsbox-script.js (a launcher; the program is tsbox-script-program.js
# and .wasm), with tsbox-script's command line.
# Installs what it needs first (tools/packages/build.txt and test.txt).
# Usage: tools/web-build.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/tools/install-packages.sh" build test
build=${1:-"$here/build-web"}

# emscripten's JavaScript optimizer needs acorn, which Debian installs for its own node; the node
# on PATH may be another one.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

# The console font is embedded by a font_gen that runs on this machine.
mkdir -p "$build/host"
c++ -std=c++20 -O2 -Wall -Wextra -Wpedantic "$here/tools/font_gen.cpp" -lz -o "$build/host/font_gen"

emcmake cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DTSBOX_TESTS=OFF -DTSBOX_BENCHMARKS=OFF -DTSBOX_FONT_GEN="$build/host/font_gen"
cmake --build "$build" -j"${JOBS:-$(nproc)}"
echo "site: $build/site (python3 -m http.server -b 127.0.0.1 -d $build/site)"
echo "single file: $build/tsbox.html (opens from the disk); runner: node $build/tsbox-script.js"
