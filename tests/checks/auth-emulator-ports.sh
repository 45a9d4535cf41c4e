#!/usr/bin/env bash
# The Authentication emulator's hub and logging ports, chosen through
# ULVO_AUTH_EMULATOR_HUB_PORT and ULVO_AUTH_EMULATOR_LOGGING_PORT: a value that
# is no port, or ports that clash, stop the start with a message; chosen free
# ports are the ones the emulator's hub and logging listen on.
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
SCRIPT=$ROOT/scripts/auth-emulator.sh
STATE=$(mktemp -d "${TMPDIR:-/tmp}/auth-ports.XXXXXX")
trap '"$SCRIPT" stop "$STATE/run" >/dev/null 2>&1; rm -rf "$STATE"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
free_ports() {
  node "$ROOT/scripts/free-port.js" "$1"
}

# Refused before anything starts: status 2 and the setting named.
for case in "ULVO_AUTH_EMULATOR_HUB_PORT=abc" "ULVO_AUTH_EMULATOR_HUB_PORT=0" \
            "ULVO_AUTH_EMULATOR_LOGGING_PORT=70000" "ULVO_AUTH_EMULATOR_LOGGING_PORT=-5"; do
  message=$(env "$case" "$SCRIPT" start "$STATE/refused" 2>&1)
  status=$?
  name=${case%%=*}
  [ "$status" -eq 2 ] || fail "$case: status $status, expected 2"
  grep -q "$name=.* is not a port" <<<"$message" || fail "$case: message '$message'"
  [ ! -f "$STATE/refused/pid" ] || fail "$case: the emulator was started"
done
same=$(free_ports 1)
message=$(ULVO_AUTH_EMULATOR_HUB_PORT=$same ULVO_AUTH_EMULATOR_LOGGING_PORT=$same "$SCRIPT" start "$STATE/refused" 2>&1)
status=$?
[ "$status" -eq 2 ] || fail "same hub and logging port: status $status, expected 2"
grep -q "must differ" <<<"$message" || fail "same hub and logging port: message '$message'"

# Started on the ports asked for.
mapfile -t ports < <(free_ports 3)
auth=${ports[0]} hub=${ports[1]} logging=${ports[2]}
if ULVO_AUTH_EMULATOR_HUB_PORT=$hub ULVO_AUTH_EMULATOR_LOGGING_PORT=$logging \
    "$SCRIPT" start "$STATE/run" "127.0.0.1:$auth"; then
  # The hub lists the running emulators; the logging port takes connections.
  answer=$(curl -sf --max-time 10 "http://127.0.0.1:$hub/emulators") || fail "no hub on port $hub"
  listed=$(node -e 'const e=JSON.parse(process.argv[1]);console.log([e.auth,e.hub,e.logging].map(x=>x&&x.port).join(" "))' "$answer")
  [ "$listed" = "$auth $hub $logging" ] || fail "the hub lists ports '$listed', expected '$auth $hub $logging'"
  (exec 3<>"/dev/tcp/127.0.0.1/$logging") 2>/dev/null || fail "nothing listens on the logging port $logging"
else
  fail "the emulator did not start with hub $hub and logging $logging"
fi
[ "$failures" -eq 0 ] && echo "auth emulator ports: all checks passed"
exit $((failures > 0))
