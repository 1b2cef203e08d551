#!/usr/bin/env bash
# The real window under a virtual X display, typed at with real X key events.
#
#   window_xvfb_test.sh TSBOX_BIN TSBOX_SCRIPT_BIN
#
# Runs tsbox in Xvfb, types function keys and ordinary keys at it through XTEST (xdotool), takes
# screenshots of the screen cut to the window's place and reduces each to the 720 x 348 screen:
# at whole factors ("2x3") checking that every screen pixel is a solid block; under the fitting
# rule ("fit": the largest picture of the screen's shape, 40 : 29, worked out here on its own)
# reading the display pixel under each screen pixel's centre, which where both scales are 2 or
# more must be exactly amber or black; and either way that all around the picture is black. Each
# screen is compared with what tsbox-script writes for the same keys: the unit switch by F8 with
# and without Shift, Ctrl or Alt (F3 with them does nothing), a whole vented design typed ahead
# of its prompts, and an entry line part-typed, in insert mode, and after a refused key (whose
# beep is caught from SDL's file-writing sound driver; the device is opened only for a beep and
# let go after it). Also: the first window is 2 x 3 on a large desktop, drawn without any OpenGL
# library in the process, its least size (720 x 522) in WM_NORMAL_HINTS; it takes no measurable
# CPU and is never woken while it waits; resized to odd sizes it keeps the screen's shape,
# centred; F11 without a window manager makes it cover the display and gives its place back;
# with --whole-pixels the pictures are today's whole factors (1 x 2 in 1000 x 800), the least
# size 720 x 348; where SDL gives no window surface the renderer shows the same pictures and the
# least size survives; F10 ends it with status 0, window gone, and closing the window while an
# entry line waits ends it at once, with status 0.
#
# Then among other windows, on a 1920 x 1080 desktop with a simple window manager (openbox, with
# a configuration of this test's own that binds Alt+Tab and Alt+F8 only) and a bottom panel: the
# first window and its frame fit the usable area, the picture the fitting rule's (no longer 2 x 2);
# Alt+Tab leaves the window and types nothing; Alt+F8 is the desktop's unless tsbox runs with
# --grab-keyboard, when it switches the unit (and Alt+Tab still types nothing; that run with
# --whole-pixels, 2 x 2 as always); F11 goes to full screen and back, fitted each time, and a
# maximised window comes back maximised; F12 saves the screen in the pictures folder, its lit
# pixels those of the runner's snapshot, in amber on black, a second press a second file, and the
# title says where it went.
#
# Exit 0 when everything matches; otherwise says what differs. Set TSBOX_XVFB_KEEP=DIR to keep
# the screenshots, the reference snapshots and the recorded sound in DIR.
set -euo pipefail

readonly SCREEN_W=1600 SCREEN_H=1200   # the bare display
readonly DESKTOP_W=1920 DESKTOP_H=1080 # the one with a window manager and a panel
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

# The picture's place in a window W x H: under the fitting rule the largest of the screen's
# shape (40 : 29), the other side rounded to the nearest pixel; else whole factors SX x SY.
sub picture_place {
    my ($rule, $w, $hgt) = @_;
    my ($pw, $ph);
    if ($rule eq 'fit') {
        if ($w * 29 <= $hgt * 40) {
            ($pw, $ph) = ($w, int((2 * $w * 29 + 40) / 80));
        } else {
            ($pw, $ph) = (int((2 * $hgt * 40 + 29) / 58), $hgt);
        }
    } else {
        my ($sx, $sy) = split /x/, $rule;
        ($pw, $ph) = ($PW * $sx, $PH * $sy);
    }
    return (int(($w - $pw) / 2), int(($hgt - $ph) / 2), $pw, $ph);
}

