#!/usr/bin/env bash
# Builds the browser build's libraries (SDL2, freetype, SDL2_ttf, SDL2_image, SDL2_mixer, liblzf)
# from Debian's source packages with emscripten, into one cache folder ($HR_WEB_DEPS, default
# build/web-deps) that later runs reuse: a library already installed there is not built again.
# (The page's font is cut by the build itself, with scripts/web-font.sh.) emscripten's own ports download their sources, which cannot
# work here, so we build the same libraries from Debian's sources instead.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
deps=$(realpath -m "${HR_WEB_DEPS:-build/web-deps}")
prefix=$deps/prefix
src=$deps/src
mkdir -p "$prefix" "$src"

need=(emscripten dpkg-dev python3-fonttools fonts-noto-cjk nlohmann-json3-dev liblzf-dev)
missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Debian's emcc needs acorn from Debian's node modules at -O1 and above.
export NODE_PATH=/usr/share/nodejs
export EM_PKG_CONFIG_PATH=$prefix/lib/pkgconfig
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig
jobs=${HR_WEB_JOBS:-8}
# The game runs threads (the store's writer, the audio renderer), so every library is built for
# shared memory too: wasm-ld refuses to mix.
cflags="-O2 -pthread"
cmake_common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix"
              -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS="$cflags" -DCMAKE_CXX_FLAGS="$cflags"
              -DCMAKE_FIND_ROOT_PATH="$prefix")

# apt-get source through a private configuration: deb-src lines for the mirrors this machine
# already uses, without touching /etc.
fetch_source() {  # package [apt-get source options...]
  local pkg=$1; shift
  if compgen -G "$src/$pkg-*/" >/dev/null || compgen -G "$src/${pkg}_*.orig.tar.*" >/dev/null; then return; fi
  local apt=$deps/apt
  if [ ! -f "$apt/apt.conf" ]; then
    mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/sources.list.d"
    : >"$apt/sources.list"
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] && sed 's/^Types: deb$/Types: deb-src/' "$f" >"$apt/sources.list.d/$(basename "$f")"
    done
    if [ -f /etc/apt/sources.list ]; then
      sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >"$apt/sources.list"
    fi
    cat >"$apt/apt.conf" <<CONF
Dir::Etc::sourcelist "$apt/sources.list";
Dir::Etc::sourceparts "$apt/sources.list.d";
Dir::State::Lists "$apt/lists";
Dir::Cache "$apt/cache";
APT::Get::AllowUnauthenticated "false";
CONF
    APT_CONFIG=$apt/apt.conf apt-get update -q
  fi
  (cd "$src" && APT_CONFIG=$deps/apt/apt.conf apt-get source -q "$@" "$pkg")
}

source_dir() {  # package -> the unpacked source folder
  local d
  d=$(find "$src" -maxdepth 1 -mindepth 1 -type d -name "$1-*" | head -n1)
  [ -n "$d" ] || { echo "web-deps: no source for $1" >&2; exit 1; }
  echo "$d"
}

built() { [ -f "$deps/stamps/$1" ]; }
mark() { mkdir -p "$deps/stamps"; touch "$deps/stamps/$1"; }

# Builds one source package with emcmake and installs it into the prefix, unless done before.
build_with_cmake() {  # name package cmake-options...
  local name=$1 pkg=$2; shift 2
  built "$name" && return
  fetch_source "$pkg"
  local d
  d=$(source_dir "$pkg")
  rm -rf "$deps/build/$name" && mkdir -p "$deps/build/$name"
  (cd "$deps/build/$name" && emcmake cmake "$d" "${cmake_common[@]}" "$@" >configure.log &&
     cmake --build . -j"$jobs" >make.log && cmake --install . >install.log)
  mark "$name"
}

build_with_cmake sdl2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=ON -DSDL_ASSEMBLY=OFF
build_with_cmake freetype freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build_with_cmake sdl2_ttf libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
  -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" \
  -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2"
# PNG only (the screenshots), through the library's own built-in reader and writer.
build_with_cmake sdl2_image libsdl2-image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF \
  -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2"
# The game's sounds are WAV; every codec that would need another library stays off.
build_with_cmake sdl2_mixer libsdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF \
  -DSDL2MIXER_WAVE=ON -DSDL2_DIR="$prefix/lib/cmake/SDL2"

if ! built lzf; then
  fetch_source liblzf --tar-only
  rm -rf "$deps/build/lzf" && mkdir -p "$deps/build/lzf"
  # Debian's header (liblzf-dev), which declares the functions for C++ callers too.
  tar -xf "$(ls "$src"/liblzf_*.orig.tar.* | head -n1)" -C "$deps/build/lzf" --strip-components=1
  (cd "$deps/build/lzf" && emcc $cflags -c lzf_c.c lzf_d.c && emar rcs liblzf.a lzf_c.o lzf_d.o &&
     mkdir -p "$prefix/include" "$prefix/lib" && cp /usr/include/liblzf/lzf.h "$prefix/include/" && cp liblzf.a "$prefix/lib/")
  mark lzf
fi

# The JSON library is headers only: Debian's own, copied so that no host header path reaches the
# browser build.
mkdir -p "$prefix/include"
rm -rf "$prefix/include/nlohmann" && cp -r /usr/include/nlohmann "$prefix/include/"

echo "web-deps: ready in $deps"
