#!/usr/bin/env bash
# The figures of the README's performance section, measured under a virtual X display:
#
#   tools/measure-window.sh BUILD_DIR [RUNS]   (default 20 runs of each; needs tools/packages/test.txt)
#
# - start-up to the first frame and peak memory, tsbox against a minimal SDL2 program that opens
#   a window of the same size (1440 x 1044, the first window on this 1600 x 1200 display) and
#   presents one frame of the same kind (a 720 x 348 texture scaled 2 x 3). Both are timed the same way: a launcher notes the moment just before it
#   starts the program, and a library slipped in before SDL notes the moment when the first
#   frame is presented on a shown window, with the peak memory (VmHWM) at that moment, then
#   ends the program. Medians of RUNS runs, the two programs taking turns.
# - CPU at rest: tsbox's processor time over 10 seconds of waiting at "Ready" (from 2 seconds after
#   its window appeared).
# - a whole vented design in the runner: tsbox-script on the README's first design, wall time.
set -euo pipefail
build=$(realpath "${1:?usage: $0 BUILD_DIR [RUNS]}")
runs=${2:-20}
here=$(cd "$(dirname "$0")/.." && pwd)

if [ "${MEASURE_INSIDE:-}" != yes ]; then
    work=$(mktemp -d "${TMPDIR:-/tmp}/tsbox-measure.XXXXXX")
    trap 'rm -rf "$work"' EXIT
    cat >"$work/minimal.c" <<'C'
/* The least an SDL2 program does to show such a picture: open the window, present one frame of
   a 720 x 348 streaming texture scaled 2 x 3 (as the window draws its screen), wait. */
#include <SDL.h>
int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* w = SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     1440, 1044, 0);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, 0) : NULL;
    SDL_Texture* t = r ? SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STREAMING, 720, 348) : NULL;
    if (!t) return 1;
    void* pixels;
    int pitch;
    if (SDL_LockTexture(t, NULL, &pixels, &pitch) == 0) {
        for (int y = 0; y < 348; ++y) {
            Uint32* row = (Uint32*)((Uint8*)pixels + y * pitch);
            for (int x = 0; x < 720; ++x) row[x] = (x + y) % 9 ? 0xFF000000u : 0xFFFFB000u;
        }
        SDL_UnlockTexture(t);
    }
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_Rect picture = {0, 0, 1440, 1044};
    SDL_RenderCopy(r, t, NULL, &picture);
    SDL_RenderPresent(r);
    SDL_Event e;
    while (SDL_WaitEvent(&e) && e.type != SDL_QUIT) {}
    SDL_Quit();
    return 0;
}
C
    cat >"$work/launch.c" <<'C'
/* launch PROGRAM...: notes the moment (CLOCK_MONOTONIC, ns) in MEASURE_T0, then becomes PROGRAM. */
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>
int main(int argc, char** argv) {
    if (argc < 2) return 2;
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    char text[32];
    snprintf(text, sizeof text, "%lld", (long long)t.tv_sec * 1000000000LL + t.tv_nsec);
    setenv("MEASURE_T0", text, 1);
    execv(argv[1], argv + 1);
    return 127;
}
C
    cat >"$work/first_frame.c" <<'C'
