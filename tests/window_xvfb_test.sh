#!/usr/bin/env bash
# The real window under a virtual X display, typed at with real X key events.
#
#   window_xvfb_test.sh TSBOX_BIN TSBOX_SCRIPT_BIN
#
# Runs tsbox in Xvfb, types function keys and ordinary keys at it through XTEST (xdotool), takes
# screenshots of the window and reduces each to the 720 x 348 screen at the window's scale
# factors, checking on the way that every screen pixel is a solid block (whole-number,
# nearest-neighbour scaling) and that all around the picture is black. Each screen is compared
# with what tsbox-script writes for the same keys: the unit switch by F8 with and without Shift,
# Ctrl or Alt (F3 with them does nothing), a whole vented design typed ahead of its prompts,
# and an entry line part-typed, in insert mode, and after a refused key (whose beep is caught
# from SDL's file-writing sound driver). Also: the first window is 2 x 3 on a large desktop, a
# resized window is refitted and centred, the program takes no measurable CPU while it waits,
# F10 ends it with status 0, window gone, and closing the window while an entry line waits
# ends it at once, with status 0.
#
# Exit 0 when everything matches; otherwise says what differs. Set TSBOX_XVFB_KEEP=DIR to keep
# the screenshots, the reference snapshots and the recorded sound in DIR.
set -euo pipefail

readonly SCREEN_W=1600 SCREEN_H=1200
readonly STEP_TIMEOUT=10 # seconds, for every single wait

# --- Screen images -------------------------------------------------------------------------
# Both kinds of image are turned into the same plain form: 348 lines of 720 characters, 1 for a
# lit pixel, 0 for a dark one. The screenshot is decoded here from the XWD dump itself: SDL's
# OpenGL windows often get a DirectColor visual, whose dumps xwdtopnm decodes with the wrong
# byte order (black comes out blue).
read -r -d '' SCREEN_TOOL <<'PERL' || true
use strict;
use warnings;
my ($mode, @args) = @ARGV;
my ($PW, $PH) = (720, 348);

sub slurp {
    my ($name) = @_;
    open(my $f, '<:raw', $name) or die "cannot read $name: $!\n";
    local $/;
    my $data = <$f>;
    return $data;
}

# A channel counts as lit above a quarter of its range.
sub lit_row {
    my ($pixels, $masks) = @_;
    my ($m0, $m1, $m2) = map { $_->[0] } @$masks;
    my ($c0, $c1, $c2) = map { my ($m, $s) = @$_; (int(($m >> $s) / 4)) << $s } @$masks;
    return join '', map { (($_ & $m0) > $c0 || ($_ & $m1) > $c1 || ($_ & $m2) > $c2) ? 1 : 0 } @$pixels;
}

