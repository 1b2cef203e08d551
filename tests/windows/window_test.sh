#!/usr/bin/env bash
# tsbox.exe under wine on a virtual X display, typed at with real X key events (xdotool):
#
# - every committed key script of tests/web/scripts is typed one line at a time at a fresh
#   window; at each `!snap` the window's picture, cut from a dump of the whole display and
#   sampled at every screen pixel's centre, must equal the snapshot that the native tsbox-script
#   writes for the same script (the keypad script is typed on the keypad, Num Lock on);
# - F11 fills the display with the picture fitted to it, and F11 again gives the window back;
# - F12 saves the picture into the Pictures folder of the wine prefix, amber on black, its lit
#   pixels those of the snapshot; a second F12 a second file;
# - F10 and Alt+F4 end the run with 0, Ctrl+C in an entry line with 130;
# - the program takes no processor time while it waits for a key.
#
#   window_test.sh TSBOX_EXE TSBOX_SCRIPT   (the native runner; the wine prefix started)
#
# Prints what differs and "N passed, N failed"; exit 1 when anything failed. TSBOX_WINDOW_KEEP=DIR
# keeps the screenshots and samples of failures in DIR.
set -uo pipefail
exe=$1
runner=$2
here=$(cd "$(dirname "$0")" && pwd)
scripts="$here/../web/scripts"
sample="$here/screen_sample.pl"
readonly SCREEN_W=1600 SCREEN_H=1200
readonly STEP_TIMEOUT=10 # seconds, for every single wait

work=$(mktemp -d)
keep=${TSBOX_WINDOW_KEEP:-}
xvfb_pid=
app_pid=
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

passed=0
failed=0
pass() { passed=$((passed + 1)); }
fail() {
    echo "FAILED: $*"
    failed=$((failed + 1))
}

# The display: the one the wine prefix's desktop was started on (TSBOX_TEST_DISPLAY, a
# ${SCREEN_W} x $SCREEN_H virtual display), else one of its own number.
if [ -n "${TSBOX_TEST_DISPLAY:-}" ]; then
    export DISPLAY=$TSBOX_TEST_DISPLAY
else
    # A display of a free number (a stale socket of a display long gone counts as taken).
    for n in $(seq 20 99); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        Xvfb ":$n" -screen 0 "${SCREEN_W}x${SCREEN_H}x24" -nolisten tcp >>"$work/xvfb.log" 2>&1 &
        xvfb_pid=$!
        for _ in $(seq 50); do
            [ -e "/tmp/.X11-unix/X$n" ] || ! kill -0 "$xvfb_pid" 2>/dev/null && break
            sleep 0.1
        done
        if kill -0 "$xvfb_pid" 2>/dev/null && [ -e "/tmp/.X11-unix/X$n" ]; then
            export DISPLAY=":$n"
            break
        fi
        kill "$xvfb_pid" 2>/dev/null
        xvfb_pid=
    done
    [ -n "$xvfb_pid" ] || {
        echo "no X display" >&2
        exit 1
    }
fi

# --- The program ---------------------------------------------------------------------------
window=
start_program() { # [OPTIONS...]
    # A window of an earlier run may linger a moment after its program has ended: the new run's
    # is one that was not there before.
    local old
    old=$(xdotool search --name '^tsbox' 2>/dev/null | tr '\n' ' ')
    wine "$exe" "$@" >"$work/program.out" 2>&1 </dev/null &
    app_pid=$!
    window=
    local t=0
    # (The first program on a new prefix's desktop takes longer.)
    while [ -z "$window" ] && [ $t -lt $((STEP_TIMEOUT * 30)) ]; do
        sleep 0.1
        t=$((t + 1))
        window=$(xdotool search --onlyvisible --name '^tsbox' 2>/dev/null |
            grep -vxF -f <(echo "$old" | tr ' ' '\n' | grep .) | head -1)
    done
    [ -n "$window" ] || return 1
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || xdotool windowfocus "$window"
    settle
}
# The status the program ended with, waiting for it, into $status.
program_status() {
    local t=0
    while kill -0 "$app_pid" 2>/dev/null && [ $t -lt $((STEP_TIMEOUT * 10)) ]; do
        sleep 0.1
        t=$((t + 1))
    done
    if kill -0 "$app_pid" 2>/dev/null; then
        kill "$app_pid"
        wait "$app_pid" 2>/dev/null
        app_pid=
        status="still running"
        return
    fi
    wait "$app_pid"
    status=$?
    app_pid=
}
settle() { sleep 0.3; }

