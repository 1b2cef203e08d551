#!/usr/bin/env bash
# Installs the Debian packages of the named lists in tools/packages/ that are missing.
# Usage: tools/install-packages.sh LIST...   (build, test, fuzz; root, or sudo available)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
[ $# -gt 0 ] || { echo "usage: $0 LIST... (build, test, fuzz)" >&2; exit 2; }
pkgs=()
for list in "$@"; do
    file="$here/tools/packages/$list.txt"
    [ -f "$file" ] || { echo "$0: no package list $file" >&2; exit 2; }
    mapfile -t -O "${#pkgs[@]}" pkgs < <(grep -v -E '^\s*(#|$)' "$file")
done
missing=()
# What an installed package provides counts as installed (a node from elsewhere may bring npm).
provided=$(dpkg-query -W -f='${db:Status-Abbrev}|${Provides}\n' 2>/dev/null |
    sed -n 's/^ii *|//p' | tr ',' '\n' | sed -E 's/^ +//; s/[ (].*//; /^$/d')
for p in "${pkgs[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' && continue
    grep -qx -- "$p" <<<"$provided" && continue
    missing+=("$p")
done
[ ${#missing[@]} -gt 0 ] || exit 0
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
