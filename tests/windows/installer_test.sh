#!/usr/bin/env bash
# The zip and the installer, under wine: the zip holds the two programs (the very ones built),
# the README and the licence texts the tree has; the installer, run silently (/S), puts the
# programs under the user's profile, a Start-menu entry and an uninstall entry under the user's
# own key, and touches nothing else in the prefix; the installed programs start; the silent
# uninstaller leaves nothing behind. The wine prefix must be started (tools/windows-test.sh).
#
#   installer_test.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$1
source=$2
version=$(sed -n 's/^project(tsbox VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
zip_file="$build/tsbox-$version-windows-x64.zip"
setup="$build/tsbox-$version-setup.exe"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0
check() { # NAME COMMAND...
    local name=$1
    shift
    if "$@"; then passed=$((passed + 1)); else
        echo "FAILED: $name"
        failed=$((failed + 1))
    fi
}
winpath() { echo "Z:${1//\//\\}"; }

# --- The zip ---------------------------------------------------------------------------------
expected="tsbox-$version/ tsbox-$version/README.txt tsbox-$version/tsbox-script.exe"
expected+=" tsbox-$version/tsbox.exe"
[ -f "$source/LICENSE" ] && expected+=" tsbox-$version/LICENSE.txt"
[ -f "$source/LICENSE-font" ] && expected+=" tsbox-$version/LICENSE-font.txt"
listed=$(unzip -Z1 "$zip_file" | sort | tr '\n' ' ')
check "the zip holds $expected (it holds $listed)" \
    [ "$listed" = "$(echo "$expected" | tr ' ' '\n' | sort | tr '\n' ' ')" ]
unzip -q "$zip_file" -d "$work/unzipped"
for program in tsbox.exe tsbox-script.exe; do
    check "the zip's $program is the one built" cmp -s "$work/unzipped/tsbox-$version/$program" \
        "$build/$program"
done
check "the README has Windows line ends" grep -q $'\r$' "$work/unzipped/tsbox-$version/README.txt"

# --- Installing --------------------------------------------------------------------------------
user=$(id -un)
profile="$WINEPREFIX/drive_c/users/$user"
installed="$profile/AppData/Local/Programs/tsbox"
link="$profile/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/tsbox.lnk"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\tsbox'
touch "$work/before"
sleep 1 # file times in whole seconds on some file systems
wine "$setup" /S >"$work/setup.out" 2>&1 </dev/null
check "the installer ends with 0" [ $? -eq 0 ]
for f in tsbox.exe tsbox-script.exe README.txt uninstall.exe; do
    check "installed: $f" [ -f "$installed/$f" ]
done
check "installed: the programs are the ones built" cmp -s "$installed/tsbox.exe" "$build/tsbox.exe"
check "the Start-menu entry" [ -f "$link" ]
wine reg query "$key" /v UninstallString >"$work/reg.out" 2>&1 </dev/null
check "the uninstall entry under the user's key" grep -q 'uninstall.exe' "$work/reg.out"
wine reg query "$key" /v DisplayVersion >"$work/reg.out" 2>&1 </dev/null
check "the uninstall entry's version" grep -q "$version" "$work/reg.out"
# Nothing else in the prefix's drive is new or changed (wine's own registry files aside).
others=$(find "$WINEPREFIX/drive_c" -newer "$work/before" -type f ! -path "$installed/*" \
    ! -path "$link" ! -path '*/Temp/*' ! -path '*/temp/*' | head -5)
check "the installer touched nothing else: $others" [ -z "$others" ]

# The installed programs start.
out=$(wine "$installed/tsbox-script.exe" --version 2>&1 </dev/null)
check "the installed tsbox-script.exe tells its version ($out)" [ "$out" = "tsbox $version" ]
out=$(wine "$installed/tsbox.exe" --version 2>&1 </dev/null)
check "the installed tsbox.exe tells its version ($out)" [ "$out" = "tsbox $version" ]
printf '<F1>\n2<Enter>.4<Enter>30<Enter><Enter><Enter><Enter>\n!snap vented\n' >"$work/vented.keys"
wine "$installed/tsbox-script.exe" "$(winpath "$work/vented.keys")" "$(winpath "$work/out")" \
    >/dev/null 2>&1 </dev/null
check "the installed runner designs a vented box" grep -q 'Tune port to' "$work/out/vented.txt"

# --- Uninstalling ------------------------------------------------------------------------------
# The uninstaller runs from a copy of itself in the temporary folder, so it returns at once.
wine "$installed/uninstall.exe" /S >"$work/uninstall.out" 2>&1 </dev/null
for _ in $(seq 1 100); do
    [ -e "$installed" ] || break
    sleep 0.1
done
check "uninstalled: the programs' folder is gone" [ ! -e "$installed" ]
check "uninstalled: the Start-menu entry is gone" [ ! -e "$link" ]
wine reg query "$key" >"$work/reg.out" 2>&1 </dev/null
check "uninstalled: the uninstall entry is gone" [ $? -ne 0 ]

echo "zip and installer under wine: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