geometry() { # the window's inside: X Y W H
    xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
        /^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print x, y, w, h}'
}
# The window's picture now, sampled, into FILE.
window_picture() {
    xwd -root -silent >"$work/screen.xwd" || return 1
    # shellcheck disable=SC2046
    perl "$sample" window "$work/screen.xwd" $(geometry) >"$1" 2>"$work/sample.err"
}
# Waits until the window shows what the sampled file EXPECTED holds; false after the timeout.
shows() { # EXPECTED LABEL
    local t=0
    while [ $t -lt $((STEP_TIMEOUT * 4)) ]; do
        window_picture "$work/shown" && cmp -s "$work/shown" "$1" && return 0
        sleep 0.25
        t=$((t + 1))
    done
    local differing
    differing=$(paste -d '\n' "$work/shown" "$1" 2>/dev/null | paste - - |
        awk '$1 != $2 {n++} END {print n + 0}')
    echo "  $2: $differing of 348 rows differ $(cat "$work/sample.err" 2>/dev/null)"
    if [ -n "$keep" ]; then
        mkdir -p "$keep"
        cp "$work/screen.xwd" "$keep/$2.xwd"
        cp "$work/shown" "$keep/$2.shown"
        cp "$1" "$keep/$2.expected"
    fi
    return 1
}

# One line of a key script as X key events, in one burst as the runner delivers a line's keys:
# characters typed, named keys pressed.
type_line() { # LINE KEYPAD
    local line=$1 keypad=$2
    local -a command=()
    while [ -n "$line" ]; do
        if [[ "$line" =~ ^\<([^\>]+)\>(.*)$ ]]; then
            local name=${BASH_REMATCH[1]}
            line=${BASH_REMATCH[2]}
            local key
            case "$name" in
            Enter) key=Return ;;
            Esc) key=Escape ;;
            BS) key=BackSpace ;;
            Del) key=Delete ;;
            Ins) key=Insert ;;
            lt) key=less ;;
            Space) key=space ;;
            Ctrl+C) key=ctrl+c ;;
            Ctrl+*) key="ctrl+${name#Ctrl+}" ;;
            Shift+*) key="shift+${name#Shift+}" ;;
            Alt+*) key="alt+${name#Alt+}" ;;
            *) key=$name ;;
            esac
            command+=(key --delay 0 "$key")
        else
            local c=${line:0:1}
            line=${line:1}
            if [ "$keypad" = yes ] && [[ "$c" =~ [0-9.] ]]; then
                if [ "$c" = . ]; then command+=(key --delay 0 KP_Decimal); else
                    command+=(key --delay 0 "KP_$c")
                fi
            else
                local sym=$c
                case "$c" in
                .) sym=period ;;
                ,) sym=comma ;;
                -) sym=minus ;;
                +) sym=plus ;;
                ' ') sym=space ;;
                ';') sym=semicolon ;;
                :) sym=colon ;;
                /) sym=slash ;;
                '*') sym=asterisk ;;
                =) sym=equal ;;
                esac
                command+=(key --delay 0 "$sym")
            fi
        fi
    done
    [ ${#command[@]} -eq 0 ] || xdotool "${command[@]}"
}

numlock() { # on|off
    local state
    state=$(xset q 2>/dev/null | awk '/Num Lock:/ {print $8}')
    [ "$state" = "$1" ] || xdotool key Num_Lock
}

# --- Every committed key script, line by line ----------------------------------------------
# One script at a fresh window: ok is "yes" when every snapshot was shown, status the run's end.
type_script() { # SCRIPT SNAPS KEYPAD
    local script=$1 snaps=$2 keypad=$3 line snap t
    ok=yes
    status="no window"
    start_program || {
        ok=no
        return
    }
    [ "$keypad" = yes ] && numlock on
    while IFS= read -r line || [ -n "$line" ]; do
        case "$line" in
        '' | '#'*) continue ;;
        '!snap '*)
            snap=${line#!snap }
            # The runner has no snapshot where the run had ended before it: neither has the window.
            if [ ! -e "$snaps/$snap.png" ]; then
                t=0
                while kill -0 "$app_pid" 2>/dev/null && [ $t -lt $((STEP_TIMEOUT * 10)) ]; do
                    sleep 0.1
                    t=$((t + 1))
                done
                if kill -0 "$app_pid" 2>/dev/null; then
                    echo "  $name-$snap: the run goes on where the runner's had ended"
                    ok=no
                fi
                break
            fi
            pngtopnm "$snaps/$snap.png" >"$work/snap.pnm" 2>/dev/null &&
                perl "$sample" pnm "$work/snap.pnm" >"$work/expected"
            if ! shows "$work/expected" "$name-$snap"; then
                ok=no
                break
            fi
            ;;
        '!page '*) ;; # a page that is not shown has no picture in the window
        *) type_line "$line" "$keypad" ;;
        esac
    done <"$script"
    [ "$keypad" = yes ] && numlock off
    # What still runs is ended by F10, after the entry line it may be in.
    if kill -0 "$app_pid" 2>/dev/null; then
        xdotool key F10
        sleep 0.2
        kill -0 "$app_pid" 2>/dev/null && xdotool key Return
    fi
    program_status
}

