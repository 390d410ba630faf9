#!/usr/bin/env bash
# systemd-analyze verify accepts the service's unit: its settings, its commands (with the
# program at /usr/bin read from the build instead) and its man page.
#   systemd_unit_verifies.sh UNIT SERVER_PROGRAM MAN_PAGE_GZ
set -euo pipefail
unit=$1 server=$2 man_page=$3
if ! command -v systemd-analyze >/dev/null; then
  echo "SKIP: systemd-analyze missing (no systemd here): the unit is not verified"
  exit 77
fi
grep -qx 'ExecStart=/usr/bin/heroes-road-server $HR_OPTIONS' "$unit" || { echo "FAIL: ExecStart is not the packaged program"; exit 1; }
scratch=$(mktemp -d /tmp/hr-unit-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/man/man8"
cp "$man_page" "$scratch/man/man8/"
sed "s|/usr/bin/heroes-road-server|$server|g" "$unit" >"$scratch/heroes-road-server.service"
man_check=--man=yes
command -v man >/dev/null || man_check=--man=no
MANPATH=$scratch/man systemd-analyze verify "$man_check" "$scratch/heroes-road-server.service"
echo "systemd-analyze verify: heroes-road-server.service ok"
