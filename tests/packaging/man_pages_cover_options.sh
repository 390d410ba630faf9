#!/usr/bin/env bash
# Every option a program's --help lists is described in its man page, so the two stay in step.
#   man_pages_cover_options.sh GAME SERVER SAVE_TOOL MAN_DIR
set -euo pipefail
game=$1 server=$2 save=$3 man=$4
missing=0
check() {  # check PAGE HELP_TEXT
  local page=$1 help=$2 option
  for option in $(grep -o -- '--[a-z][a-z-]*' <<<"$help" | sort -u); do
    # roff writes a hyphen in an option as \-
    if ! grep -q -- "${option//-/\\\\-}" "$page"; then
      echo "$(basename "$page") does not describe $option: add it to packaging/man/$(basename "$page")"
      missing=1
    fi
  done
}
check "$man/heroes-road.6" "$("$game" --help; "$game" --headless --help)"
check "$man/heroes-road-server.8" "$("$server" --help)"
check "$man/heroes-road-save.1" "$("$save" --help)"
exit $missing