for script in "$scripts"/${TSBOX_WINDOW_SCRIPTS:-*}.keys; do
    name=$(basename "$script" .keys)
    snaps="$work/snaps-$name"
    "$runner" "$script" "$snaps" >/dev/null 2>&1
    keypad=no
    grep -q '^# web: keypad' "$script" && keypad=yes
    expected=0
    grep -q '<Ctrl+C>' "$script" && expected=130
    type_script "$script" "$snaps" "$keypad"
    if [ $ok != yes ] || [ "$status" != "$expected" ]; then
        # X events typed on a busy machine may reach the window spread over several of its waits
        # where the runner delivers a line at one: once more, and said so.
        echo "  $name: typed once more"
        type_script "$script" "$snaps" "$keypad"
    fi
    if [ $ok = yes ]; then pass; else fail "$name: the window differs from the runner's snapshot"; fi
    if [ "$status" = "$expected" ]; then pass; else fail "$name: ended with $status, not $expected"; fi
done

# --- F11, F12, the ends of a run and the program at rest -------------------------------------
startup="$work/snaps-startup"
[ -e "$startup/startup.png" ] || "$runner" "$scripts/startup.keys" "$startup" >/dev/null 2>&1
pngtopnm "$startup/startup.png" >"$work/startup.pnm" && perl "$sample" pnm "$work/startup.pnm" \
    >"$work/startup"
start_program || fail "no window for the window's own keys"

read -r _ _ w h < <(geometry)
if [ "$w" -le $((2 * 720)) ] && [ "$h" -le $((3 * 348)) ] && [ "$w" -ge 720 ]; then pass; else
    fail "the first window is ${w}x$h, not within 720 x 348 ... 1440 x 1044"
fi

# At rest: no processor time over five seconds of waiting at "Ready" (the program's process is
# the one wine was started as; all its threads count).
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
sleep 1
before=$(ticks "$app_pid")
sleep 5
after=$(ticks "$app_pid")
if [ $((after - before)) -le 1 ]; then pass; else
    fail "at rest the program took $((after - before)) clock ticks in 5 s"
fi
echo "window under wine: $((after - before)) clock ticks of CPU in 5 s at rest"

xdotool key F11
settle
read -r _ _ w h < <(geometry)
if [ "$w" = $SCREEN_W ] && [ "$h" = $SCREEN_H ] && shows "$work/startup" full-screen; then pass; else
    fail "F11: ${w}x$h, not the whole ${SCREEN_W}x$SCREEN_H display showing the start-up screen"
fi
xdotool key F11
settle
read -r _ _ w2 h2 < <(geometry)
if [ "$w2" -lt $SCREEN_W ] && shows "$work/startup" window-again; then pass; else
    fail "F11 again: ${w2}x$h2, not the window showing the start-up screen"
fi

# F12 into the prefix's Pictures folder (wine may link it to the user's own).
pictures="$WINEPREFIX/drive_c/users/$(id -un)/Pictures"
mkdir -p "$pictures" 2>/dev/null
before=$(find -L "$pictures" -maxdepth 1 -name 'tsbox-*.png' | sort)
xdotool key F12
sleep 1
xdotool key F12
sleep 1
made=$(comm -13 <(echo "$before") <(find -L "$pictures" -maxdepth 1 -name 'tsbox-*.png' | sort))
count=$(echo "$made" | grep -c . || true)
if [ "$count" -eq 2 ]; then pass; else fail "F12 twice made $count pictures: $made"; fi
for picture in $made; do
    pngtopnm "$picture" >"$work/picture.pnm" 2>/dev/null
    colours=$(perl "$sample" colours "$work/picture.pnm" | tr '\n' ' ')
    perl "$sample" pnm "$work/picture.pnm" >"$work/picture"
    if cmp -s "$work/picture" "$work/startup" && [ "$colours" = "000000 ffb000 " ]; then pass; else
        fail "F12: $(basename "$picture") is not the screen in amber on black (colours $colours)"
    fi
    rm -f "$picture"
done
if [ -z "$(find -L "$pictures" -maxdepth 1 -name '.tsbox-*')" ]; then pass; else
    fail "F12 left a temporary file"
fi

# Alt+F4 closes the window: status 0.
xdotool key alt+F4
program_status
if [ "$status" = 0 ]; then pass; else fail "Alt+F4: ended with $status, not 0"; fi

# Ctrl+C in an entry line: status 130.
start_program
xdotool key F1
settle
xdotool type 12
xdotool key ctrl+c
program_status
if [ "$status" = 130 ]; then pass; else fail "Ctrl+C in an entry line: ended with $status, not 130"; fi

echo "window under wine: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
