#!/usr/bin/env bash
# Starts and stops the Firebase Authentication emulator (npm firebase-tools,
# installed into tools/firebase-emulator by scripts/install-deps.sh) for the
# tests and the demo. Once installed it needs no network; it runs with the
# project id "demo-ulvo" and no UI. Its hub and logging ports are free ports
# of their own, so that several runs can share the machine, unless
# ULVO_AUTH_EMULATOR_HUB_PORT and ULVO_AUTH_EMULATOR_LOGGING_PORT name them (a
# port that is not a number from 1 to 65535, or that a program already
# listens on, stops the start).
#
#   scripts/auth-emulator.sh start STATE_DIR [HOST:PORT]
#       starts it on HOST:PORT (127.0.0.1 and a free port by default), waits
#       until it answers (at most ULVO_AUTH_EMULATOR_WAIT seconds, 300 by
#       default) and writes STATE_DIR/address (HOST:PORT), STATE_DIR/pid and
#       STATE_DIR/emulator.log;
#   scripts/auth-emulator.sh stop STATE_DIR
#       stops the emulator that STATE_DIR/pid names.
#
# The emulator writes every SMS code it sends to its log ("To verify the
# phone number ..., use the code ...") and lists them at
# GET /emulator/v1/projects/demo-ulvo/verificationCodes.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
EMULATOR_DIR=$ROOT/tools/firebase-emulator
PROJECT=${ULVO_AUTH_EMULATOR_PROJECT:-demo-ulvo}
command=${1:-}
STATE=${2:-}
[ -n "$command" ] && [ -n "$STATE" ] || { echo "usage: $0 start|stop STATE_DIR [HOST:PORT]" >&2; exit 2; }

# COUNT different free ports, one a line.
free_ports() {
  node "$ROOT/scripts/free-port.js" "$1"
}

stop() {
  if [ -f "$STATE/pid" ]; then
    pid=$(cat "$STATE/pid")
    # The emulator leads a process group of its own (setsid).
    kill -TERM -- "-$pid" 2>/dev/null || true
    for _ in $(seq 1 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL -- "-$pid" 2>/dev/null || true
    rm -f "$STATE/pid" "$STATE/address"
  fi
}

case "$command" in
start)
  FIREBASE=$EMULATOR_DIR/node_modules/.bin/firebase
  if [ ! -x "$FIREBASE" ]; then
    echo "The Authentication emulator is not installed: run scripts/install-deps.sh" >&2
    exit 1
  fi
  mkdir -p "$STATE"
  stop
  # Three different free ports in one go, for what is not given.
  mapfile -t spare < <(free_ports 3)
  [ "${#spare[@]}" -eq 3 ] || { echo "No free ports on 127.0.0.1" >&2; exit 1; }
  address=${3:-127.0.0.1:${spare[0]}}
  host=${address%:*}
  port=${address##*:}
  hub=${ULVO_AUTH_EMULATOR_HUB_PORT:-}
  logging=${ULVO_AUTH_EMULATOR_LOGGING_PORT:-}
  for setting in "ULVO_AUTH_EMULATOR_HUB_PORT:$hub" "ULVO_AUTH_EMULATOR_LOGGING_PORT:$logging"; do
    name=${setting%%:*}
    value=${setting#*:}
    [ -n "$value" ] || continue
    if ! [[ "$value" =~ ^[0-9]{1,5}$ ]] || [ "$((10#$value))" -lt 1 ] || [ "$((10#$value))" -gt 65535 ]; then
      echo "$name=$value is not a port (a number from 1 to 65535)" >&2
      exit 2
    fi
    if (exec 3<>"/dev/tcp/127.0.0.1/$((10#$value))") 2>/dev/null; then
      echo "$name: port $((10#$value)) is already in use on 127.0.0.1; choose another" >&2
      exit 1
    fi
  done
  hub=$((10#${hub:-${spare[1]}}))
  logging=$((10#${logging:-${spare[2]}}))
  if [ "$hub" = "$logging" ] || [ "$hub" = "$port" ] || [ "$logging" = "$port" ]; then
    echo "The emulator's own port ($port), hub port ($hub) and logging port ($logging) must differ" >&2
    exit 2
  fi
  cat >"$STATE/firebase.json" <<JSON
{
  "emulators": {
    "auth": { "host": "$host", "port": $port },
    "hub": { "host": "127.0.0.1", "port": $hub },
    "logging": { "host": "127.0.0.1", "port": $logging },
    "ui": { "enabled": false },
    "singleProjectMode": true
  }
}
JSON
  # Its own home and temporary folder: the CLI keeps settings there and must
  # not ask anything, and the hub's locator file (named after the project)
  # stays apart from other runs'.
  mkdir -p "$STATE/home/.config/configstore" "$STATE/tmp"
  # The CLI fetches its message of the day from a public address unless it
  # holds one fetched within a day: an empty one, fetched now, keeps it on
  # this machine.
  echo "{\"motd\": {\"fetched\": $(date +%s)000}}" >"$STATE/home/.config/configstore/firebase-tools.json"
  (
    cd "$STATE"
    HOME=$STATE/home XDG_CONFIG_HOME=$STATE/home/.config TMPDIR=$STATE/tmp CI=true FIREBASE_CLI_DISABLE_UPDATE_CHECK=true \
      exec setsid "$FIREBASE" emulators:start --only auth --project "$PROJECT" --config "$STATE/firebase.json" \
      </dev/null >"$STATE/emulator.log" 2>&1
  ) &
  echo $! >"$STATE/pid"
  # A busy machine may take a minute or more; ULVO_AUTH_EMULATOR_WAIT sets
  # the limit (seconds). Each question has a time-out of its own, so that a
  # port that takes the connection and never answers cannot hold the wait.
  wait_limit=${ULVO_AUTH_EMULATOR_WAIT:-300}
  deadline=$((SECONDS + wait_limit))
  while [ "$SECONDS" -lt "$deadline" ]; do
    if curl -sf --connect-timeout 2 --max-time 3 -o /dev/null "http://$address/emulator/v1/projects/$PROJECT/config"; then
      echo "$address" >"$STATE/address"
      echo "Authentication emulator on $address (project $PROJECT)"
      exit 0
    fi
    if ! kill -0 "$(cat "$STATE/pid")" 2>/dev/null; then
      echo "The Authentication emulator stopped:" >&2
      tail -n 20 "$STATE/emulator.log" >&2
      rm -f "$STATE/pid"
      exit 1
    fi
    sleep 0.1
  done
  echo "The Authentication emulator did not answer on $address within $wait_limit s" \
    "(is another program listening on that port?):" >&2
  tail -n 20 "$STATE/emulator.log" >&2
  stop
  exit 1
  ;;
stop)
  stop
  ;;
*)
  echo "usage: $0 start|stop STATE_DIR [HOST:PORT]" >&2
  exit 2
  ;;
esac
