#!/usr/bin/env bash
# The desktop entry and the AppStream metadata pass the freedesktop validators.
#   validate_desktop_files.sh PACKAGING_DIR
set -euo pipefail
dir=$1
if ! command -v desktop-file-validate >/dev/null || ! command -v appstreamcli >/dev/null; then
  echo "SKIP: desktop-file-validate or appstreamcli missing (Debian: desktop-file-utils, appstream)"
  exit 77
fi
desktop-file-validate "$dir/org.heroesroad.HeroesRoad.desktop"
appstreamcli validate --no-net "$dir/org.heroesroad.HeroesRoad.metainfo.xml"
