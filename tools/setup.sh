#!/usr/bin/env bash
# Installs every Debian package listed in tools/debian-packages.txt and configures the build.
# Usage: tools/setup.sh [BUILD_DIR]   (root, or sudo available)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$here/build"}
mapfile -t pkgs < <(grep -v -E '^\s*(#|$)' "$here/tools/debian-packages.txt")
missing=()
# What an installed package provides counts as installed (a node from elsewhere may bring npm).
provided=$(dpkg-query -W -f='${db:Status-Abbrev}|${Provides}\n' 2>/dev/null |
    sed -n 's/^ii *|//p' | tr ',' '\n' | sed -E 's/^ +//; s/[ (].*//; /^$/d')
for p in "${pkgs[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' && continue
    grep -qx -- "$p" <<<"$provided" && continue
    missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo_cmd=""
    [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
    $sudo_cmd apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y --no-install-recommends "${missing[@]}"
fi
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" -j"$(nproc)"
