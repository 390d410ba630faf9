#!/usr/bin/env bash
# Sets everything up and runs every test: packages, build (release with assertions), tests.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/bootstrap.sh
cmake --preset release
cmake --build build/release --parallel "$(nproc)"

run_tests=(ctest --test-dir build/release --output-on-failure --parallel "$(nproc)" --timeout 900)
if [ -x scripts/with-postgres.sh ]; then
  # The backend's tests also run against a throwaway PostgreSQL when one can be started.
  bash scripts/with-postgres.sh "${run_tests[@]}"
else
  "${run_tests[@]}"
fi

# The browser version: built with its cached libraries and played in a real browser.
bash scripts/web-test.sh
