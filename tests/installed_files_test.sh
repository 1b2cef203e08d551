#!/usr/bin/env bash
# What `cmake --install` puts on a machine, checked as the desktop and the system check it.
#
#   installed_files_test.sh BUILD_DIR SOURCE_DIR
#
# Installs the build into a scratch root and checks: exactly the expected files; the menu entry
# valid for desktop-file-validate and naming the icon and the program; the software-centre
# metadata valid for appstreamcli (no network), carrying the build's version and the licence;
# the licences and the README's keys table; both manual pages free of formatter warnings,
# carrying the version, documenting every option the program's --help names, with their
# sections in man-pages(7)'s order and a COPYRIGHT naming both licences; every key of the
# README's keys table in tsbox(1); each icon a PNG of its size; and the icons still the ones
# the committed script cuts from today's screen.
set -euo pipefail
build=$(realpath "$1")
source=$(realpath "$2")
work=$(mktemp -d "${TMPDIR:-/tmp}/tsbox-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || { echo "FAIL: no project version in $build/CMakeCache.txt"; exit 1; }
root="$work/root"
DESTDIR="$root" cmake --install "$build" --prefix /usr >"$work/install.log" ||
    { cat "$work/install.log"; echo "FAIL: cmake --install"; exit 1; }

# --- The files.
sizes="16 22 24 32 48 64 128 256"
expected=(usr/bin/tsbox usr/bin/tsbox-script usr/share/applications/tsbox.desktop
    usr/share/metainfo/io.github.tsbox.tsbox.metainfo.xml
    usr/share/man/man1/tsbox.1 usr/share/man/man1/tsbox-script.1
    usr/share/doc/tsbox/keys.md usr/share/doc/tsbox/LICENSE usr/share/doc/tsbox/LICENSE-font)
for n in $sizes; do expected+=("usr/share/icons/hicolor/${n}x$n/apps/tsbox.png"); done
(cd "$root" && find . -type f | sed 's#^\./##' | sort) >"$work/got.txt"
printf '%s\n' "${expected[@]}" | sort >"$work/want.txt"
diff -u "$work/want.txt" "$work/got.txt" >"$work/files.diff" ||
    fail "installed files differ from the expected ones:$(printf '\n'; cat "$work/files.diff")"
for p in usr/bin/tsbox usr/bin/tsbox-script; do
    [ -x "$root/$p" ] || fail "$p is not executable"
done
got=$("$root/usr/bin/tsbox-script" --version) || fail "the installed tsbox-script --version failed"
[ "$got" = "tsbox $version" ] || fail "the installed tsbox-script --version says '$got'"

# --- The menu entry.
desktop="$root/usr/share/applications/tsbox.desktop"
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate has something to say: $out"
grep -qx 'Exec=tsbox' "$desktop" || fail "the menu entry does not start tsbox"
grep -qx 'Icon=tsbox' "$desktop" || fail "the menu entry does not name the tsbox icon"
grep -qx '# SPDX-License-Identifier: MIT' "$desktop" || fail "the menu entry does not say its licence"

# --- The metadata.
metainfo="$root/usr/share/metainfo/io.github.tsbox.tsbox.metainfo.xml"
out=$(appstreamcli validate --no-net --no-color "$metainfo" 2>&1) ||
    fail "appstreamcli validate: $out"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metadata does not name release $version"
grep -q '<launchable type="desktop-id">tsbox.desktop</launchable>' "$metainfo" ||
    fail "the metadata does not launch the menu entry"
grep -q '<project_license>MIT AND OFL-1.1</project_license>' "$metainfo" ||
    fail "the metadata does not give the licence as MIT AND OFL-1.1"
grep -q -x -F -- '<!-- SPDX-License-Identifier: FSFAP -->' "$metainfo" ||
    fail "the metadata does not say its own licence (FSFAP, as its metadata_license)"
grep -q '<metadata_license>FSFAP</metadata_license>' "$metainfo" || fail "the metadata_license is not FSFAP"

# --- The licences and the keys table.
cmp -s "$source/LICENSE" "$root/usr/share/doc/tsbox/LICENSE" || fail "LICENSE is not installed as it is"
grep -q '^MIT License$' "$source/LICENSE" && grep -q 'Copyright (c) 2026 The tsbox developers' "$source/LICENSE" ||
    fail "LICENSE is not the MIT licence of the tsbox developers"
grep -q 'SIL OPEN FONT LICENSE Version 1.1' "$root/usr/share/doc/tsbox/LICENSE-font" ||
    fail "LICENSE-font is not the SIL Open Font License 1.1"
# The installed table is the README's, row for row.
keys_doc="$root/usr/share/doc/tsbox/keys.md"
# (the rows of the README's own section "## Keys": other tables of the README may name keys too)
awk '/^## /{keys = ($0 == "## Keys")} keys && /^\| F[0-9]/' "$source/README.md" >"$work/readme-keys.txt"
grep '^| F[0-9]' "$keys_doc" >"$work/doc-keys.txt" || true
[ -s "$work/readme-keys.txt" ] || fail "the README has no keys table"
cmp -s "$work/readme-keys.txt" "$work/doc-keys.txt" ||
    fail "the installed keys.md does not carry the README's keys table"

# --- The manual pages.
for page in tsbox tsbox-script; do
    file="$root/usr/share/man/man1/$page.1"
    out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$file" 2>&1 >"$work/$page.txt") ||
        fail "man $page: $out"
    [ -z "$out" ] || fail "man $page warns: $out"
    head -n 1 "$file" | grep -q "\"tsbox $version\"" || fail "$page(1) does not carry version $version"
    # Every option of the program's --help (and the -- that ends them) has its paragraph in the
    # OPTIONS of its page.
    sed -n '/^OPTIONS/,/^[A-Z]/p' "$work/$page.txt" >"$work/$page.options"
    for option in $("$root/usr/bin/$page" --help | grep -o -E -- '(^| )--([a-z][a-z-]*)?( |$)' | sort -u); do
        grep -q -E -- "^ +(-[a-z], )?$option( |$)" "$work/$page.options" ||
            fail "$page(1) does not document $option under OPTIONS"
    done
    # The sections that man-pages(7) names come in its order; the page's own (KEYS, KEY
    # SCRIPTS) may stand between them.
    order="NAME SYNOPSIS DESCRIPTION OPTIONS EXIT_STATUS ENVIRONMENT FILES NOTES BUGS EXAMPLES"
    order+=" AUTHORS REPORTING_BUGS COPYRIGHT SEE_ALSO"
    sections=$(grep -E '^\.SH ' "$file" | sed 's/^\.SH *//; s/"//g; s/ /_/g')
    known=$(for section in $sections; do
        grep -q -w -- "$section" <<<"$order" && echo "$section"
    done)
    wanted=$(for section in $order; do grep -x -- "$section" <<<"$known"; done)
    [ "$known" = "$wanted" ] ||
        fail "$page(1)'s sections are not in man-pages(7)'s order: $(echo $sections)"
    for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT_STATUS" FILES BUGS EXAMPLES AUTHORS \
        COPYRIGHT "SEE_ALSO"; do
        grep -q -x -- "$section" <<<"$known" || fail "$page(1) has no section ${section/_/ }"
    done
    sed -n '/^COPYRIGHT/,/^[A-Z]/p' "$work/$page.txt" | tr -s ' \n' '  ' >"$work/$page.copyright"
    grep -q 'The tsbox developers' "$work/$page.copyright" && grep -q 'MIT' "$work/$page.copyright" &&
        grep -q 'SIL Open Font License' "$work/$page.copyright" ||
        fail "$page(1)'s COPYRIGHT does not give the holder and both licences"
done
# Every key of the README's keys table, with its names on the bottom row, has its paragraph
# under KEYS in tsbox(1).
# The tags of its paragraphs, from the page's source: .BR F8 " CU FT / CU LT" as F8 CU FT/CU LT.
sed -n '/^\.SH KEYS/,/^\.SH/p' "$root/usr/share/man/man1/tsbox.1" | grep -A1 -x '\.TP' | grep '^\.B' |
    sed -E 's/^\.BR? //; s/"//g; s/\\-/-/g; s/ +/ /g; s# ?/ ?#/#g' >"$work/tsbox.key-tags"
while IFS= read -r row; do
    key=$(sed -E 's/^\| (F[0-9]+) .*/\1/' <<<"$row")
    labels=$(sed -E 's/^\| F[0-9]+ ([^|]*)\|.*/\1/' <<<"$row" | grep -o -E '`[^`]*`' | tr -d '`' | paste -s -d/)
    grep -q -F -x -- "$key $labels" "$work/tsbox.key-tags" ||
        fail "tsbox(1) has no KEYS paragraph '$key $labels' for the README's row: $row"
done <"$work/readme-keys.txt"
for word in F1 F2 F4 F5 F6 F8 F9 F10 F11 F12 PrintScreen Ins Esc Tab Ctrl+C Ctrl+End \
    --grab-keyboard --whole-pixels XDG_PICTURES_DIR "EXIT STATUS" FILES; do
    grep -q -- "$word" "$work/tsbox.txt" || fail "tsbox(1) says nothing of $word"
done
for word in '!snap' '!page' '<Code' '<Shift+F1>' "EXIT STATUS" 130 70; do
    grep -q -- "$word" "$work/tsbox-script.txt" || fail "tsbox-script(1) says nothing of $word"
done

# --- The icons: PNGs of their sizes, still cut from the program's screen as it is today.
"$source/tools/make-icons.sh" "$build/tsbox-script" "$work/icons" ||
    fail "tools/make-icons.sh failed"
for n in $sizes; do
    icon="$root/usr/share/icons/hicolor/${n}x$n/apps/tsbox.png"
    pngtopnm "$icon" >"$work/installed.pnm" 2>/dev/null || fail "the ${n}x$n icon is not a PNG"
    size=$(pnmfile "$work/installed.pnm" | grep -o -E '[0-9]+ by [0-9]+' || true)
    [ "$size" = "$n by $n" ] || fail "the ${n}x$n icon is $size"
    pngtopnm "$work/icons/${n}x$n/apps/tsbox.png" >"$work/made.pnm" 2>/dev/null || true
    pngtopnm -alpha "$icon" >"$work/installed-alpha.pgm" 2>/dev/null || true
    pngtopnm -alpha "$work/icons/${n}x$n/apps/tsbox.png" >"$work/made-alpha.pgm" 2>/dev/null || true
    if ! cmp -s "$work/installed.pnm" "$work/made.pnm" || ! cmp -s "$work/installed-alpha.pgm" "$work/made-alpha.pgm"; then
        fail "the ${n}x$n icon is not what tools/make-icons.sh makes of today's screen (run it)"
    fi
    # A desktop icon's shape: a clear margin all round (the corners and the middle of each side
    # transparent) around an opaque tile.
    alpha=$(pnmtoplainpnm "$work/installed-alpha.pgm" 2>/dev/null | tail -n +4 | tr -s ' \n' '\n\n' | grep .)
    at() { sed -n "$(($2 * n + $1 + 1))p" <<<"$alpha"; }
    h=$((n / 2))
    for place in "0 0" "$((n - 1)) 0" "0 $((n - 1))" "$((n - 1)) $((n - 1))" "$h 0" "0 $h" "$((n - 1)) $h" "$h $((n - 1))"; do
        # shellcheck disable=SC2086
        [ "$(at $place)" = 0 ] || fail "the ${n}x$n icon has no clear margin at ($place)"
    done
    [ "$(at "$h" "$h")" = 255 ] || fail "the ${n}x$n icon's tile is not opaque in its middle"
done

[ "$failures" -eq 0 ] || exit 1
echo "installed files: all as expected (${#expected[@]} files)"
