#!/usr/bin/env bash
# The window's own commands, tried as a hostile user would, under a virtual X display:
#
#   window_safety_test.sh TSBOX_BIN TSBOX_SCRIPT_BIN
#
# - SIGINT, SIGTERM and SIGHUP end the window at once, as the signal does (status 128 + n), and
#   say nothing;
# - F12 under a file size limit below the picture's size: the window lives on, the title says
#   why, and nothing is left in the pictures folder;
# - a user-dirs.dirs that is a FIFO nobody writes to, or a link to /dev/zero, is passed over
#   (the picture goes to the home folder) without holding the window up;
# - the title as desktops show it (_NET_WM_NAME, UTF-8): a folder name with control bytes and
#   bytes that are no UTF-8 shown escaped, a message about a 5,000-character path shortened;
# - in full screen (beside a window manager), where no title is seen: F12's message drawn beside
#   the picture for a few seconds and then gone, never in the picture that F12 saves (it still
#   equals tsbox-script's snapshot).
# Exit 0 when all hold; otherwise says what did not. Set TSBOX_SAFETY_KEEP=DIR to keep what the
# runs left (screenshots, home folders) in DIR.
set -euo pipefail
# xprop shows the title's characters as they are only in a UTF-8 locale; the window's own
# locale is set for each case.
export LC_ALL=C.UTF-8

STEP_TIMEOUT=10

pid="" win=""
cleanup() { [ -z "$pid" ] || kill -KILL "$pid" 2>/dev/null || true; }

# shellcheck source=support/window_under_x.sh
source "$(dirname "${BASH_SOURCE[0]}")/support/window_under_x.sh"

# launch HOME [PREFIX...]: starts tsbox (after PREFIX, a command such as prlimit) with that home
# folder and waits for its window, focused.
launch() {
    local home=$1
    shift
    # A shell starts a background command with SIGINT ignored; the window keeps what it is
    # given ignored, so it is given the signals at their defaults, as from a terminal.
    HOME=$home XDG_CONFIG_HOME= SDL_AUDIODRIVER=dummy env --default-signal=INT,TERM,HUP "$@" \
        "$tsbox" >"$work/tsbox.out" 2>"$work/tsbox.err" &
    pid=$!
    await_window
    timeout "$STEP_TIMEOUT" xdotool windowfocus --sync "$win" || fail "could not focus the window"
}

