# What the tests of the real window under a virtual X display share. Sourced; the test sets
# work (its folder, where tsbox.err is), tsbox (the program), STEP_TIMEOUT (seconds, for every
# single wait), and keeps the running window's process in pid and its X window in win.

# fail WHAT: says what did not hold, and what tsbox wrote to stderr, and ends the test.
fail() {
    echo "FAIL: $*"
    if [ -s "$work/tsbox.err" ]; then
        echo "tsbox wrote to stderr:"
        sed 's/^/    /' "$work/tsbox.err"
    fi
    exit 1
}

# await_window: waits for the visible window named tsbox; leaves it in win.
await_window() {
    win=$(timeout "$STEP_TIMEOUT" xdotool search --sync --onlyvisible --name '^tsbox$' | head -n 1) ||
        fail "no window named tsbox appeared within ${STEP_TIMEOUT}s"
    [ -n "$win" ] || fail "no window named tsbox appeared"
}

# await_end SECONDS WHAT: tsbox must end within SECONDS of WHAT; leaves its status in
# end_status and pid empty.
await_end() {
    local limit=$1 what=$2 waited=0
    while kill -0 "$pid" 2>/dev/null && [ "$waited" -lt $((limit * 20)) ]; do
        sleep 0.05
        waited=$((waited + 1))
    done
    kill -0 "$pid" 2>/dev/null && fail "tsbox still runs ${limit}s after $what"
    end_status=0
    wait "$pid" || end_status=$?
    pid=""
}
