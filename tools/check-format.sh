#!/usr/bin/env bash
# Checks that every C++ file of the tree is laid out as .clang-format says.
# Usage: tools/check-format.sh
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
echo "format: ok"
