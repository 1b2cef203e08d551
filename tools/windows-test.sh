#!/usr/bin/env bash
# The Windows build's tests, under Debian's wine: builds it (tools/windows-build.sh), starts one
# wine prefix for the whole run, runs the unit tests built for Windows, the runner's files, the
# window on a virtual display against the native runner's snapshots, then tsbox-script.exe
# against the native tsbox-script on the committed key scripts and on random sessions (every
# snapshot's pixels and text, every beep, the messages and the exit status equal). Needs the
# native build (tools/test.sh).
# Usage: tools/windows-test.sh [NATIVE_BUILD_DIR] [WINDOWS_BUILD_DIR] [SESSIONS]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
native=$(realpath -m "${1:-"$here/build"}")
build=$(realpath -m "${2:-"$here/build-windows"}")
sessions=${3:-300}
if [ ! -x "$native/tsbox-script" ]; then
    echo "windows-test: no $native/tsbox-script; build the program first (tools/test.sh)" >&2
    exit 2
fi
"$here/tools/windows-build.sh" "$build"
# The window test compares with the native runner.
cmake "$build" -DTSBOX_NATIVE_SCRIPT="$native/tsbox-script" >/dev/null

# One prefix of the build's own, started once: a new prefix costs seconds, and wine's background
# services, started by the first program, keep the output streams they inherit open, so they are
# started here with their output going to files, never into a pipe that a test reads.
# The prefix's desktop is made on the virtual display the window test uses, so that wine sees
# the display's size.
export WINEPREFIX="$build/wine" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
logs="$build/logs"
mkdir -p "$logs" "$WINEPREFIX"
# Starts a virtual display of SIZE (as 1600x1200x24) and a free number, its messages into LOG;
# sets display and xvfb.
start_display() {
    local n
    for n in $(seq 20 99); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        Xvfb ":$n" -screen 0 "$1" -nolisten tcp >>"$2" 2>&1 &
        xvfb=$!
        local t
        for t in $(seq 50); do
            [ -e "/tmp/.X11-unix/X$n" ] && break
            kill -0 "$xvfb" 2>/dev/null || break
            sleep 0.1
        done
        if kill -0 "$xvfb" 2>/dev/null && [ -e "/tmp/.X11-unix/X$n" ]; then
            display=":$n"
            return 0
        fi
        kill "$xvfb" 2>/dev/null
    done
    return 1
}
start_display 1600x1200x24 "$logs/xvfb.log" || {
    echo "windows-test: no virtual display" >&2
    exit 1
}
export TSBOX_TEST_DISPLAY=$display DISPLAY=$display
# What a failing window test saw, for looking at afterwards.
export TSBOX_WINDOW_KEEP="$logs/window"
wineserver -p >"$logs/wineserver.log" 2>&1 </dev/null
trap 'wineserver -k >/dev/null 2>&1 </dev/null || true; kill $xvfb 2>/dev/null || true' EXIT
started=$(date +%s%N)
wineboot -i >"$logs/wineboot.log" 2>&1 </dev/null
echo "windows-test: wine prefix ready in $((($(date +%s%N) - started) / 1000000)) ms"

status=0
ctest --test-dir "$build" --output-on-failure || status=1
TSBOX_DIFFERENTIAL_JOBS=${TSBOX_DIFFERENTIAL_JOBS:-4} node "$here/tests/web/differential_test.mjs" \
    --scripts "$here/tests/web/scripts" "$native/tsbox-script" "$build/tsbox-script.exe" \
    "$sessions" || status=1
# The figure: start to first frame under wine against the Linux window, on the same display.
if [ -x "$native/tsbox" ]; then
    bash "$here/tests/windows/first_frame.sh" "$build/tsbox.exe" "$native/tsbox" 5 || true
fi
ls -l "$build/tsbox.exe" "$build/tsbox-script.exe" "$build"/tsbox-*-windows-x64.zip \
    "$build"/tsbox-*-setup.exe | awk '{print "size:", $5, $NF}'
exit $status
