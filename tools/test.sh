#!/usr/bin/env bash
# Installs what is needed, builds, and runs the whole test suite (unit tests, whole-program
# scripts through tsbox-script, and the real window under a virtual X display).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/tools/setup.sh" "$here/build"
ctest --test-dir "$here/build" --output-on-failure -j"$(nproc)"
