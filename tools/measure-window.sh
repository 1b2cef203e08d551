#!/usr/bin/env bash
# The figures of the README's performance section: the window measured from outside, under a
# virtual X display (1600 x 1200, no window manager, no sound device), against two floors:
#
#   tools/measure-window.sh BUILD_DIR [RUNS]   (default 15 runs of each; tools/packages/test.txt)
#
# - floor_xlib.c: plain Xlib, one window and one XPutImage of the same picture (the start-up
#   screen as tsbox-script draws it, 2 x 3), one XPutImage of a cell for each key, F10 ends it;
# - floor_sdl2.c: the same the way SDL programs usually do it, a renderer (OpenGL where the
#   system has it) and a streaming texture scaled 2 x 3, presented again for each key.
# The watcher (watch.c, all three beside this script in tools/measure-window/) starts each
# program, sees its first frame the moment the X server reports the drawing (the DAMAGE
# extension; no polling), types at it through XTEST and times it: first frame, peak memory, CPU
# for start-up and for a whole vented design typed in, key to screen (a digit at an entry line:
# its echo), wake-ups in 10 s at rest, and the time from F10 to the end of the process.
# Medians of RUNS runs, the three programs taking turns; the rest is measured once more on
# its own, 10 s for each.
set -euo pipefail
build=$(realpath "${1:?usage: $0 BUILD_DIR [RUNS]}")
runs=${2:-15}
here=$(cd "$(dirname "$0")" && pwd)

if [ "${MEASURE_INSIDE:-}" != yes ]; then
    "$here/install-packages.sh" build test
    work=$(mktemp -d "${TMPDIR:-/tmp}/tsbox-measure.XXXXXX")
    trap 'rm -rf "$work"' EXIT
    cc -O2 -Wall -o "$work/watch" "$here/measure-window/watch.c" -lXdamage -lXtst -lX11
    cc -O2 -Wall -o "$work/floor_xlib" "$here/measure-window/floor_xlib.c" -lX11
    # shellcheck disable=SC2046
    cc -O2 -Wall -o "$work/floor_sdl2" "$here/measure-window/floor_sdl2.c" $(pkg-config --cflags --libs sdl2)
    # The same picture for all three: the start-up screen.
    printf '!snap start\n' | "$build/tsbox-script" - "$work" >/dev/null 2>&1
    pngtopnm "$work/start.png" >"$work/start.pgm"
    MEASURE_INSIDE=yes MEASURE_WORK="$work" timeout 1200 xvfb-run -a \
        -s "-screen 0 1600x1200x24 -nolisten tcp -noreset" bash "$0" "$build" "$runs"
    exit
fi

# --- Inside the virtual display.
work=$MEASURE_WORK
unset SDL_VIDEODRIVER WAYLAND_DISPLAY
export SDL_AUDIODRIVER=dummy # the same for all: no sound device to wait for
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
programs=(xlib sdl2 tsbox)
declare -A command=([xlib]="$work/floor_xlib $work/start.pgm" [sdl2]="$work/floor_sdl2 $work/start.pgm"
    [tsbox]="$build/tsbox")

run() { # NAME REST: one run's figures appended to NAME.txt
    # shellcheck disable=SC2086
    "$work/watch" --rest "$2" "$work/one.txt" ${command[$1]} >/dev/null 2>"$work/watch.err" ||
        { echo "the watcher failed on $1:" >&2; cat "$work/watch.err" >&2; exit 1; }
    cat "$work/one.txt" >>"$work/$1$2.txt"
}
for p in "${programs[@]}"; do run "$p" 0; done # libraries into the cache
for p in "${programs[@]}"; do : >"$work/${p}0.txt"; : >"$work/${p}10.txt"; done
for ((i = 0; i < runs; i++)); do
    for p in "${programs[@]}"; do run "$p" 0; done
done
for p in "${programs[@]}"; do run "$p" 10; done

# Field N of a program's runs, median.
figure() { cut -d' ' -f"$2" "$work/$1.txt" | median; }
for p in "${programs[@]}"; do
    read -r first first_kb first_cpu key key_most design <<<"$(for f in 1 2 3 4 5 6; do figure "${p}0" "$f"; done | tr '\n' ' ')"
    exit_ns=$(figure "${p}0" 8)
    peak=$(figure "${p}0" 9)
    wakeups=$(cut -d' ' -f7 "$work/${p}10.txt")
    echo "$p $first $first_kb $first_cpu $key $key_most $design $wakeups $exit_ns $peak"
done >"$work/figures.txt"

awk -v runs="$runs" '
    { name[NR] = $1; for (i = 2; i <= NF; i++) v[$1, i] = $i }
    function ms(x) { return sprintf("%.2f ms", x / 1e6) }
    function mb(x) { return sprintf("%.1f MB", x / 1024) }
    function times(p, i) { return sprintf("%.2f x", v[p, i] / v["xlib", i]) }
    END {
        printf "figure (median of %d runs)        plain Xlib   SDL2 renderer   tsbox       tsbox / Xlib   goal\n", runs
        printf "first frame                     %10s   %13s   %9s   %12s   within 6 x\n", ms(v["xlib", 2]), ms(v["sdl2", 2]), ms(v["tsbox", 2]), times("tsbox", 2)
        printf "peak memory at the first frame  %10s   %13s   %9s   %12s   within 2.5 x\n", mb(v["xlib", 3]), mb(v["sdl2", 3]), mb(v["tsbox", 3]), times("tsbox", 3)
        printf "peak memory over the run        %10s   %13s   %9s   %12s\n", mb(v["xlib", 10]), mb(v["sdl2", 10]), mb(v["tsbox", 10]), times("tsbox", 10)
        printf "CPU to the first frame          %10s   %13s   %9s   %12s\n", ms(v["xlib", 4]), ms(v["sdl2", 4]), ms(v["tsbox", 4]), times("tsbox", 4)
        printf "CPU for a vented design typed   %10s   %13s   %9s\n", ms(v["xlib", 7]), ms(v["sdl2", 7]), ms(v["tsbox", 7])
        printf "key to screen, median           %10s   %13s   %9s   %12s   within 1.5 x\n", ms(v["xlib", 5]), ms(v["sdl2", 5]), ms(v["tsbox", 5]), times("tsbox", 5)
        printf "key to screen, most             %10s   %13s   %9s\n", ms(v["xlib", 6]), ms(v["sdl2", 6]), ms(v["tsbox", 6])
        printf "wake-ups in 10 s at rest        %10d   %13d   %9d   %12s   0\n", v["xlib", 8], v["sdl2", 8], v["tsbox", 8], ""
        printf "F10 to the end of the process   %10s   %13s   %9s   %12s   within 10 ms\n", ms(v["xlib", 9]), ms(v["sdl2", 9]), ms(v["tsbox", 9]), times("tsbox", 9)
    }' "$work/figures.txt"

# A whole vented design in the runner, start to end of the process.
design='<F1>
2<Enter>
.4<Enter>
30<Enter>
<Enter>
<Enter>
<Enter>
!snap vented'
: >"$work/design.txt"
for ((i = 0; i < runs; i++)); do
    start=$(date +%s%N)
    "$build/tsbox-script" - "$work/out" <<<"$design" >/dev/null 2>&1
    echo $(($(date +%s%N) - start)) >>"$work/design.txt"
done
awk -v t="$(median <"$work/design.txt")" -v n="$runs" 'BEGIN {
    printf "a whole vented design in the runner (tsbox-script, start to end): %.1f ms (median of %d)\n", t / 1e6, n }'
