#!/usr/bin/env bash
# Checks the direction of the #include lines: every folder of the program includes only itself
# and the folders below it (console <- graph <- core <- design, construction <- core/program),
# core/design_state.h and core/service_points.h are open to all, no part of the program includes
# a front end, and no front end includes another (what they share is in console/frontend/, which
# includes only console/).
# Tests, benchmarks and the front ends themselves may include what they test or present.
# Usage: tools/check-includes.sh [SOURCE_DIR]
set -euo pipefail
root=${1:-"$(cd "$(dirname "$0")/.." && pwd)"}
cd "$root"

# The folders each part may include (as include-path prefixes).
allowed_for() {
    case "$1" in
    console/frontend/*) echo "console/[^/]*$ console/frontend/" ;;
    console/*/*) echo "FRONTEND" ;; # a front end: anything but another front end
    console/*) echo "console/[^/]*$" ;;
    graph/*) echo "console/[^/]*$ graph/" ;;
    core/program.*) echo "console/[^/]*$ graph/ core/ design/ construction/" ;;
    core/*) echo "console/[^/]*$ graph/ core/" ;;
    design/*) echo "console/[^/]*$ graph/ core/ design/" ;;
    construction/*) echo "console/[^/]*$ graph/ core/ construction/" ;;
    *) echo "ANY" ;;
    esac
}

bad=0
while IFS= read -r file; do
    case "$file" in *_test.cpp | *_bench.cpp) continue ;; esac
    allowed=$(allowed_for "$file")
    [ "$allowed" = ANY ] && continue
    if [ "$allowed" = FRONTEND ]; then
        own=$(echo "$file" | cut -d/ -f1-2)
        while IFS=: read -r line target; do
            case "$target" in
            console/frontend/* | "$own"/*) ;;
            console/*/*)
                echo "$file:$line: includes $target, another front end's"
                bad=1
                ;;
            esac
        done < <(grep -n -E '^\s*#\s*include\s+"' "$file" | sed -E 's/^([0-9]+):\s*#\s*include\s+"([^"]+)".*/\1:\2/')
        continue
    fi
    while IFS=: read -r line target; do
        case "$target" in core/design_state.h | core/service_points.h) continue ;; esac
        case "$target" in core/program.h) [[ "$file" == core/program.* ]] || {
            echo "$file:$line: includes $target (only the front ends and tests start the program)"
            bad=1
            continue
        } ;; esac
        ok=0
        for prefix in $allowed; do
            if [[ "$target" =~ ^$prefix ]]; then ok=1; break; fi
        done
        if [ $ok -eq 0 ]; then
            echo "$file:$line: includes $target, which is not below it"
            bad=1
        fi
    done < <(grep -n -E '^\s*#\s*include\s+"' "$file" | sed -E 's/^([0-9]+):\s*#\s*include\s+"([^"]+)".*/\1:\2/')
done < <(find console graph core design construction -name '*.h' -o -name '*.cpp' | sort)

if [ $bad -ne 0 ]; then
    echo "include directions: FAILED" >&2
    exit 1
fi
echo "include directions: ok"
