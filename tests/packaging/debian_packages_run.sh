#!/usr/bin/env bash
# Builds the Debian packages from a finished build, unpacks them into a scratch root with
# dpkg -x (no root, no container), and runs what they hold from there: the game headless and
# with a screenshot script, the server answering /healthz. Checks the packages' declared
# dependencies too.
#   debian_packages_run.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
for tool in cpack dpkg-deb dpkg-shlibdeps curl; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool missing (Debian: cmake, dpkg-dev, curl)"
    exit 77
  fi
done
source "$(dirname "$0")/scratch_server.sh" packages

(cd "$scratch" && cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1) ||
  { cat "$scratch/cpack.log"; fail "cpack did not make the packages"; }
game_deb=$(ls "$scratch"/out/heroes-road_*.deb)
server_deb=$(ls "$scratch"/out/heroes-road-server_*.deb)

# dpkg-shlibdeps found the libraries the programs link.
game_depends=$(dpkg-deb -f "$game_deb" Depends)
server_depends=$(dpkg-deb -f "$server_deb" Depends)
for lib in libsdl2 libcurl fonts-noto-cjk; do
  grep -q "$lib" <<<"$game_depends" || fail "heroes-road does not depend on $lib: $game_depends"
done
for lib in libsqlite3 libpq libsodium; do
  grep -q "$lib" <<<"$server_depends" || fail "heroes-road-server does not depend on $lib: $server_depends"
done

root=$scratch/root
dpkg -x "$game_deb" "$root"
dpkg -x "$server_deb" "$root"
for f in usr/bin/heroes-road usr/bin/heroes-road-save usr/bin/heroes-road-server \
         usr/share/heroes-road/content/heroes.json usr/share/applications/org.heroesroad.HeroesRoad.desktop \
         usr/share/metainfo/org.heroesroad.HeroesRoad.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/heroes-road.svg usr/share/man/man6/heroes-road.6.gz \
         usr/share/man/man8/heroes-road-server.8.gz usr/share/man/man1/heroes-road-save.1.gz \
         usr/lib/systemd/system/heroes-road-server.service etc/default/heroes-road-server; do
  [ -e "$root/$f" ] || fail "the packages do not hold /$f"
done

dpkg-deb --info "$server_deb" conffiles | grep -qx /etc/default/heroes-road-server ||
  fail "/etc/default/heroes-road-server is not a conffile of heroes-road-server"

# Run from elsewhere than the build, with nothing pointing at the source tree.
cd "$scratch"
unset HR_CONTENT_DIR
export HOME=$scratch/home XDG_DATA_HOME=$scratch/home/data
mkdir -p "$HOME"
"$root/usr/bin/heroes-road" --headless --seconds 120 --quiet >"$scratch/headless.log" ||
  { cat "$scratch/headless.log"; fail "the installed game did not run headless"; }
grep -q '^summary:' "$scratch/headless.log" || fail "no summary from the headless game"
printf 'frames 30\nscreenshot %s/start.png\nquit\n' "$scratch" >"$scratch/shot.txt"
SDL_AUDIODRIVER=dummy "$root/usr/bin/heroes-road" --script "$scratch/shot.txt" --offline --data-dir "$scratch/data" \
  >"$scratch/script.log" 2>&1 || { cat "$scratch/script.log"; fail "the installed game did not play a script"; }
[ -s "$scratch/start.png" ] || fail "no screenshot from the installed game"

# The content read is the installed one: break it there and the game must say so.
cp "$root/usr/share/heroes-road/content/maps.json" "$scratch/maps.json"
echo '{' >"$root/usr/share/heroes-road/content/maps.json"
if "$root/usr/bin/heroes-road" --headless --seconds 1 --quiet >/dev/null 2>"$scratch/broken.log"; then
  fail "the installed game did not read its installed content"
fi
grep -q 'maps.json' "$scratch/broken.log" || fail "unexpected error: $(cat "$scratch/broken.log")"
cp "$scratch/maps.json" "$root/usr/share/heroes-road/content/maps.json"

start_server "$root/usr/bin/heroes-road-server" --db "$scratch/backend.sqlite" --title PKGTEST
health=$(curl -sS --max-time 10 "http://127.0.0.1:$port/healthz") || fail "no answer from /healthz"
[ "$health" = '{"status":"ok"}' ] || fail "/healthz answered $health"
echo "packages: $(basename "$game_deb") $(basename "$server_deb"): installed programs run, /healthz ok"
