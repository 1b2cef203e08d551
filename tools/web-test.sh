#!/usr/bin/env bash
# The browser tests: builds the site and the runner for node (tools/web-build.sh), installs the
# pinned playwright-core from tests/web/package-lock.json (never a browser of its own: the tests
# drive Debian's chromium), then runs the page in headless chromium against tsbox-script (parity,
# the page's own behaviour, the figures), both runners on one table of signal, directory and
# input cases, and the node build against the native runner on random sessions. Needs the native
# build (tools/test.sh); installs the rest of what it needs.
# Usage: tools/web-test.sh [NATIVE_BUILD_DIR] [WEB_BUILD_DIR] [SESSIONS]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
native=${1:-"$here/build"}
web=${2:-"$here/build-web"}
sessions=${3:-300}
if [ ! -x "$native/tsbox-script" ]; then
    echo "web-test: no $native/tsbox-script; build the program first (tools/test.sh)" >&2
    exit 2
fi

"$here/tools/web-build.sh" "$web"
(cd "$here/tests/web" &&
    PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund)

status=0
node "$here/tests/web/browser_test.mjs" "$web/site" "$native/tsbox-script" || status=1
node "$here/tests/web/runner_promises_test.mjs" "$native/tsbox-script" "$web/tsbox-script.js" ||
    status=1
node "$here/tests/web/differential_test.mjs" "$native/tsbox-script" "$web/tsbox-script.js" \
    "$sessions" || status=1
exit $status