# The window's title as desktops read it: the value of _NET_WM_NAME, which must be UTF-8.
title() {
    local line
    line=$(xprop -id "$win" _NET_WM_NAME) || return 1
    case $line in
    "_NET_WM_NAME(UTF8_STRING) = "*) ;;
    *) echo "not UTF-8: $line"; return 0 ;;
    esac
    # xprop quotes the value and puts a backslash before a quote or a backslash in it.
    line=${line#*= \"}
    line=${line%\"}
    printf '%s' "$line" | sed 's/\\\(["\\]\)/\1/g'
}

# title_becomes WHAT PATTERN: waits until the title matches the shell PATTERN.
title_becomes() {
    local what=$1 pattern=$2 waited=0 now=""
    while [ "$waited" -lt $((STEP_TIMEOUT * 20)) ]; do
        now=$(title || true)
        # shellcheck disable=SC2053
        [[ $now == $pattern ]] && return 0
        sleep 0.05
        waited=$((waited + 1))
    done
    fail "$what: the title is \"$now\""
}

# ends_with STATUS WHAT: tsbox must have ended (or end within a second) with STATUS.
ends_with() {
    local want=$1 what=$2
    await_end 1 "$what"
    [ "$end_status" -eq "$want" ] || fail "tsbox ended with status $end_status after $what, expected $want"
}

# What a folder holds that F12 may have left: pictures and temporary files.
left_in() { find "$1" -maxdepth 1 \( -name 'tsbox-*' -o -name '.tsbox-*' \) -printf '%f '; }

inside() {
    tsbox=$1 work=$2
    trap cleanup EXIT

    # --- The signals end it at once, as the signal does, and say nothing.
    local signal number
    for signal in INT TERM HUP; do
        mkdir -p "$work/home-$signal"
        launch "$work/home-$signal"
        number=$(kill -l "$signal")
        kill -s "$signal" "$pid"
        ends_with $((128 + number)) "SIG$signal"
        [ ! -s "$work/tsbox.err" ] || fail "tsbox said something at SIG$signal"
    done

    # --- F12 under a file size limit below the picture's size.
    local home="$work/home-limited"
    mkdir -p "$home"
    launch "$home" prlimit --fsize=3000
    xdotool key F12
    title_becomes "F12 beyond the file size limit" "tsbox: screen not saved: *: File too large"
    kill -0 "$pid" 2>/dev/null || fail "F12 beyond the file size limit ended the window"
    [ -z "$(left_in "$home")" ] || fail "F12 beyond the file size limit left $(left_in "$home")"
    xdotool key F12
    title_becomes "F12 again" "tsbox: screen not saved: *: File too large"
    [ -z "$(left_in "$home")" ] || fail "a second F12 beyond the limit left $(left_in "$home")"
    xdotool key F10
    ends_with 0 "F10 after the failed pictures"

    # --- A user-dirs.dirs that is no plain file: as if there were none.
    local kind
    for kind in fifo zero; do
        home="$work/home-$kind"
        mkdir -p "$home/.config"
        if [ "$kind" = fifo ]; then
            mkfifo "$home/.config/user-dirs.dirs"
        else
            ln -s /dev/zero "$home/.config/user-dirs.dirs"
        fi
        launch "$home"
        xdotool key F12
        title_becomes "F12 with user-dirs.dirs a $kind" "tsbox: saved ~/tsbox-*.png"
        [ -n "$(left_in "$home")" ] || fail "F12 with user-dirs.dirs a $kind saved nothing in the home folder"
        xdotool key F10
        ends_with 0 "F10 with user-dirs.dirs a $kind"
    done

    # --- The title: escaped, valid UTF-8, shortened.
    home="$work/home-title"
    mkdir -p "$home/.config"
    local odd=$'esc\e[31mX\tY\a\xff'
    printf 'XDG_PICTURES_DIR="$HOME/%s"\n' "$odd" >"$home/.config/user-dirs.dirs"
    launch "$home"
    xdotool key F12
    title_becomes "F12 into a folder with control bytes in its name" \
        'tsbox: saved ~/esc\\x1b\[31mX\\x09Y\\x07\\xff/tsbox-*.png'
    [ -n "$(left_in "$home/$odd")" ] || fail "F12 saved nothing in the folder with the odd name"
    xdotool key F10
    ends_with 0 "F10 after the odd folder"

    home="$work/home-long"
    mkdir -p "$home/.config"
    printf 'XDG_PICTURES_DIR="$HOME/%s"\n' "$(printf 'p%.0s' {1..5000})" >"$home/.config/user-dirs.dirs"
    launch "$home"
    xdotool key F12
    title_becomes "F12 into a folder that cannot be made" \
        "tsbox: screen not saved: cannot make the folder /*…*pppp: File name too long"
    local shown
    shown=$(title)
    [ "${#shown}" -le 107 ] || fail "the title is ${#shown} characters long: \"$shown\""
    xdotool key F10
    ends_with 0 "F10 after the long path"

    # --- Outside a UTF-8 locale the title keeps to ASCII (else no title is set at all).
    launch "$home" env LC_ALL=C
    xdotool key F12
    title_becomes "F12 into a folder that cannot be made, in the C locale" \
        "tsbox: screen not saved: cannot make the folder /*...*pppp: File name too long"
    xdotool key F10
    ends_with 0 "F10 in the C locale"

    echo "window safety under Xvfb: signals, file size limit, user-dirs.dirs, title: all hold"
}

# The whole screen as a PPM image.
grab() { xwd -root -silent | xwdtopnm 2>/dev/null >"$1"; }
# How many pixels differ between two images of the same size.
differing() { pamarith -difference "$1" "$2" | pamsumm -sum -brief; }

inside_full_screen() {
    tsbox=$1 work=$2
    trap cleanup EXIT
    openbox --config-file /dev/null >"$work/openbox.log" 2>&1 &
    local wm=$!
    local waited=0
    until xprop -root _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1; do
        [ "$waited" -lt $((STEP_TIMEOUT * 20)) ] || fail "openbox did not take over the display"
        sleep 0.05
        waited=$((waited + 1))
    done
    local home="$work/home-full"
    mkdir -p "$home"
    launch "$home"
    xdotool key F11
    waited=0
    until xwininfo -id "$win" | grep -q -E 'Width: 1920$'; do
        [ "$waited" -lt $((STEP_TIMEOUT * 20)) ] || fail "F11 did not make the window full screen"
        sleep 0.05
        waited=$((waited + 1))
    done
    sleep 1 # drawn at its new size
    grab "$work/before.ppm"
    xdotool key F12
    title_becomes "F12 in full screen" "tsbox: saved ~/tsbox-*.png"
    sleep 0.5
    grab "$work/notice.ppm"
    [ "$(differing "$work/before.ppm" "$work/notice.ppm")" != 0 ] ||
        fail "F12 in full screen showed no notice on the screen"
    # A picture taken while the notice is shown is the screen alone.
    xdotool key F12
    waited=0
    until [ "$(find "$home" -maxdepth 1 -name 'tsbox-*.png' | wc -l)" -eq 2 ]; do
        [ "$waited" -lt $((STEP_TIMEOUT * 20)) ] || fail "a second F12 in full screen saved no second picture"
        sleep 0.05
        waited=$((waited + 1))
    done
    local picture
    for picture in "$home"/tsbox-*.png; do
        pngtopnm "$picture" | ppmtopgm | pgmtopbm -threshold -value 0.25 >"$work/saved.pbm"
        cmp -s "$work/saved.pbm" "$work/ref/start.pbm" ||
            fail "$(basename "$picture"), saved in full screen, is not the runner's snapshot"
    done
    # Gone again after a few seconds (the second F12 showed it anew).
    sleep 7
    grab "$work/after.ppm"
    [ "$(differing "$work/before.ppm" "$work/after.ppm")" = 0 ] ||
        fail "the notice is still on the screen (or the screen changed) 7 s after F12"
    xdotool key F10
    ends_with 0 "F10 in full screen"
    kill "$wm" 2>/dev/null || true
    echo "window safety under Xvfb: the full-screen notice beside the picture, never in it"
}

outside() {
    local tsbox script
    tsbox=$(realpath "$1")
    script=$(realpath "$2")
    [ -x "$tsbox" ] || { echo "FAIL: $1 is not an executable"; exit 1; }
    [ -x "$script" ] || { echo "FAIL: $2 is not an executable"; exit 1; }
    local tool
    for tool in xvfb-run Xvfb xauth xdotool xprop xwininfo xwd xwdtopnm pngtopnm pamarith \
        pamsumm openbox prlimit timeout; do
        command -v "$tool" >/dev/null || {
            echo "FAIL: $tool is not installed (see tools/packages/test.txt)"
            exit 1
        }
    done
    local work status=0
    work=$(mktemp -d "${TMPDIR:-/tmp}/tsbox-safety.XXXXXX")
    local keep=${TSBOX_SAFETY_KEEP:-}
    # shellcheck disable=SC2064
    trap "[ -z '$keep' ] || cp -r '$work' '$keep'; rm -rf '$work'" EXIT
    mkdir -p "$work/ref"
    printf '!snap start\n' >"$work/ref/keys"
    "$script" "$work/ref/keys" "$work/ref" >/dev/null 2>&1 || { echo "FAIL: tsbox-script failed"; exit 1; }
    pngtopnm "$work/ref/start.png" | pgmtopbm -threshold -value 0.25 >"$work/ref/start.pbm"
    timeout -k 5 120 xvfb-run -a -s "-screen 0 1600x1200x24 -nolisten tcp -noreset" \
        bash "$0" --inside "$tsbox" "$work" || status=$?
    [ "$status" -ne 124 ] || echo "FAIL: the run under Xvfb took longer than 120s"
    if [ "$status" -eq 0 ]; then
        timeout -k 5 120 xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp -noreset" \
            bash "$0" --inside-full-screen "$tsbox" "$work" || status=$?
        [ "$status" -ne 124 ] || echo "FAIL: the full-screen run took longer than 120s"
    fi
    exit "$status"
}

if [ "${1-}" = "--inside" ]; then
    shift
    inside "$@"
elif [ "${1-}" = "--inside-full-screen" ]; then
    shift
    inside_full_screen "$@"
elif [ $# -eq 2 ]; then
    outside "$@"
else
    echo "usage: $0 TSBOX_BIN TSBOX_SCRIPT_BIN" >&2
    exit 2
fi
