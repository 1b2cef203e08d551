#!/usr/bin/env bash
# Builds the Debian source package and the two binary packages the way Debian builds them,
# checks all three with lintian and what each package holds and needs, runs Debian's package
# tests (debian/tests, autopkgtest) on the built packages installed on this machine, and removes
# both again.
#
#   tools/package-test.sh [OUTDIR]   (root, or sudo available; OUTDIR keeps what was built)
#
# The upstream tarball is made by tools/dist.sh from the working tree (tracked and new files,
# not the ignored ones), twice, and must come out the same both times; the source package is
# that tarball with debian/ beside it, so the tree itself stays clean. The binary packages are
# built a second time elsewhere and must come out the same too. autopkgtest runs with its
# null server: the tests' dependencies are installed here and stay (they are in
# tools/packages/test.txt), the two packages are removed at the end.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
keep=${1:-}
"$here/tools/install-packages.sh" build test
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
readonly PACKAGES="tsbox tsbox-script"
fail() {
    echo "FAIL: $*"
    exit 1
}
packages_list() { grep -v -E '^\s*(#|$)' "$here/tools/packages/$1.txt" | sort; }

# --- One version everywhere; the package builds from the build list, tests with the test list.
version=$(sed -n 's/^project(tsbox VERSION \([0-9.]*\).*/\1/p' "$here/CMakeLists.txt")
[ -n "$version" ] || fail "no project(tsbox VERSION ...) in CMakeLists.txt"
deb_version=$(dpkg-parsechangelog -l "$here/debian/changelog" -S Version)
[ "${deb_version%-*}" = "$version" ] ||
    fail "debian/changelog is at $deb_version, the project at $version"
# The Build-Depends field with its continuation lines, one package a line, versions dropped;
# those for the tests only (<!nocheck>) apart.
build_depends=$(sed -n '/^Build-Depends:/,/^[^ ]/p' "$here/debian/control" | sed '1s/^Build-Depends://; /^[^ ]/d' |
    tr ',' '\n' | sed 's/([^)]*)//' | grep -v -E '^\s*(debhelper-compat)?\s*$')
plain=$(grep -v '<!nocheck>' <<<"$build_depends" | sed 's/[[:space:]]//g' | grep . | sort || true)
for_tests=$(grep '<!nocheck>' <<<"$build_depends" | sed 's/<[^>]*>//' | sed 's/[[:space:]]//g' | grep . | sort || true)
build_list=$(packages_list build | grep -v -x build-essential)
if [ "$build_list" != "$plain" ]; then
    diff <(echo "$build_list") <(echo "$plain") || true
    fail "debian/control's Build-Depends (>) differ from tools/packages/build.txt (<)"
fi
missing=$(comm -23 <(echo "$for_tests") <(packages_list test) | grep . || true)
[ -z "$missing" ] || fail "Build-Depends for the tests not in tools/packages/test.txt: $missing"

for package in $PACKAGES; do
    if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        fail "a $package package is installed on this machine already; remove it first (apt-get remove $package)"
    fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/tsbox-package.XXXXXX")
