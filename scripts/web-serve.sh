#!/usr/bin/env bash
# Builds the browser version and serves it, with the game's backend, on http://127.0.0.1:PORT
# (8080 unless given). Open http://127.0.0.1:PORT/?portal=ID&name=NAME&token=TOKEN to play as a
# portal player, or http://127.0.0.1:PORT/?guest as a portal guest. The backend's database is
# build/web/backend.sqlite.
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8080}
bash scripts/web-build.sh
if [ ! -x build/release/src/server/heroes-road-server ]; then
  cmake --preset release >/dev/null
  cmake --build build/release --parallel 8 --target heroes-road-server
fi
server=build/release/src/server/heroes-road-server
db=build/web/backend.sqlite
"$server" --db "$db" admin seed-game-title-data HEROESROADWEB >/dev/null
echo "web-serve: http://127.0.0.1:$port/?guest (Ctrl-C stops)"
exec "$server" --db "$db" --port "$port" --title HEROESROAD,HEROESROADWEB --web-root build/web/page