if ($mode eq 'xwd') {
    # xwd FILE RULE OUT X Y W H: the window's place X, Y, W x H cut from a dump of the whole
    # screen, read as the screen it shows; prints "W H". RULE "fit": the largest picture of the
    # screen's shape, read at the device pixel under each screen pixel's centre (lit above half),
    # and where both scales are 2 or more that pixel must be exactly one of the two colours.
    # RULE "SXxSY": whole factors; fails when the picture is not made of whole blocks of SX x SY.
    # Either way fails when anything around the picture is lit.
    my ($file, $rule, $out, $cx, $cy, $w, $hgt) = @args;
    my $data = slurp($file);
    my @h = unpack('N25', $data);
    my ($hsize, $rw, $rh, $order, $bpp, $bpl, $ncolors) = @h[0, 4, 5, 7, 11, 12, 19];
    my @masks = map { my $m = $_; my $s = 0; $s++ while $m && !(($m >> $s) & 1); [$m, $s] } @h[14, 15, 16];
    die "unexpected screenshot: $bpp bits a pixel\n" unless $bpp == 32 || $bpp == 24;
    die "the window (${w}x$hgt at $cx,$cy) is not wholly on the ${rw}x$rh screen\n"
        if $cx < 0 || $cy < 0 || $cx + $w > $rw || $cy + $hgt > $rh;
    my $start = $hsize + 12 * $ncolors;
    my $bytes = $bpp / 8;
    my $pixels_of = sub {
        my ($y) = @_;
        my $line = substr($data, $start + ($cy + $y) * $bpl + $bytes * $cx, $bytes * $w);
        # 24 bits a pixel: each pixel its three bytes, widened to four in the file's byte order.
        $line = join '', map { $order ? "\0$_" : "$_\0" } unpack('(a3)*', $line) if $bytes == 3;
        return [unpack($order ? 'N*' : 'V*', $line)];
    };
    my ($ox, $oy, $pw, $ph) = picture_place($rule, $w, $hgt);
    die "window ${w}x$hgt is too small for the picture ($rule)\n" if $ox < 0 || $oy < 0;
    my ($mixed, $border, $impure) = (0, 0, 0);
    my @screen;
    if ($rule eq 'fit') {
        my $sharp = $pw >= 2 * $PW && $ph >= 2 * $PH;
        my %sample_row;
        $sample_row{$oy + int(($_ + 0.5) * $ph / $PH)} = $_ for 0 .. $PH - 1;
        my @sample_x = map { $ox + int(($_ + 0.5) * $pw / $PW) } 0 .. $PW - 1;
        for my $y (0 .. $hgt - 1) {
            my $p = $pixels_of->($y);
            if ($y < $oy || $y >= $oy + $ph) {
                $border += (lit_row($p, \@masks) =~ tr/1//);
                next;
            }
            $border += (lit_row([@$p[0 .. $ox - 1]], \@masks) =~ tr/1//) if $ox > 0;
            $border += (lit_row([@$p[$ox + $pw .. $w - 1]], \@masks) =~ tr/1//) if $ox + $pw < $w;
            next unless exists $sample_row{$y};
            my $row = '';
            for my $x (@sample_x) {
                # The brightest channel, 0 ... 1.
                my $v = 0;
                for my $m (@masks) {
                    my $c = (($p->[$x] & $m->[0]) >> $m->[1]) / ($m->[0] >> $m->[1]);
                    $v = $c if $c > $v;
                }
                $row .= $v > 0.5 ? '1' : '0';
                $impure++ if $sharp && $v != 0 && $v != 1;
            }
            $screen[$sample_row{$y}] = $row;
        }
    } else {
        my ($sx, $sy) = split /x/, $rule;
        for my $y (0 .. $hgt - 1) {
            my $row = lit_row($pixels_of->($y), \@masks);
            my $dy = $y - $oy;
            if ($dy < 0 || $dy >= $ph) {
                $border += ($row =~ tr/1//);
                next;
            }
            $border += (substr($row, 0, $ox) =~ tr/1//);
            $border += (substr($row, $ox + $pw) =~ tr/1//);
            my $inside = substr($row, $ox, $pw);
            if ($dy % $sy == 0) {
                my $s = join '', map { substr($inside, $_ * $sx, 1) } 0 .. $PW - 1;
                push @screen, $s;
            }
            my $expanded = join '', map { $_ x $sx } split //, $screen[-1];
            $mixed++ if $inside ne $expanded;
        }
    }
    open(my $o, '>', $out) or die "cannot write $out: $!\n";
    print $o "$_\n" for @screen;
    close $o;
    print "$w $hgt\n";
    die "$mixed window rows are not made of solid $rule blocks (blurred or misplaced picture)\n"
        if $mixed;
    die "$impure screen pixels' centres are blends in a ${pw}x$ph picture (not sharp)\n" if $impure;
    die "$border lit pixels outside the centred picture\n" if $border;
} elsif ($mode eq 'place') {
    # place RULE W H: the picture's place in a window W x H, "X Y W H".
    print join(' ', picture_place(@args)), "\n";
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
} elsif ($mode eq 'colours') {
    # colours FILE: the distinct colours of a binary PPM, as "R G B" lines.
    my $data = slurp($args[0]);
    $data =~ s/\AP6\s+(?:#[^\n]*\n\s*)*(\d+)\s+(\d+)\s+(\d+)\s// or die "$args[0]: not a binary PPM\n";
    my %seen;
    $seen{join ' ', unpack('C3', substr($data, 3 * $_, 3))} = 1 for 0 .. $1 * $2 - 1;
    print "$_\n" for sort keys %seen;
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
# What both kinds of run share. The caller sets tsbox, work, ref, shots, sound, and the window
# manager's name in wm (empty for none).
pid="" win="" last_size="" shot_count=0 wm="" others=() preload=""

# Whatever this run started goes with it, however it ends.
cleanup() {
    [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
    [ ${#others[@]} -eq 0 ] || kill "${others[@]}" 2>/dev/null || true
}
trap cleanup EXIT

# shellcheck source=support/window_under_x.sh
source "$(dirname "${BASH_SOURCE[0]}")/support/window_under_x.sh"

# launch AUDIODRIVER [OPTION...]: starts tsbox with that sound driver and waits for its window,
# focused; leaves the process in pid and the window in win.
launch() {
    local driver=$1
    shift
    LD_PRELOAD=$preload SDL_AUDIODRIVER=$driver SDL_DISKAUDIOFILE=$sound "$tsbox" "$@" >"$work/tsbox.out" 2>"$work/tsbox.err" &
    pid=$!
    await_window
    focus
}

# Gives the window the focus: through the window manager where there is one.
focus() {
    if [ -n "$wm" ]; then
        timeout "$STEP_TIMEOUT" xdotool windowactivate --sync "$win" || fail "could not activate the window"
    else
        timeout "$STEP_TIMEOUT" xdotool windowfocus --sync "$win" || fail "could not focus the window"
    fi
}

# ended SECONDS WHAT: tsbox must end within SECONDS of WHAT, with status 0, window gone.
ended() {
    local limit=$1 what=$2
    await_end "$limit" "$what"
    [ "$end_status" -eq 0 ] || fail "tsbox exited with status $end_status after $what, expected 0"
    if xdotool search --name '^tsbox' >/dev/null 2>&1; then fail "the window is still there after $what"; fi
    if [ -s "$work/tsbox.err" ]; then
        echo "note: tsbox wrote to stderr after $what:"
        sed 's/^/    /' "$work/tsbox.err"
    fi
}

# The window's inside on the screen: "X Y WIDTH HEIGHT" (xwininfo knows where a window that a
# window manager has framed really is).
place() {
    xwininfo -id "$win" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
        /^ *Width:/ {w = $NF} /^ *Height:/ {h = $NF} END {print x, y, w, h}'
}
at_place() { [ "$(place)" = "$1" ]; }
# placed WHERE WHAT: waits until the window's inside is at WHERE ("X Y WIDTH HEIGHT").
placed() {
    local waited=0
    until at_place "$1"; do
        [ "$waited" -lt $((STEP_TIMEOUT * 20)) ] || fail "$2: the window is at $(place), not $1"
        sleep 0.05
        waited=$((waited + 1))
    done
}

# screen NAME RULE: waits until the window shows the reference snapshot NAME under RULE ("fit",
# the largest picture of the screen's shape; "SXxSY", whole factors); leaves the window's size in
# last_size. The screenshot is of the whole screen, cut to the window's place.
screen() {
    local name=$1 rule=$2
    local want="$ref/$name.screen" got="$shots/$name.screen"
    local deadline=$((SECONDS + STEP_TIMEOUT)) problem="" where
    while :; do
        shot_count=$((shot_count + 1))
        if where=$(place 2>"$shots/xwd.err") && xwd -root -silent >"$shots/$name.xwd" 2>"$shots/xwd.err" &&
            last_size=$(screen_tool xwd "$shots/$name.xwd" "$rule" "$got" $where 2>"$shots/tool.err"); then
            cmp -s "$want" "$got" && return 0
            problem="the window does not show \"$name\": $(screen_tool diff "$want" "$got")"
        else
            problem="screenshot for \"$name\": $(cat "$shots/xwd.err" "$shots/tool.err")"
        fi
        if [ -n "$last_size" ]; then
            problem="$problem (window ${last_size/ /x}, picture by $rule)"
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
# minimum_hint W H: the window asks the window manager never to make it smaller than W x H.
minimum_hint() {
    local hints
    hints=$(xprop -id "$win" WM_NORMAL_HINTS)
    grep -q "program specified minimum size: $1 by $2\$" <<<"$hints" ||
        fail "the window's minimum size is not $1 x $2: $hints"
}
# The times the process's threads have been switched out, all of them together.
context_switches() {
    cat /proc/"$pid"/task/*/status 2>/dev/null |
        awk '/^(voluntary|nonvoluntary)_ctxt_switches/ {n += $2} END {print n}'
}
# Loud samples the sound driver has written so far.
loud() { if [ -e "$sound" ]; then screen_tool loud "$sound"; else echo 0; fi; }
# one_beep WHAT: waits until exactly one beep has been written, and no more is coming.
one_beep() {
    local n=0 previous=-1 waited=0
    while :; do
        n=$(loud)
        [ "$n" -gt 0 ] && [ "$n" -eq "$previous" ] && break
        [ "$waited" -lt $((STEP_TIMEOUT * 5)) ] ||
            fail "no beep (or one still going on) ${STEP_TIMEOUT}s after $1"
        previous=$n
        sleep 0.2
        waited=$((waited + 1))
    done
    # One beep's tone is 120 ms at 48 kHz.
    [ "$n" -le 5760 ] || fail "$1 beeped more than once ($n loud samples)"
}
# within SECONDS WHAT COMMAND...: waits until COMMAND succeeds.
within() {
    local limit=$1 what=$2 waited=0
    shift 2
    until "$@" >/dev/null 2>&1; do
        [ "$waited" -lt $((limit * 20)) ] || fail "$what, not within ${limit}s"
        sleep 0.05
        waited=$((waited + 1))
    done
}

# --- On a bare display: the program's screens, resizing, the beep, closing.
inside_bare() {
    tsbox=$1 work=$2
    local window_message=$3
    ref="$work/ref" shots="$work/shots" sound="$work/sound.raw"
    mkdir -p "$shots"
    unset SDL_VIDEODRIVER WAYLAND_DISPLAY SDL_VIDEO_X11_VISUALID

    # --- The first run: global keys, a vented design, resizing, F10.
    launch dummy
    # 1440 x 1044 is the screen's shape at 2 x 3: whole device pixels, solid blocks.
    screen start 2x3
    [ "$last_size" = "1440 1044" ] ||
        fail "first window is $last_size on a ${SCREEN_W}x$SCREEN_H desktop; expected 1440 1044 (2 x 3)"
    # Drawn without OpenGL: none of its libraries is in the process.
    local gl
    gl=$(grep -E -o '/[^ ]*(libGL|libGLX|libEGL|libOpenGL|swrast|libgallium|libLLVM|_dri)[^ ]*' "/proc/$pid/maps" | sort -u | tr '\n' ' ' || true)
    [ -z "$gl" ] || fail "OpenGL libraries are mapped in the window's process: $gl"
    # The least size the window manager may give it: the picture at a scale of 1.
    minimum_hint 720 522

    # Waiting for a key costs nothing, and nothing in the process wakes up.
    local tick before after switches
    tick=$(getconf CLK_TCK)
    sleep 0.3
    before=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    switches=$(context_switches)
    sleep 1
    after=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    [ $((after - before)) -le $((tick / 20)) ] ||
        fail "tsbox used $((after - before)) of $tick clock ticks in one second of waiting"
    [ $(($(context_switches) - switches)) -eq 0 ] ||
        fail "tsbox woke up $(($(context_switches) - switches)) times in one second of waiting"

    # Two presses of the same key must be told apart: wait for each one's screen.
    key F8
    screen f8a 2x3
    key F8
    screen f8b 2x3
    # CLEAR on an empty graph shows nothing new; the next key shows it was taken in, in order.
    key F9
    screen f9 2x3
    # F8 with Shift, Ctrl or Alt is F8 too (all are one key to the program: wait for each).
    key shift+F8
    screen shift_f8 2x3
    key ctrl+F8
    screen ctrl_f8 2x3
    key alt+F8
    screen alt_f8 2x3
    # F3 has no command, with or without them; F8 after them shows they were taken in, and did
    # not leave characters for the entry lines below.
    key shift+F3 ctrl+F3 alt+F3 F8
    screen f3 2x3
    # A vented design, its answers typed ahead of the prompts: the curve, "Done" and "Ready".
    key F1 2 Return period 4 Return 3 0 Return Return Return Return
    screen vented 2x3
    # Ordinary keys at "Ready" go to the type-ahead and show nothing; the next F8 proves they
    # were taken in without harm.
    key 1 2 BackSpace 3 Left Return KP_Enter Tab
    key F8
    screen keys 2x3

    # A resized window, whatever its size, shows the largest picture of the screen's shape,
    # centred: wider than the shape, higher, and at a size whose scales are 2 or more (where
    # every screen pixel's centre must be exactly its colour).
    # A screenshot holds only what is on the screen: the window goes to the desktop's corner.
    timeout "$STEP_TIMEOUT" xdotool windowmove --sync "$win" 0 0 || fail "could not move the window"
    local size
    for size in "1111 999" "1537 1111" "1599 803"; do
        # shellcheck disable=SC2086
        timeout "$STEP_TIMEOUT" xdotool windowsize --sync "$win" $size || fail "could not resize the window to $size"
        screen keys fit
        [ "$last_size" = "$size" ] || fail "window is $last_size after resizing to $size"
    done
    timeout "$STEP_TIMEOUT" xdotool windowsize --sync "$win" "$SCREEN_W" "$SCREEN_H" ||
        fail "could not resize the window"
    screen keys fit
    minimum_hint 720 522

    # F11 without a window manager: the window takes the whole display itself, the picture
    # fitted to it; F11 again gives back the window's place.
    timeout "$STEP_TIMEOUT" xdotool windowsize --sync "$win" 1440 1044 || fail "could not resize the window"
    timeout "$STEP_TIMEOUT" xdotool windowmove --sync "$win" 80 78 || fail "could not move the window"
    screen keys 2x3
    key F11
    placed "0 0 $SCREEN_W $SCREEN_H" "F11 without a window manager did not make the window cover the display"
    screen keys fit
    key F11
    placed "80 78 1440 1044" "F11 again did not give back the window's place"
    screen keys 2x3

    key F10
    ended "$STEP_TIMEOUT" F10

    # --- The second run: an entry line, with the sound written to a file; whole pixels only.
    launch disk --whole-pixels
    screen start 2x3
    minimum_hint 720 348
    # With whole pixels only, a resized window gets today's whole factors, centred.
    timeout "$STEP_TIMEOUT" xdotool windowsize --sync "$win" 1000 800 || fail "could not resize the window"
    screen start 1x2
    timeout "$STEP_TIMEOUT" xdotool windowsize --sync "$win" 1440 1044 || fail "could not resize the window"
    # The typed text with the full-cell mark after it; Ins: the half-cell mark.
    key F1 1 2
    screen typed 2x3
    key Insert
    screen insert 2x3
    # None of those keys beeps, and the sound device is opened only for a beep: SDL's sound
    # driver "disk" has made no file yet.
    sleep 0.3
    [ ! -e "$sound" ] || fail "the window opened the sound device, or beeped, before any beep ($(loud) loud samples)"
    # Up is refused with a beep and changes nothing: the 5 after it is inserted at the end.
    key Up 5
    screen refused 2x3
    one_beep "Up in an entry line"
    # Silent a while, the device is let go (the driver stops writing); the next beep opens it
    # again (and the driver starts a new file).
    local size=-1 waited=0
    until [ -e "$sound" ] && [ "$(stat -c %s "$sound")" -eq "$size" ]; do
        [ "$waited" -lt $((STEP_TIMEOUT * 2)) ] || fail "the sound device is still open ${STEP_TIMEOUT}s after a beep"
        size=$(stat -c %s "$sound" 2>/dev/null || echo -1)
        sleep 0.5
        waited=$((waited + 1))
    done
    key Down
    one_beep "Down in an entry line, after the sound device was let go"
    # The keys the window joins from a key-down and its text: Ctrl+Left to the word's start,
    # the keypad's point with Num Lock off (Del), Shift+A typing "A", Ctrl+A typing nothing.
    key ctrl+Left KP_Delete shift+a ctrl+a
    screen edited 2x3

    # Closing the window (the window manager's request) while an entry line waits ends the run
    # at once, with status 0.
    "$window_message" close "$win" || fail "could not ask the window to close"
    ended 3 "its window was closed in an entry line"

    # --- Where the desktop gives no window surface (as on Wayland; here SDL is made to say so):
    # the renderer shows the same picture by the same rule, and the least size survives the
    # X window that making the renderer builds anew.
    preload="$work/no_surface.so"
    launch dummy
    screen start 2x3
    minimum_hint 720 522
    timeout "$STEP_TIMEOUT" xdotool windowmove --sync "$win" 0 0 || fail "could not move the window"
    timeout "$STEP_TIMEOUT" xdotool windowsize --sync "$win" 1537 1111 || fail "could not resize the window"
    screen start fit
    key F8
    screen f8a fit
    key F10
    ended "$STEP_TIMEOUT" "F10 in the window drawn by a renderer"
    preload=""

    echo "window under Xvfb: all screens match ($shot_count screenshots)"
}

# --- Among other windows: a window manager, a panel, another window.
inside_desktop() {
    tsbox=$1 work=$2
    local panel=$3 window_message=$4
    ref="$work/ref" shots="$work/shots-desktop" sound="$work/sound-desktop.raw"
    mkdir -p "$shots"
    unset SDL_VIDEODRIVER WAYLAND_DISPLAY SDL_VIDEO_X11_VISUALID
    wm=openbox
    local marker="$work/window-manager-took-alt-f8"

    # The window manager, binding nothing but Alt+Tab (to the next window) and Alt+F8 (leaving a
    # mark, so that the test sees it had the key).
    mkdir -p "$work/wm-home"
    cat >"$work/rc.xml" <<RC
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <desktops><number>1</number></desktops>
  <keyboard>
    <keybind key="A-Tab"><action name="NextWindow"><dialog>no</dialog></action></keybind>
    <keybind key="A-F8"><action name="Execute"><command>touch $marker</command></action></keybind>
  </keyboard>
  <mouse/>
</openbox_config>
RC
    HOME="$work/wm-home" openbox --config-file "$work/rc.xml" >"$work/openbox.log" 2>&1 &
    others+=($!)
    within "$STEP_TIMEOUT" "openbox did not take over the display" xprop -root _NET_SUPPORTING_WM_CHECK
    # A panel along the bottom, 24 pixels high: the usable area is 1920 x 1056. There 2 x 3
    # (1440 x 1044) fits, but not with the window's frame around it.
    "$panel" 24 &
    others+=($!)
    within "$STEP_TIMEOUT" "the window manager did not leave room for the panel" \
        sh -c "xprop -root _NET_WORKAREA | grep -q '= 0, 0, $DESKTOP_W, $((DESKTOP_H - 24))'"
    # Another window to switch to, out of tsbox's way in the corner.
    xlogo -geometry 120x120+0+0 2>/dev/null &
    others+=($!)
    within "$STEP_TIMEOUT" "xlogo's window did not appear" xdotool search --onlyvisible --class xlogo

    # The pictures folder of this run's user, made by tsbox when it saves the first picture.
    local home="$work/home"
    mkdir -p "$home/.config"
    printf 'XDG_PICTURES_DIR="$HOME/Bilder"\n' >"$home/.config/user-dirs.dirs"
    export HOME="$home" XDG_CONFIG_HOME="$home/.config"

    # --- Without the keyboard grab.
    launch dummy
    # The menu entry's StartupWMClass is the window's class.
    xprop -id "$win" WM_CLASS | grep -q '"tsbox"' || fail "the window's class is not tsbox: $(xprop -id "$win" WM_CLASS)"
    # The first window with its frame inside the usable area.
    local extents left right top bottom x y w h
    within "$STEP_TIMEOUT" "the window manager gave no frame extents" \
        sh -c "xprop -id $win _NET_FRAME_EXTENTS | grep -q ="
    extents=$(xprop -id "$win" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    read -r left right top bottom <<<"$extents"
    [ $((top + bottom)) -gt 12 ] ||
        fail "openbox's frame (top $top, bottom $bottom) is too thin to matter in a 1056-pixel area"
    # The largest picture of the screen's shape, at most 2 x 3, that fits the room left by the
    # panel and the frame: here one a little less than 2 x 3 (1422 x 1031 with openbox's frame).
    local room_w=$((DESKTOP_W - left - right)) room_h=$((DESKTOP_H - 24 - top - bottom)) first_size
    first_size=$(screen_tool place fit $((room_w < 1440 ? room_w : 1440)) $((room_h < 1044 ? room_h : 1044)) | cut -d' ' -f3,4)
    screen start fit
    read -r x y w h < <(place)
    [ "$w $h" = "$first_size" ] ||
        fail "first window is ${w}x$h beside a 24-pixel panel with a frame $top + $bottom high; expected $first_size"
    [ $((x - left)) -ge 0 ] && [ $((y - top)) -ge 0 ] && [ $((x + w + right)) -le "$DESKTOP_W" ] &&
        [ $((y + h + bottom)) -le $((DESKTOP_H - 24)) ] ||
        fail "the first window's frame ($((x - left)),$((y - top)) to $((x + w + right)),$((y + h + bottom))) is not inside the usable area"

    # Alt+F8 is the window manager's: it leaves its mark, and F8 after it switches the unit once.
    rm -f "$marker"
    key alt+F8
    within "$STEP_TIMEOUT" "the window manager did not get Alt+F8" test -e "$marker"
    key F8
    screen d_f8 fit
    key F8 F1 1
    screen d_typed1 fit
    # Alt+Tab goes to the other window and types nothing into the entry line.
    key alt+Tab
    within "$STEP_TIMEOUT" "Alt+Tab did not leave the window" sh -c "[ \"\$(xdotool getactivewindow)\" != $win ]"
    focus
    key 2
    screen d_typed12 fit

    # F11: full screen, the picture fitted to the whole 1920 x 1080 display, and back again.
    key F11
    placed "0 0 $DESKTOP_W $DESKTOP_H" "F11 did not make the window full screen"
    screen d_typed12 fit
    key F11
    placed "$x $y $w $h" "F11 again did not give back the window"
    screen d_typed12 fit
    minimum_hint 720 522

    # Maximised, to full screen and back: maximised again.
    "$window_message" maximise "$win" || fail "could not ask the window manager to maximise the window"
    within "$STEP_TIMEOUT" "the window manager did not maximise the window" maximised
    within "$STEP_TIMEOUT" "the maximised window did not grow" sh -c "[ \"\$(xwininfo -id $win | grep -E 'Width:')\" != '  Width: $w' ]"
    screen d_typed12 fit
    local big
    big=$(place)
    key F11
    placed "0 0 $DESKTOP_W $DESKTOP_H" "F11 did not make the maximised window full screen"
    screen d_typed12 fit
    key F11
    within "$STEP_TIMEOUT" "back from full screen the window is not maximised ($(xprop -id "$win" _NET_WM_STATE))" maximised
    placed "$big" "back from full screen the window is not as it was maximised"
    screen d_typed12 fit

    # F12: the screen as a picture in the pictures folder, the title saying where; twice.
    local pictures="$home/Bilder" first second title
    key F12
    within "$STEP_TIMEOUT" "F12 saved no picture in $pictures" sh -c "ls '$pictures'/tsbox-*.png"
    first=$(ls "$pictures")
    [[ "$first" =~ ^tsbox-[0-9]{8}-[0-9]{6}\.png$ ]] || fail "the picture is named \"$first\""
    title="tsbox: saved ~/Bilder/$first"
    within "$STEP_TIMEOUT" "the title did not become \"$title\" (it is \"$(xdotool getwindowname "$win")\")" \
        sh -c "[ \"\$(xdotool getwindowname $win)\" = '$title' ]"
    pngtopnm "$pictures/$first" >"$shots/picture.ppm" 2>/dev/null || fail "the saved picture is not a PNG"
    screen_tool pnm "$shots/picture.ppm" "$shots/picture.screen"
    cmp -s "$ref/d_typed12.screen" "$shots/picture.screen" ||
        fail "the saved picture is not the runner's screen: $(screen_tool diff "$ref/d_typed12.screen" "$shots/picture.screen")"
    [ "$(screen_tool colours "$shots/picture.ppm" | tr '\n' ,)" = "0 0 0,255 176 0," ] ||
        fail "the saved picture is not amber on black: $(screen_tool colours "$shots/picture.ppm" | tr '\n' ' ')"
    key F12
    within "$STEP_TIMEOUT" "a second F12 saved no second picture" sh -c "[ \$(ls '$pictures' | wc -l) -eq 2 ]"
    second=$(ls "$pictures" | grep -v -x -F "$first")
    # The same second gives "-2"; the next second a name of its own.
    [ "$second" = "${first%.png}-2.png" ] || [[ "$second" =~ ^tsbox-[0-9]{8}-[0-9]{6}\.png$ ]] ||
        fail "the second picture is named \"$second\""
    cmp -s "$pictures/$first" "$pictures/$second" || fail "the second picture differs from the first"
    # The program took none of these keys: the entry line is as it was.
    key F10 Return
    ended "$STEP_TIMEOUT" "F10"

    # --- With the keyboard grab: Alt+F8 reaches the program, and Alt+Tab still types nothing.
    # With whole pixels only, too: the first window is 2 x 2 there, as it always was.
    rm -f "$marker"
    launch dummy --grab-keyboard --whole-pixels
    screen start 2x2
    [ "$last_size" = "1440 696" ] || fail "with --whole-pixels the first window is $last_size, not 1440 696 (2 x 2)"
    key alt+F8
    screen d_f8 2x2
    [ ! -e "$marker" ] || fail "with --grab-keyboard the window manager still got Alt+F8"
    key alt+F8 F1 1
    screen d_typed1 2x2
    key alt+Tab
    sleep 0.5
    [ "$(xdotool getactivewindow)" = "$win" ] || fail "with --grab-keyboard Alt+Tab left the window"
    key 2
    screen d_typed12 2x2
    key F10 Return
    ended "$STEP_TIMEOUT" "F10 with --grab-keyboard"

    echo "window among other windows: all screens match ($shot_count screenshots)"
}

# Whether the window manager has the window maximised both ways.
maximised() {
    local state
    state=$(xprop -id "$win" _NET_WM_STATE)
    [[ "$state" == *_NET_WM_STATE_MAXIMIZED_VERT* && "$state" == *_NET_WM_STATE_MAXIMIZED_HORZ* ]]
}

# window_message close WINDOW: sends the window the window manager's close request
# (WM_DELETE_WINDOW), as there is no window manager under Xvfb. window_message maximise WINDOW:
# asks the window manager to maximise the window both ways (_NET_WM_STATE), as its title bar's
# button does. xdotool has neither command.
readonly WINDOW_MESSAGE_C='
#include <X11/Xlib.h>
#include <stdlib.h>
#include <string.h>
int main(int argc, char** argv) {
    Display* d = XOpenDisplay(NULL);
    if (d == NULL || argc != 3) return 1;
    XEvent e = {0};
    e.xclient.type = ClientMessage;
    e.xclient.window = (Window)strtoul(argv[2], NULL, 0);
    e.xclient.format = 32;
    Window to = e.xclient.window;
    long mask = NoEventMask;
    if (strcmp(argv[1], "close") == 0) {
        e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
        e.xclient.data.l[0] = (long)XInternAtom(d, "WM_DELETE_WINDOW", False);
        e.xclient.data.l[1] = CurrentTime;
    } else if (strcmp(argv[1], "maximise") == 0) {
        e.xclient.message_type = XInternAtom(d, "_NET_WM_STATE", False);
        e.xclient.data.l[0] = 1; /* add */
        e.xclient.data.l[1] = (long)XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_VERT", False);
        e.xclient.data.l[2] = (long)XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
        e.xclient.data.l[3] = 2; /* as the user asked */
        to = DefaultRootWindow(d);
        mask = SubstructureRedirectMask | SubstructureNotifyMask;
    } else {
        return 1;
    }
    if (!XSendEvent(d, to, False, mask, &e)) return 1;
    XCloseDisplay(d);
    return 0;
}'

# A panel along the bottom of the screen, HEIGHT pixels high, as desktops have them: a dock window
# that keeps that strip for itself (_NET_WM_STRUT_PARTIAL). Dark, so that it never counts as lit.
readonly PANEL_C='
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdlib.h>
int main(int argc, char** argv) {
    Display* d = XOpenDisplay(NULL);
    if (d == NULL || argc != 2) return 1;
    int h = atoi(argv[1]), s = DefaultScreen(d);
    int w = DisplayWidth(d, s), y = DisplayHeight(d, s) - h;
    Window win = XCreateSimpleWindow(d, RootWindow(d, s), 0, y, w, h, 0, 0, BlackPixel(d, s));
    XSizeHints hints = {0};
    hints.flags = USPosition | USSize;
    hints.x = 0;
    hints.y = y;
    hints.width = w;
    hints.height = h;
    XSetWMNormalHints(d, win, &hints);
    Atom dock = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(d, win, XInternAtom(d, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                    PropModeReplace, (unsigned char*)&dock, 1);
    long strut[12] = {0, 0, 0, h, 0, 0, 0, 0, 0, 0, 0, w - 1};
    XChangeProperty(d, win, XInternAtom(d, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32,
                    PropModeReplace, (unsigned char*)strut, 12);
    XChangeProperty(d, win, XInternAtom(d, "_NET_WM_STRUT", False), XA_CARDINAL, 32,
                    PropModeReplace, (unsigned char*)strut, 4);
    XMapWindow(d, win);
    XEvent e;
    for (;;) XNextEvent(d, &e); /* until the display goes */
}'

# --- Outside: the reference run and the virtual display ------------------------------------
outside() {
    local tsbox script
    tsbox=$(realpath "$1")
    script=$(realpath "$2")
    [ -x "$tsbox" ] || { echo "FAIL: $1 is not an executable"; exit 1; }
    [ -x "$script" ] || { echo "FAIL: $2 is not an executable"; exit 1; }
    local tool
    for tool in xvfb-run Xvfb xauth xdotool xwd xwininfo xprop openbox xlogo pngtopnm perl timeout cc; do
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
<Ctrl+Left><Del>A
!snap edited
KEYS
    # Among other windows (Alt+F8 and Alt+Tab are the desktop's, or nothing, or F8).
    cat >"$work/desktop.txt" <<'KEYS'
<F8>
!snap d_f8
<F8><F1>1
!snap d_typed1
2
!snap d_typed12
KEYS
    # The X library and a C compiler come with the build's packages (libsdl2-dev, build-essential).
    local helper
    printf '%s\n' "$WINDOW_MESSAGE_C" >"$work/window_message.c"
    printf '%s\n' "$PANEL_C" >"$work/panel.c"
    for helper in window_message panel; do
        if ! cc -o "$work/$helper" "$work/$helper.c" -lX11 2>"$work/cc.err"; then
            echo "FAIL: cannot build the test's helper $helper:"
            cat "$work/cc.err"
            exit 1
        fi
    done
    # Slipped in before SDL: no window surface to be had, as where the desktop has none.
    printf 'void* SDL_GetWindowSurface(void* window) { (void)window; return 0; }\n' >"$work/no_surface.c"
    if ! cc -shared -fPIC -o "$work/no_surface.so" "$work/no_surface.c" 2>"$work/cc.err"; then
        echo "FAIL: cannot build the test's helper no_surface.so:"
        cat "$work/cc.err"
        exit 1
    fi

    local run status
    for run in first second desktop; do
        status=0
        timeout 30 "$script" "$work/$run.txt" "$work/ref" >"$work/ref/$run.out" 2>&1 || status=$?
        if [ "$status" -ne 0 ]; then
            echo "FAIL: tsbox-script exited with status $status for the $run run's keys:"
            cat "$work/ref/$run.out"
            exit 1
        fi
    done
    local name
    for name in start f8a f8b f9 shift_f8 ctrl_f8 alt_f8 f3 vented keys typed insert refused \
        edited d_f8 d_typed1 d_typed12; do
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
    steps=(start d_f8 d_typed1 d_typed12)
    for ((i = 1; i < ${#steps[@]}; i++)); do
        if cmp -s "$work/ref/${steps[i - 1]}.screen" "$work/ref/${steps[i]}.screen"; then
            echo "FAIL: the runner's screen does not change from ${steps[i - 1]} to ${steps[i]}"
            exit 1
        fi
    done
    if cmp -s "$work/ref/typed.screen" "$work/ref/insert.screen" ||
        cmp -s "$work/ref/insert.screen" "$work/ref/refused.screen" ||
        cmp -s "$work/ref/refused.screen" "$work/ref/edited.screen"; then
        echo "FAIL: the runner's entry line shows no change for Ins, for 5 after Up, or for the edits"
        exit 1
    fi
    if [ "$(grep -c '^beep$' "$work/ref/second.out")" -ne 1 ]; then
        echo "FAIL: the runner did not beep exactly once for Up in an entry line:"
        cat "$work/ref/second.out"
        exit 1
    fi

    # Each display is started with -noreset: the server must not reset (and forget the window
    # manager's properties) whenever its last client leaves for a moment.
    status=0
    timeout -k 5 120 xvfb-run -a -s "-screen 0 ${SCREEN_W}x${SCREEN_H}x24 -nolisten tcp -noreset" \
        bash ${TSBOX_XVFB_TRACE:+-x} "$0" --inside-bare "$tsbox" "$work" "$work/window_message" || status=$?
    [ "$status" -ne 124 ] || echo "FAIL: the run under Xvfb took longer than 120s"
    if [ "$status" -eq 0 ]; then
        timeout -k 5 120 xvfb-run -a -s "-screen 0 ${DESKTOP_W}x${DESKTOP_H}x24 -nolisten tcp -noreset" \
            bash ${TSBOX_XVFB_TRACE:+-x} "$0" --inside-desktop "$tsbox" "$work" "$work/panel" "$work/window_message" || status=$?
        [ "$status" -ne 124 ] || echo "FAIL: the run among other windows took longer than 120s"
    fi
    if [ -n "${TSBOX_XVFB_KEEP:-}" ]; then
        mkdir -p "$TSBOX_XVFB_KEEP"
        cp -r "$work/ref" "$work/shots" "$work/shots-desktop" "$work/sound.raw" "$TSBOX_XVFB_KEEP"/ 2>/dev/null || true
    fi
    exit "$status"
}

if [ "${1-}" = "--inside-bare" ]; then
    shift
    inside_bare "$@"
elif [ "${1-}" = "--inside-desktop" ]; then
    shift
    inside_desktop "$@"
elif [ $# -eq 2 ]; then
    outside "$@"
else
    echo "usage: $0 TSBOX_BIN TSBOX_SCRIPT_BIN" >&2
    exit 2
fi