/* Slipped in before SDL: at the first frame presented on a shown window, writes "NANOSECONDS
   SINCE MEASURE_T0, VmHWM IN KB" to MEASURE_OUT and ends the program. */
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>
void SDL_RenderPresent(SDL_Renderer* renderer) {
    static void (*real)(SDL_Renderer*) = NULL;
    if (!real) real = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    real(renderer);
    SDL_Window* w = SDL_RenderGetWindow(renderer);
    if (!w || !(SDL_GetWindowFlags(w) & SDL_WINDOW_SHOWN)) return;
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    long long now = (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
    long long t0 = atoll(getenv("MEASURE_T0") ? getenv("MEASURE_T0") : "0");
    long hwm = -1;
    char line[256];
    FILE* status = fopen("/proc/self/status", "r");
    while (status && fgets(line, sizeof line, status)) {
        if (strncmp(line, "VmHWM:", 6) == 0) hwm = atol(line + 6);
    }
    if (status) fclose(status);
    FILE* out = fopen(getenv("MEASURE_OUT"), "w");
    if (out) {
        fprintf(out, "%lld %ld\n", now - t0, hwm);
        fclose(out);
    }
    _exit(0);
}
C
    # shellcheck disable=SC2046
    cc -O2 -o "$work/minimal" "$work/minimal.c" $(pkg-config --cflags --libs sdl2)
    cc -O2 -o "$work/launch" "$work/launch.c"
    # shellcheck disable=SC2046
    cc -O2 -shared -fPIC -o "$work/first_frame.so" "$work/first_frame.c" $(pkg-config --cflags sdl2) -ldl
    MEASURE_INSIDE=yes MEASURE_WORK="$work" timeout 600 xvfb-run -a \
        -s "-screen 0 1600x1200x24 -nolisten tcp -noreset" bash "$0" "$build" "$runs"
    exit
fi

# --- Inside the virtual display.
work=$MEASURE_WORK
unset SDL_VIDEODRIVER WAYLAND_DISPLAY
export SDL_AUDIODRIVER=dummy # the same for both: no sound device to wait for
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

first_frame() { # PROGRAM: one run's "ns kB"
    rm -f "$work/frame.txt"
    MEASURE_OUT="$work/frame.txt" LD_PRELOAD="$work/first_frame.so" timeout 20 "$work/launch" "$1" \
        >/dev/null 2>&1 || true
    [ -s "$work/frame.txt" ] || { echo "no first frame from $1" >&2; exit 1; }
    cat "$work/frame.txt"
}
: >"$work/tsbox.txt"
: >"$work/minimal.txt"
"$work/minimal" >/dev/null 2>&1 & # a first run of each, to have the libraries in the cache
sleep 1
kill $! 2>/dev/null || true
first_frame "$build/tsbox" >/dev/null
for ((i = 0; i < runs; i++)); do
    first_frame "$work/minimal" >>"$work/minimal.txt"
    first_frame "$build/tsbox" >>"$work/tsbox.txt"
done
t_min=$(cut -d' ' -f1 "$work/minimal.txt" | median)
t_box=$(cut -d' ' -f1 "$work/tsbox.txt" | median)
m_min=$(cut -d' ' -f2 "$work/minimal.txt" | median)
m_box=$(cut -d' ' -f2 "$work/tsbox.txt" | median)

# CPU at rest: ten seconds of waiting at "Ready".
"$build/tsbox" >/dev/null 2>&1 &
pid=$!
timeout 20 xdotool search --sync --onlyvisible --name '^tsbox$' >/dev/null
sleep 2
tick=$(getconf CLK_TCK)
before=$(awk '{print $14 + $15}' "/proc/$pid/stat")
sleep 10
after=$(awk '{print $14 + $15}' "/proc/$pid/stat")
kill "$pid"
wait "$pid" 2>/dev/null || true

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
t_design=$(median <"$work/design.txt")

awk -v tm="$t_min" -v tb="$t_box" -v mm="$m_min" -v mb="$m_box" -v n="$runs" \
    -v cpu="$((after - before))" -v tick="$tick" -v td="$t_design" 'BEGIN {
    printf "start-up to the first frame: tsbox %.1f ms, minimal SDL2 program %.1f ms: %.2f x (median of %d)\n", tb / 1e6, tm / 1e6, tb / tm, n
    printf "peak memory at the first frame: tsbox %.1f MB, minimal SDL2 program %.1f MB: %.2f x\n", mb / 1024, mm / 1024, mb / mm
    printf "CPU at rest: %d of %d clock ticks in 10 s (%.1f %%)\n", cpu, 10 * tick, 100 * cpu / (10 * tick)
    printf "a whole vented design in the runner (tsbox-script, start to end): %.1f ms (median of %d)\n", td / 1e6, n
}'
