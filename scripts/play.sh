#!/usr/bin/env bash
# Sets everything up and starts the game. Extra arguments go to the game (see heroes-road --help).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/bootstrap.sh
cmake --preset release >/dev/null
cmake --build build/release --parallel "$(nproc)" --target heroes-road
exec build/release/src/app/heroes-road "$@"