installed=no
cleanup() {
    if [ "$installed" = yes ]; then
        # shellcheck disable=SC2086
        DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get remove -y --purge $PACKAGES >/dev/null 2>&1 || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# --- The upstream tarball, reproducibly, and the source tree from it.
tarball=$("$here/tools/dist.sh" "$work")
mkdir -p "$work/again"
"$here/tools/dist.sh" "$work/again" >/dev/null
cmp -s "$tarball" "$work/again/$(basename "$tarball")" || fail "tools/dist.sh made two different tarballs of one tree"
orig="$work/tsbox_$version.orig.tar.gz"
mv "$tarball" "$orig"
tar -x -C "$work" -f "$orig"
src="$work/tsbox-$version"
(cd "$here" && git ls-files -c -o --exclude-standard -z -- debian | tar -c --null -T -) | tar -x -C "$src"

# --- Build: the source package and both binary packages, with the unit tests.
echo "building the packages in $src"
start=$(date +%s)
# As on Debian's build machines: no home folder and no display.
(cd "$src" && env -u DISPLAY -u WAYLAND_DISPLAY HOME=/nonexistent dpkg-buildpackage -us -uc -j8) >"$work/build.log" 2>&1 ||
    { tail -n 40 "$work/build.log"; fail "dpkg-buildpackage"; }
echo "built in $(($(date +%s) - start)) s; $(grep -E '^[0-9]+% tests passed' "$work/build.log" || echo 'no unit tests ran')"
grep -q -E '^100% tests passed' "$work/build.log" || fail "the package build ran no unit tests"
arch=$(dpkg --print-architecture)
changes="$work/tsbox_${deb_version}_$arch.changes"
dsc="$work/tsbox_$deb_version.dsc"
debs=()
for package in $PACKAGES; do
    deb="$work/${package}_${deb_version}_$arch.deb"
    [ -f "$deb" ] || fail "dpkg-buildpackage made no $(basename "$deb")"
    debs+=("$deb")
done
[ -f "$dsc" ] && [ -f "$changes" ] || fail "dpkg-buildpackage made no source package"
# Reproducibly: the same source built again in another folder, at another time, without the
# tests, gives the same binary packages byte for byte.
again="$work/again/elsewhere/tsbox-$version"
mkdir -p "$again"
tar -x -C "$again" --strip-components=1 -f "$orig"
(cd "$here" && git ls-files -c -o --exclude-standard -z -- debian | tar -c --null -T -) | tar -x -C "$again"
(cd "$again" && DEB_BUILD_OPTIONS=nocheck dpkg-buildpackage -us -uc -b -j8) >"$work/again.log" 2>&1 ||
    { tail -n 40 "$work/again.log"; fail "dpkg-buildpackage, the second time"; }
for package in $PACKAGES; do
    cmp -s "$work/${package}_${deb_version}_$arch.deb" "$work/again/elsewhere/${package}_${deb_version}_$arch.deb" ||
        fail "$package built twice from one source differs"
done
if [ -n "$keep" ]; then
    mkdir -p "$keep"
    cp "${debs[@]}" "$dsc" "$orig" "$work"/tsbox_"$deb_version".debian.tar.* "$keep"/
fi

# --- Check: lintian on the source and both binaries, not one warning or informational tag.
lintian --fail-on warning,info --display-info "$changes" >"$work/lintian.log" 2>&1 ||
    { cat "$work/lintian.log"; fail "lintian finds fault with the packages"; }
if grep -E '^[EWI]: ' "$work/lintian.log"; then fail "lintian has something to say (above)"; fi
# The source package on its own: its one overridden tag (no upstream site to watch) and nothing
# else.
lintian --display-info --show-overrides "$dsc" >"$work/lintian-source.log" 2>&1 ||
    { cat "$work/lintian-source.log"; fail "lintian finds fault with the source package"; }
tags=$(grep -E '^[A-Z]: ' "$work/lintian-source.log" | grep -v '^N: ' || true)
[ "$tags" = "O: tsbox source: debian-watch-file-is-missing" ] ||
    fail "lintian on the source package: $tags"

# What goes where, and what each package needs: the window the desktop stack, the runner not.
contents() { dpkg-deb -c "$1" | awk '{ print $6 }' | sed 's#^\./#/#'; }
for want in tsbox:/usr/bin/tsbox tsbox:/usr/share/man/man1/tsbox.1.gz tsbox:/usr/share/applications/tsbox.desktop \
    tsbox:/usr/share/doc/tsbox/keys.md tsbox:/usr/share/doc/tsbox/copyright \
    tsbox-script:/usr/bin/tsbox-script tsbox-script:/usr/share/man/man1/tsbox-script.1.gz \
    tsbox-script:/usr/share/doc/tsbox-script/copyright; do
    package=${want%%:*}
    contents "$work/${package}_${deb_version}_$arch.deb" | grep -q -x -F "${want#*:}" ||
        fail "$package does not hold ${want#*:}"
done
if contents "$work/tsbox-script_${deb_version}_$arch.deb" | grep -E '/(tsbox|applications|icons|metainfo)(/|\.|$)' |
    grep -v -E '/doc/tsbox-script'; then
    fail "tsbox-script holds what belongs to the window's package (above)"
fi
contents "$work/tsbox_${deb_version}_$arch.deb" | grep -q 'tsbox-script' && fail "tsbox holds the runner"
window_depends=$(dpkg-deb -f "$work/tsbox_${deb_version}_$arch.deb" Depends)
script_depends=$(dpkg-deb -f "$work/tsbox-script_${deb_version}_$arch.deb" Depends)
echo "tsbox depends on: $window_depends"
echo "tsbox-script depends on: $script_depends"
grep -q libsdl2 <<<"$window_depends" || fail "tsbox's dependencies do not name libsdl2"
# The runner needs the C and C++ libraries and the compression library, and nothing else.
others=$(tr ',' '\n' <<<"$script_depends" | sed 's/([^)]*)//; s/[[:space:]]//g' | grep . |
    grep -v -x -E 'libc6|libgcc-s1|libstdc\+\+6|zlib1g|libpng16-16' || true)
[ -z "$others" ] || fail "tsbox-script depends on more than the C, C++ and compression libraries: $others"

# --- Debian's package tests on the installed packages.
installed=yes
echo "running the package tests (autopkgtest, null server)"
"${sudo_cmd[@]}" autopkgtest --output-dir "$work/autopkgtest" --summary-file "$work/summary" \
    "${debs[@]}" "$dsc" -- null >"$work/autopkgtest.log" 2>&1 || { cat "$work/autopkgtest.log"; fail "autopkgtest"; }
cat "$work/summary"
# Every test of debian/tests/control ran and passed.
tests=$(sed -n 's/^Tests: *//p' "$here/debian/tests/control" | tr ' ' '\n' | sort)
passed=$(awk '$2 == "PASS" { print $1 }' "$work/summary" | sort)
[ -n "$tests" ] && [ "$tests" = "$passed" ] || fail "autopkgtest did not pass every test of debian/tests/control"

# --- Remove.
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get remove -y --purge $PACKAGES >"$work/remove.log" 2>&1 ||
    { cat "$work/remove.log"; fail "apt-get remove"; }
installed=no
for file in /usr/bin/tsbox /usr/bin/tsbox-script /usr/share/applications/tsbox.desktop /usr/share/doc/tsbox \
    /usr/share/doc/tsbox-script /usr/share/man/man1/tsbox.1.gz; do
    [ ! -e "$file" ] || fail "$file is left after the packages' removal"
done
echo "packages tsbox and tsbox-script $deb_version and source tsbox_$deb_version.dsc: built, lintian-clean," \
    "tested by autopkgtest, installed and removed"
