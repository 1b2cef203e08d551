#!/usr/bin/env bash
# The figure for the README: start to first frame of tsbox.exe under wine against the Linux
# window, on the same virtual display: from the moment a program is started to the moment its
# window is on the display showing the start-up screen (the window found, then the display
# dumped until it shows lit pixels), the median of RUNS starts each, and the ratio.
#
#   first_frame.sh TSBOX_EXE TSBOX [RUNS]   (DISPLAY set; the wine prefix started)
set -uo pipefail
exe=$1
native=$2
runs=${3:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

now_ms() { echo $(($(date +%s%N) / 1000000)); }
# Milliseconds from start to first frame of one run of COMMAND...
one_run() {
    local started window=
    started=$(now_ms)
    "$@" >/dev/null 2>&1 </dev/null &
    local pid=$!
    while [ -z "$window" ]; do
        window=$(xdotool search --onlyvisible --name '^tsbox' 2>/dev/null | head -1)
        [ $(($(now_ms) - started)) -gt 10000 ] && break
    done
    # The window is shown; its first frame is there once the display shows lit pixels.
    while [ -n "$window" ]; do
        if xwd -root -silent 2>/dev/null | xwdtopnm 2>/dev/null | ppmhist -noheader 2>/dev/null |
            awk '$1 > 128 {lit = 1} END {exit !lit}'; then
            break
        fi
        [ $(($(now_ms) - started)) -gt 10000 ] && break
    done
    local ms=$(($(now_ms) - started))
    xdotool key --window "$window" F10 2>/dev/null
    sleep 0.3
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    sleep 0.3
    echo "$ms"
}
median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

for _ in $(seq "$runs"); do one_run wine "$exe"; done | median >"$work/wine"
for _ in $(seq "$runs"); do one_run "$native"; done | median >"$work/native"
wine_ms=$(cat "$work/wine")
native_ms=$(cat "$work/native")
echo "first frame: tsbox.exe under wine ${wine_ms} ms, the Linux window ${native_ms} ms" \
    "(medians of $runs), $(awk -v a="$wine_ms" -v b="$native_ms" 'BEGIN {printf "%.2f", a / b}') ×"
