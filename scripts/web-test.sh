#!/usr/bin/env bash
# The browser version in a real browser: builds it (scripts/web-build.sh), then plays it in
# Debian's headless Chromium against the release build's heroes-road-server
# (tests/web/play_test.py). Screenshots land in build/web/screenshots.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/web-build.sh
[ -x build/release/src/server/heroes-road-server ] || { echo "web-test: build the release preset first" >&2; exit 1; }
ls -l build/web/page
# Debian's python, where python3-websocket is, whatever python3 comes first on the PATH.
/usr/bin/python3 tests/web/play_test.py build/release/src/server/heroes-road-server build/web/page build/web/screenshots
