#!/usr/bin/env bash
# Installs every Debian package that building, playing and testing Heroes Road needs.
# Safe to run again: packages already present are left as they are.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev lld
  # libraries of the game and the backend
  nlohmann-json3-dev liblzf-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev libfontconfig-dev fonts-noto-cjk
  libcurl4-openssl-dev ca-certificates libssl-dev openssl
  librestinio-dev libasio-dev libfmt-dev libhttp-parser-dev
  libsqlite3-dev libpq-dev libsodium-dev rapidjson-dev zlib1g-dev
  # the browser build (scripts/web-deps.sh) and its test in a real browser
  emscripten dpkg-dev python3-fonttools chromium python3-websocket
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev postgresql
  # packaging checks: the installed programs' /healthz, the desktop entry and AppStream validators
  curl desktop-file-utils appstream
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "bootstrap: all packages present"
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "bootstrap: installing ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
