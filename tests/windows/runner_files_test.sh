#!/usr/bin/env bash
# tsbox-script.exe under wine keeps the runner's promises about its files: a link, a dangling
# link or a hard link of a snapshot's name is replaced, never written through; a directory of
# that name stops the run with status 2 before either file of the pair moves; an output
# directory that cannot be made is status 2; Ctrl+C ends a run between pairs; nothing temporary
# is left behind. The wine prefix
# must be started (tools/windows-test.sh).
# Usage: tests/windows/runner_files_test.sh TSBOX_SCRIPT_EXE
set -uo pipefail
exe=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0
check() { # NAME CONDITION...
    local name=$1
    shift
    if "$@"; then passed=$((passed + 1)); else echo "FAILED: $name"; failed=$((failed + 1)); fi
}
winpath() { echo "Z:${1//\//\\}"; }
run() { # SCRIPT_TEXT OUTDIR: the status, standard error in $work/err
    printf '%s' "$1" >"$work/s.keys"
    wine "$exe" "$(winpath "$work/s.keys")" "$(winpath "$2")" >"$work/out" 2>"$work/err" </dev/null
}

# Links, a dangling link and a hard link of the snapshots' names.
out="$work/links"
mkdir -p "$out"
echo precious >"$work/victim"
ln -s "$work/victim" "$out/a.png"
ln -s "$work/victim" "$out/a.txt"
ln -s "$work/nowhere" "$out/d.png"
ln "$work/victim" "$out/b.png"
run $'!snap a\n!snap b\n!snap d\n<F1>\n!snap a\n' "$out"
status=$?
check "links: status 0" [ "$status" -eq 0 ]
check "links: the linked file is untouched" [ "$(cat "$work/victim")" = precious ]
check "links: nothing made where a dangling link pointed" [ ! -e "$work/nowhere" ]
for f in a.png a.txt b.png b.txt d.png d.txt; do
    check "links: $f is a file of its own" [ -f "$out/$f" ] && [ ! -L "$out/$f" ]
done
check "links: the hard link's other name keeps its data" [ "$(stat -c %h "$work/victim")" -eq 1 ]
check "links: the last snapshot is the one after F1" grep -q 'Vas' "$out/a.txt"

# A directory of the text's name: nothing of the pair moves, status 2 with the reason.
out="$work/directory"
mkdir -p "$out/c.txt"
run $'!snap c\n' "$out"
status=$?
check "directory: status 2" [ "$status" -eq 2 ]
check "directory: the reason" grep -q 'cannot write .*c\.txt: Is a directory' "$work/err"
check "directory: no picture without its text" [ ! -e "$out/c.png" ]

# An output directory under a file cannot be made.
run $'!snap x\n' "$work/victim/sub"
check "no directory: status 2" [ $? -eq 2 ]
check "no directory: the reason" grep -q 'cannot create output directory' "$work/err"

# Ctrl+C during a long run of snapshots (wine hands SIGINT to the program as Ctrl+C): the run
# ends as Windows' own handler ends it (0xC000013A, of which the low byte is the status here),
# after the pair being written; every picture has its text, and no temporary file is left.
for round in 1 2 3 4 5; do
    out="$work/interrupted-$round"
    for i in $(seq 1 4000); do echo "!snap s$i"; done >"$work/long.keys"
    wine "$exe" "$(winpath "$work/long.keys")" "$(winpath "$out")" >/dev/null 2>&1 </dev/null &
    pid=$!
    for _ in $(seq 100); do
        [ "$(find "$out" -name '*.txt' 2>/dev/null | wc -l)" -ge $((round * 20)) ] && break
        sleep 0.05
    done
    kill -INT "$pid"
    wait "$pid"
    status=$?
    check "Ctrl+C $round: ended with $status, not 58 (0xC000013A)" [ "$status" -eq 58 ]
    pictures=$(find "$out" -name '*.png' | wc -l)
    texts=$(find "$out" -name '*.txt' | wc -l)
    check "Ctrl+C $round: $pictures pictures, $texts texts" [ "$pictures" -eq "$texts" ]
    check "Ctrl+C $round: no temporary file is left" [ -z "$(find "$out" -name '.tsbox-*')" ]
done

# Nothing temporary is left anywhere.
check "no temporary file is left" [ -z "$(find "$work" -name '.tsbox-*')" ]

echo "runner files under wine: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
