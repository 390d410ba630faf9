#!/usr/bin/env bash
# heroes-road-server serves HTTPS from a certificate and key, and reads them again on SIGHUP:
# a renewed certificate is served to the next connections, and a broken renewal (a key that is
# not the certificate's) leaves the previous one in place with an error in the log.
#   server_tls_reload.sh SERVER_PROGRAM
set -euo pipefail
server=$1
for tool in openssl curl; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool missing"; exit 77; }
done
source "$(dirname "$0")/scratch_server.sh" tls
cd "$scratch"
key() { openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj "/CN=$1" -keyout "$1.key" -out "$1.csr" 2>/dev/null; }
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 -subj "/CN=Throw-away CA" \
  -keyout ca.key -out ca.pem 2>/dev/null
for name in other localhost; do
  key "$name"
  san=DNS:other.example
  [ "$name" = localhost ] && san=DNS:localhost,IP:127.0.0.1
  printf 'subjectAltName=%s\n' "$san" >"$name.ext"
  openssl x509 -req -in "$name.csr" -CA ca.pem -CAkey ca.key -CAcreateserial -days 1 -extfile "$name.ext" \
    -out "$name.pem" 2>/dev/null
done
cp other.pem cert.pem && cp other.key cert.key

start_server "$server" --db backend.sqlite --title TLS --tls-cert cert.pem --tls-key cert.key
url=https://localhost:$port/healthz
ok() { curl -sS --max-time 10 --cacert ca.pem "$url" >/dev/null 2>&1; }
reload() {
  local before
  before=$(grep -c 'event=tls_reload' server.log || true)
  kill -HUP "$server_pid"
  for _ in $(seq 100); do [ "$(grep -c 'event=tls_reload' server.log || true)" -gt "$before" ] && return; sleep 0.05; done
  fail "no answer to SIGHUP in the log"
}

if ok; then fail "a certificate for another host was taken for localhost"; fi
cp localhost.pem cert.pem && cp localhost.key cert.key
reload
ok || fail "the renewed certificate was not served after SIGHUP"
cp other.pem cert.pem  # the key stays localhost's: a broken renewal
reload
grep -q 'event=tls_reload_failed' server.log || fail "a broken renewal was not logged"
ok || fail "a broken renewal replaced the working certificate"
kill -0 "$server_pid" || fail "the server stopped"
echo "HTTPS: served, renewed on SIGHUP, a broken renewal refused"