if ($mode eq 'xwd') {
    # xwd FILE SX SY OUT: prints "WIDTH HEIGHT"; fails when the picture is not made of whole
    # blocks of SX x SY or anything around it is lit.
    my ($file, $sx, $sy, $out) = @args;
    my $data = slurp($file);
    my @h = unpack('N25', $data);
    my ($hsize, $w, $hgt, $order, $bpp, $bpl, $ncolors) = @h[0, 4, 5, 7, 11, 12, 19];
    my @masks = map { my $m = $_; my $s = 0; $s++ while $m && !(($m >> $s) & 1); [$m, $s] } @h[14, 15, 16];
    die "unexpected screenshot: $bpp bits a pixel\n" unless $bpp == 32;
    my $start = $hsize + 12 * $ncolors;
    my @rows;
    for my $y (0 .. $hgt - 1) {
        my @p = unpack($order ? 'N*' : 'V*', substr($data, $start + $y * $bpl, 4 * $w));
        push @rows, lit_row(\@p, \@masks);
    }
    my ($ox, $oy) = (int(($w - $PW * $sx) / 2), int(($hgt - $PH * $sy) / 2));
    die "window ${w}x$hgt is too small for factors $sx x $sy\n" if $ox < 0 || $oy < 0;
    my ($mixed, $border) = (0, 0);
    my @screen;
    for my $y (0 .. $hgt - 1) {
        my $row = $rows[$y];
        my $dy = $y - $oy;
        if ($dy < 0 || $dy >= $PH * $sy) {
            $border += ($row =~ tr/1//);
            next;
        }
        $border += (substr($row, 0, $ox) =~ tr/1//);
        $border += (substr($row, $ox + $PW * $sx) =~ tr/1//);
        my $inside = substr($row, $ox, $PW * $sx);
        if ($dy % $sy == 0) {
            my $s = join '', map { substr($inside, $_ * $sx, 1) } 0 .. $PW - 1;
            push @screen, $s;
        }
        my $expanded = join '', map { $_ x $sx } split //, $screen[-1];
        $mixed++ if $inside ne $expanded;
    }
    open(my $o, '>', $out) or die "cannot write $out: $!\n";
    print $o "$_\n" for @screen;
    close $o;
    print "$w $hgt\n";
    die "$mixed window rows are not made of solid ${sx}x$sy blocks (blurred or misplaced picture)\n"
        if $mixed;
    die "$border lit pixels outside the centred picture\n" if $border;
} elsif ($mode eq 'pnm') {
    # pnm FILE OUT: a 720 x 348 PGM or PPM (as pngtopnm writes the runner's snapshots).
    my ($file, $out) = @args;
    my $data = slurp($file);
    $data =~ s/\A(P[56])\s+(?:#[^\n]*\n\s*)*(\d+)\s+(\d+)\s+(\d+)\s//
        or die "$file: not a binary PGM or PPM\n";
    my ($magic, $w, $hgt, $max) = ($1, $2, $3, $4);
    die "$file: ${w}x$hgt, not ${PW}x$PH\n" unless $w == $PW && $hgt == $PH;
    die "$file: more than 8 bits a sample\n" if $max > 255;
    my $n = $magic eq 'P6' ? 3 : 1;
    open(my $o, '>', $out) or die "cannot write $out: $!\n";
    for my $y (0 .. $hgt - 1) {
        my @v = unpack('C*', substr($data, $y * $w * $n, $w * $n));
        my $row = '';
        for (my $x = 0; $x < $w * $n; $x += $n) {
            my $m = $v[$x];
            for my $i (1 .. $n - 1) { $m = $v[$x + $i] if $v[$x + $i] > $m; }
            $row .= $m > $max / 4 ? '1' : '0';
        }
        print $o "$row\n";
    }
    close $o;
} elsif ($mode eq 'diff') {
    # diff A B: how two plain screens differ.
    my @a = split /\n/, slurp($args[0]);
    my @b = split /\n/, slurp($args[1]);
    my ($n, $x0, $x1, $y0, $y1) = (0, 1e9, -1, 1e9, -1);
    for my $y (0 .. $PH - 1) {
        my ($ra, $rb) = ($a[$y] // '', $b[$y] // '');
        next if $ra eq $rb;
        for my $x (0 .. $PW - 1) {
            next if substr($ra, $x, 1) eq substr($rb, $x, 1);
            $n++;
            $x0 = $x if $x < $x0;
            $x1 = $x if $x > $x1;
            $y0 = $y if $y < $y0;
            $y1 = $y if $y > $y1;
        }
    }
    printf "%d pixels differ, x %d..%d, y %d..%d (text rows %d..%d)\n", $n, $x0, $x1, $y0, $y1,
        int($y0 / 14) + 1, int($y1 / 14) + 1;
} elsif ($mode eq 'loud') {
    # loud FILE: how many samples of a raw 16-bit little-endian sound file are loud (the beep
    # is a quarter of full scale; silence is 0).
    my @s = unpack('s<*', slurp($args[0]));
    print scalar(grep { abs($_) > 2000 } @s), "\n";
} else {
    die "unknown mode $mode\n";
}
PERL

screen_tool() { perl -e "$SCREEN_TOOL" -- "$@"; }

# --- Inside the virtual display ------------------------------------------------------------
inside() {
    local tsbox=$1 work=$2 close_window=$3
    local ref="$work/ref" shots="$work/shots" sound="$work/sound.raw"
    mkdir -p "$shots"
    unset SDL_VIDEODRIVER WAYLAND_DISPLAY SDL_VIDEO_X11_VISUALID
    local pid="" win="" last_size="" shot_count=0

    fail() {
        echo "FAIL: $*"
        if [ -s "$work/tsbox.err" ]; then
            echo "tsbox wrote to stderr:"
            sed 's/^/    /' "$work/tsbox.err"
        fi
        exit 1
    }

    # launch AUDIODRIVER: starts tsbox with that sound driver and waits for its window, focused;
    # leaves the process in pid and the window in win.
    launch() {
        SDL_AUDIODRIVER=$1 SDL_DISKAUDIOFILE=$sound "$tsbox" >"$work/tsbox.out" 2>"$work/tsbox.err" &
        pid=$!
        # shellcheck disable=SC2064
        trap "kill $pid 2>/dev/null || true" EXIT
        win=$(timeout "$STEP_TIMEOUT" xdotool search --sync --onlyvisible --name '^tsbox$' | head -n 1) ||
            fail "no window named tsbox appeared within ${STEP_TIMEOUT}s"
        [ -n "$win" ] || fail "no window named tsbox appeared"
        timeout "$STEP_TIMEOUT" xdotool windowfocus --sync "$win" || fail "could not focus the window"
    }

    # ended SECONDS WHAT: tsbox must end within SECONDS of WHAT, with status 0, window gone.
    ended() {
        local limit=$1 what=$2 waited=0
        while kill -0 "$pid" 2>/dev/null && [ "$waited" -lt $((limit * 20)) ]; do
            sleep 0.05
            waited=$((waited + 1))
        done
        kill -0 "$pid" 2>/dev/null && fail "tsbox still runs ${limit}s after $what"
        trap - EXIT
        local status=0
        wait "$pid" || status=$?
        [ "$status" -eq 0 ] || fail "tsbox exited with status $status after $what, expected 0"
        if xdotool search --name '^tsbox$' >/dev/null 2>&1; then fail "the window is still there after $what"; fi
        if [ -s "$work/tsbox.err" ]; then
            echo "note: tsbox wrote to stderr after $what:"
            sed 's/^/    /' "$work/tsbox.err"
        fi
    }

    # screen NAME SX SY: waits until the window shows the reference snapshot NAME at scale
    # factors SX x SY; leaves the window's size in last_size.
    screen() {
        local name=$1 sx=$2 sy=$3
        local want="$ref/$name.screen" got="$shots/$name.screen"
        local deadline=$((SECONDS + STEP_TIMEOUT)) problem=""
        while :; do
            shot_count=$((shot_count + 1))
            if xwd -id "$win" -silent >"$shots/$name.xwd" 2>"$shots/xwd.err" &&
                last_size=$(screen_tool xwd "$shots/$name.xwd" "$sx" "$sy" "$got" 2>"$shots/tool.err"); then
                cmp -s "$want" "$got" && return 0
                problem="the window does not show \"$name\": $(screen_tool diff "$want" "$got")"
            else
                problem="screenshot for \"$name\": $(cat "$shots/xwd.err" "$shots/tool.err")"
            fi
            if [ -n "$last_size" ]; then
                problem="$problem (window ${last_size/ /x}, expected factors $sx x $sy)"
            fi
            kill -0 "$pid" 2>/dev/null || fail "tsbox ended while waiting for \"$name\""
            [ "$SECONDS" -lt "$deadline" ] || break
            sleep 0.1
        done
        echo "expected text grid of \"$name\":"
        sed 's/^/    |/' "$ref/$name.txt"
        fail "$problem"
    }
    key() { xdotool key --delay 40 "$@"; }
    # Loud samples the sound driver has written so far.
    loud() { screen_tool loud "$sound"; }

    # --- The first run: global keys, a vented design, resizing, F10.
    launch dummy
    screen start 2 3
    [ "$last_size" = "1440 1044" ] ||
        fail "first window is $last_size on a ${SCREEN_W}x$SCREEN_H desktop; expected 1440 1044 (2 x 3)"

    # Waiting for a key costs nothing.
    local tick before after
    tick=$(getconf CLK_TCK)
    before=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    sleep 1
    after=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    [ $((after - before)) -le $((tick / 20)) ] ||
        fail "tsbox used $((after - before)) of $tick clock ticks in one second of waiting"

    # Two presses of the same key must be told apart: wait for each one's screen.
    key F8
    screen f8a 2 3
    key F8
    screen f8b 2 3
    # CLEAR on an empty graph shows nothing new; the next key shows it was taken in, in order.
    key F9
    screen f9 2 3
    # F8 with Shift, Ctrl or Alt is F8 too (all are one key to the program: wait for each).
    key shift+F8
    screen shift_f8 2 3
    key ctrl+F8
    screen ctrl_f8 2 3
    key alt+F8
    screen alt_f8 2 3
    # F3 has no command, with or without them; F8 after them shows they were taken in, and did
    # not leave characters for the entry lines below.
    key shift+F3 ctrl+F3 alt+F3 F8
    screen f3 2 3
    # A vented design, its answers typed ahead of the prompts: the curve, "Done" and "Ready".
    key F1 2 Return period 4 Return 3 0 Return Return Return Return
    screen vented 2 3
    # Ordinary keys at "Ready" go to the type-ahead and show nothing; the next F8 proves they
    # were taken in without harm.
    key 1 2 BackSpace 3 Left Return KP_Enter Tab
    key F8
    screen keys 2 3

    # A resized window gets the largest whole-number factors that keep the look, centred.
    timeout "$STEP_TIMEOUT" xdotool windowsize --sync "$win" 1000 800 || fail "could not resize the window"
    screen keys 1 2
    [ "$last_size" = "1000 800" ] || fail "window is $last_size after resizing to 1000 800"
    # A screenshot holds only what is on the screen: the whole desktop's size from its corner.
    timeout "$STEP_TIMEOUT" xdotool windowmove --sync "$win" 0 0 || fail "could not move the window"
    timeout "$STEP_TIMEOUT" xdotool windowsize --sync "$win" "$SCREEN_W" "$SCREEN_H" ||
        fail "could not resize the window"
    screen keys 2 3

    key F10
    ended "$STEP_TIMEOUT" F10

    # --- The second run: an entry line, with the sound written to a file.
    launch disk
    screen start 2 3
    # The typed text with the full-cell mark after it; Ins: the half-cell mark.
    key F1 1 2
    screen typed 2 3
    key Insert
    screen insert 2 3
    # Whatever sound was due for those keys is written by now: none of them beeps.
    sleep 0.3
    [ -s "$sound" ] || fail "SDL's sound driver \"disk\" has written nothing to $sound"
    [ "$(loud)" -eq 0 ] || fail "the window beeped while an entry line took ordinary keys and Ins"
    # Up is refused with a beep and changes nothing: the 5 after it is inserted at the end.
    key Up 5
    screen refused 2 3
    local n=0 previous=-1 waited=0
    while :; do
        n=$(loud)
        [ "$n" -gt 0 ] && [ "$n" -eq "$previous" ] && break
        [ "$waited" -lt $((STEP_TIMEOUT * 5)) ] ||
            fail "no beep (or one still going on) ${STEP_TIMEOUT}s after Up in an entry line"
        previous=$n
        sleep 0.2
        waited=$((waited + 1))
    done
    # One beep's tone is 120 ms at 48 kHz.
    [ "$n" -le 5760 ] || fail "Up in an entry line beeped more than once ($n loud samples)"

    # Closing the window (the window manager's request) while an entry line waits ends the run
    # at once, with status 0.
    "$close_window" "$win" || fail "could not ask the window to close"
    ended 3 "its window was closed in an entry line"

    echo "window under Xvfb: all screens match ($shot_count screenshots)"
}

# Sends a window the window manager's close request (WM_DELETE_WINDOW); there is no window
# manager under Xvfb and xdotool has no such command.
readonly CLOSE_WINDOW_C='
#include <X11/Xlib.h>
#include <stdlib.h>
int main(int argc, char** argv) {
    Display* d = XOpenDisplay(NULL);
    if (d == NULL || argc != 2) return 1;
    XEvent e = {0};
    e.xclient.type = ClientMessage;
    e.xclient.window = (Window)strtoul(argv[1], NULL, 0);
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = (long)XInternAtom(d, "WM_DELETE_WINDOW", False);
    e.xclient.data.l[1] = CurrentTime;
    if (!XSendEvent(d, e.xclient.window, False, NoEventMask, &e)) return 1;
    XCloseDisplay(d);
    return 0;
}'


# --- Outside: the reference run and the virtual display ------------------------------------
outside() {
    local tsbox script
    tsbox=$(realpath "$1")
    script=$(realpath "$2")
    [ -x "$tsbox" ] || { echo "FAIL: $1 is not an executable"; exit 1; }
    [ -x "$script" ] || { echo "FAIL: $2 is not an executable"; exit 1; }
    local tool
    for tool in xvfb-run Xvfb xauth xdotool xwd pngtopnm perl timeout cc; do
        command -v "$tool" >/dev/null || {
            echo "FAIL: $tool is not installed (see tools/packages/test.txt)"
            exit 1
        }
    done

    local work
    work=$(mktemp -d "${TMPDIR:-/tmp}/tsbox-xvfb.XXXXXX")
    # shellcheck disable=SC2064
    trap "rm -rf '$work'" EXIT
    mkdir -p "$work/ref"

    # The keys of the two runs in the window; each snapshot is a screen the window must show.
    cat >"$work/first.txt" <<'KEYS'
!snap start
<F8>
!snap f8a
<F8>
!snap f8b
<F9>
!snap f9
<Shift+F8>
!snap shift_f8
<Ctrl+F8>
!snap ctrl_f8
<Alt+F8>
!snap alt_f8
<Shift+F3><Ctrl+F3><Alt+F3><F8>
!snap f3
<F1>2<Enter>.4<Enter>30<Enter><Enter><Enter><Enter>
!snap vented
12<BS>3<Left><Enter><Enter><Tab>
<F8>
!snap keys
<F10>
KEYS
    cat >"$work/second.txt" <<'KEYS'
<F1>12
!snap typed
<Ins>
!snap insert
<Up>5
!snap refused
KEYS
    # The X library and a C compiler come with the build's packages (libsdl2-dev, build-essential).
    printf '%s\n' "$CLOSE_WINDOW_C" >"$work/close_window.c"
    if ! cc -o "$work/close_window" "$work/close_window.c" -lX11 2>"$work/cc.err"; then
        echo "FAIL: cannot build the window-closing helper:"
        cat "$work/cc.err"
        exit 1
    fi

    local run status
    for run in first second; do
        status=0
        timeout 30 "$script" "$work/$run.txt" "$work/ref" >"$work/ref/$run.out" 2>&1 || status=$?
        if [ "$status" -ne 0 ]; then
            echo "FAIL: tsbox-script exited with status $status for the $run run's keys:"
            cat "$work/ref/$run.out"
            exit 1
        fi
    done
    local name
    for name in start f8a f8b f9 shift_f8 ctrl_f8 alt_f8 f3 vented keys typed insert refused; do
        pngtopnm "$work/ref/$name.png" >"$work/ref/$name.pnm" 2>/dev/null ||
            { echo "FAIL: cannot read the runner's $name.png"; exit 1; }
        screen_tool pnm "$work/ref/$name.pnm" "$work/ref/$name.screen"
    done
    # What the window is held to must be worth holding it to: each step the window waits for
    # changes the screen, or its keys could not be told apart from the ones before.
    local steps=(start f8a f8b f9 shift_f8 ctrl_f8 alt_f8 f3 vented keys) i
    for ((i = 1; i < ${#steps[@]}; i++)); do
        [ "${steps[i]}" = f9 ] && continue # CLEAR on an empty graph shows nothing
        if cmp -s "$work/ref/${steps[i - 1]}.screen" "$work/ref/${steps[i]}.screen"; then
            echo "FAIL: the runner's screen does not change from ${steps[i - 1]} to ${steps[i]}"
            exit 1
        fi
    done
    if ! cmp -s "$work/ref/f9.screen" "$work/ref/f3.screen"; then
        echo "FAIL: on the runner's screen, F3 with Shift, Ctrl or Alt (and F8 four times) changes something"
        exit 1
    fi
    if cmp -s "$work/ref/typed.screen" "$work/ref/insert.screen" ||
        cmp -s "$work/ref/insert.screen" "$work/ref/refused.screen"; then
        echo "FAIL: the runner's entry line shows no change for Ins or for 5 after Up"
        exit 1
    fi
    if [ "$(grep -c '^beep$' "$work/ref/second.out")" -ne 1 ]; then
        echo "FAIL: the runner did not beep exactly once for Up in an entry line:"
        cat "$work/ref/second.out"
        exit 1
    fi

    status=0
    timeout -k 5 120 xvfb-run -a -s "-screen 0 ${SCREEN_W}x${SCREEN_H}x24 -nolisten tcp" \
        bash "$0" --inside "$tsbox" "$work" "$work/close_window" || status=$?
    if [ -n "${TSBOX_XVFB_KEEP:-}" ]; then
        mkdir -p "$TSBOX_XVFB_KEEP"
        cp -r "$work/ref" "$work/shots" "$work/sound.raw" "$TSBOX_XVFB_KEEP"/ 2>/dev/null || true
    fi
    [ "$status" -ne 124 ] || echo "FAIL: the run under Xvfb took longer than 120s"
    exit "$status"
}

if [ "${1-}" = "--inside" ]; then
    shift
    inside "$@"
elif [ $# -eq 2 ]; then
    outside "$@"
else
    echo "usage: $0 TSBOX_BIN TSBOX_SCRIPT_BIN" >&2
    exit 2
fi
