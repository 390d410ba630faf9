#!/usr/bin/env bash
# What the service does on its first start, run by hand: init-admin-key makes a key file of
# mode 0600 and keeps it on the next run; the server then takes that key for the admin API;
# with its standard error on the journal (JOURNAL_STREAM naming it) lines carry the journal's
# priority prefixes instead of level words.
#   server_first_run.sh SERVER_PROGRAM
set -euo pipefail
server=$1
source "$(dirname "$0")/scratch_server.sh" first-run

key_file=$scratch/state/admin.key
mkdir -p "$scratch/state"
(umask 022 && "$server" init-admin-key "$key_file") >/dev/null || fail "init-admin-key failed"
[ "$(stat -c %a "$key_file")" = 600 ] || fail "the key file has mode $(stat -c %a "$key_file")"
grep -qxE '[0-9a-f]{64}' "$key_file" || fail "the key file does not hold a 256-bit hex key"
first=$(cat "$key_file")
"$server" init-admin-key "$key_file" | grep -q kept || fail "a second run did not keep the key"
[ "$(cat "$key_file")" = "$first" ] || fail "a second run changed the key"
ln -s "$key_file" "$scratch/link.key"
if "$server" init-admin-key "$scratch/link.key" 2>/dev/null; then fail "init-admin-key wrote through a link"; fi

log=$scratch/server.log
: >"$log"
JOURNAL_STREAM=$(stat -c %d:%i "$log") HR_ADMIN_KEY_FILE=$key_file \
  start_server "$server" --db "$scratch/state/backend.sqlite" --title FIRSTRUN
url=http://127.0.0.1:$port/Admin/GetTitleData
status() { curl -s -o /dev/null -w '%{http_code}' -X POST -H 'Content-Type: application/json' "$@" -d '{}' "$url"; }
[ "$(status -H "X-SecretKey: $first")" = 200 ] || fail "the admin API refused the key from the file"
[ "$(status -H "X-SecretKey: ${first/a/b}x")" != 200 ] || fail "the admin API took a wrong key"
stop_server
grep -q '^<6>event=' "$log" || { cat "$log"; fail "no journal-style information line"; }
if grep -q '^\[info\]\|^\[error\]' "$log"; then fail "level words in the journal: $(head -3 "$log")"; fi
if grep -q "$first" "$log"; then fail "the admin key was logged"; fi
echo "first run: key file 0600, kept, taken by the server; journal log lines"
