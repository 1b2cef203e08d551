#!/usr/bin/env bash
# Builds the Debian package the way Debian builds packages, checks it with lintian, installs it
# on this machine with apt-get, tries the installed programs, and removes the package again.
#
#   tools/package-test.sh [OUTDIR]   (root, or sudo available; OUTDIR keeps the built .deb)
#
# The package is built from a copy of the working tree (tracked and new files, not the ignored
# ones), so the tree itself stays clean. The installed programs are tried from PATH: tsbox-script
# on a whole vented design, man -w for both manual pages, and tsbox through the window test under
# a virtual X display.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
keep=${1:-}
"$here/tools/install-packages.sh" build test
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
fail() {
    echo "FAIL: $*"
    exit 1
}

# --- One version everywhere; the package builds from the build list.
version=$(sed -n 's/^project(tsbox VERSION \([0-9.]*\).*/\1/p' "$here/CMakeLists.txt")
[ -n "$version" ] || fail "no project(tsbox VERSION ...) in CMakeLists.txt"
deb_version=$(dpkg-parsechangelog -l "$here/debian/changelog" -S Version)
[ "${deb_version%-*}" = "$version" ] ||
    fail "debian/changelog is at $deb_version, the project at $version"
build_list=$(grep -v -E '^\s*(#|$)' "$here/tools/packages/build.txt" | grep -v -x build-essential | sort)
# The Build-Depends field with its continuation lines, one package a line, versions dropped.
build_depends=$(sed -n '/^Build-Depends:/,/^[^ ]/p' "$here/debian/control" | sed '1s/^Build-Depends://; /^[^ ]/d' |
    tr ',' '\n' | sed 's/([^)]*)//; s/[[:space:]]//g' | grep -v -E '^(debhelper-compat)?$' | sort)
if [ "$build_list" != "$build_depends" ]; then
    diff <(echo "$build_list") <(echo "$build_depends") || true
    fail "debian/control's Build-Depends (>) differ from tools/packages/build.txt (<)"
fi

if dpkg-query -W -f='${Status}' tsbox 2>/dev/null | grep -q 'install ok installed'; then
    fail "a tsbox package is installed on this machine already; remove it first (apt-get remove tsbox)"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/tsbox-package.XXXXXX")
installed=no
cleanup() {
    if [ "$installed" = yes ]; then
        DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get remove -y --purge tsbox >/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# --- Build.
src="$work/tsbox-$version"
mkdir -p "$src"
(cd "$here" && git ls-files -c -o --exclude-standard -z | tar -c --null -T -) | tar -x -C "$src"
echo "building the package in $src"
(cd "$src" && dpkg-buildpackage -us -uc -b -j"$(nproc)") >"$work/build.log" 2>&1 ||
    { tail -n 40 "$work/build.log"; fail "dpkg-buildpackage"; }
arch=$(dpkg --print-architecture)
deb="$work/tsbox_${deb_version}_$arch.deb"
[ -f "$deb" ] || fail "dpkg-buildpackage made no $(basename "$deb")"
if [ -n "$keep" ]; then
    mkdir -p "$keep"
    cp "$deb" "$keep"/
fi

# --- Check.
lintian --fail-on warning --info "$work/tsbox_${deb_version}_$arch.changes" ||
    fail "lintian finds fault with the package"
depends=$(dpkg-deb -f "$deb" Depends)
echo "the package depends on: $depends"
for lib in libsdl2 libpng; do
    grep -q "$lib" <<<"$depends" || fail "the package's dependencies do not name $lib"
done

# --- Install, and try what is installed.
echo "installing $(basename "$deb")"
installed=yes
(cd "$work" && DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y "./$(basename "$deb")") \
    >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "apt-get install"; }
for program in tsbox tsbox-script; do
    [ "$(command -v "$program")" = "/usr/bin/$program" ] || fail "$program is not /usr/bin/$program on PATH"
    [ "$("$program" --version)" = "tsbox $version" ] || fail "$program --version: $("$program" --version)"
    page=$(man -w "$program") || fail "man -w $program finds no manual page"
    [ "$page" = "/usr/share/man/man1/$program.1.gz" ] || fail "man -w $program gives $page"
done
status=0
printf '%s\n' '<F1>' '2<Enter>' '.4<Enter>' '30<Enter>' '<Enter>' '<Enter>' '<Enter>' '!snap vented' |
    tsbox-script - "$work/run" >"$work/run.out" 2>&1 || status=$?
[ "$status" -eq 0 ] || { cat "$work/run.out"; fail "tsbox-script exited with $status on a vented design"; }
grep -q '3-db down point =' <(sed -n 20p "$work/run/vented.txt") &&
    grep -q 'Done  Ready' <(sed -n 23p "$work/run/vented.txt") ||
    { cat "$work/run/vented.txt"; fail "tsbox-script's vented design did not end with its results"; }
[ -s "$work/run/vented.png" ] || fail "tsbox-script wrote no picture"
bash "$here/tests/window_xvfb_test.sh" /usr/bin/tsbox /usr/bin/tsbox-script ||
    fail "the installed tsbox under a virtual X display"

# --- Remove.
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get remove -y --purge tsbox >"$work/remove.log" 2>&1 ||
    { cat "$work/remove.log"; fail "apt-get remove"; }
installed=no
[ ! -e /usr/bin/tsbox ] && [ ! -e /usr/share/applications/tsbox.desktop ] ||
    fail "files of tsbox are left after its removal"
echo "package tsbox_${deb_version}_$arch.deb: built, lintian-clean, installed, tried and removed"
