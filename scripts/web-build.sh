#!/usr/bin/env bash
# Builds the browser version of the game into build/web/page: its libraries first (cached in
# $HR_WEB_DEPS, default build/web-deps, by scripts/web-deps.sh), then the web preset.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/web-deps.sh
export NODE_PATH=/usr/share/nodejs
cmake --preset web >/dev/null
cmake --build build/web --parallel "${HR_WEB_JOBS:-8}"
echo "web-build: the page is in build/web/page"
