#!/usr/bin/env bash
# Installs, builds and runs the demo: the local fake back end on 127.0.0.1,
# the virtual Ulvo device on a pseudo-terminal, and the program pointed at
# both.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
if [ ! -x "$BUILD_DIR/bin/quorvantel" ]; then
  echo "run-demo: the first run installs the packages it needs and builds the program,"
  echo "          the fake back end and the virtual device (not the tests); that takes"
  echo "          a while (see the README); later runs start in under a minute."
fi
BIN=$BUILD_DIR/bin
API_PORT=${ULVO_API_PORT:-8080}
ASSISTANT_PORT=${ULVO_ASSISTANT_PORT:-4101}
AUTH_EMULATOR=${ULVO_AUTH_EMULATOR:-127.0.0.1:9099}
AUTH_PORT=${AUTH_EMULATOR##*:}
# How long the Authentication emulator may take to answer (seconds).
AUTH_WAIT=${ULVO_AUTH_EMULATOR_WAIT:-90}
RUN_DIR=$(mktemp -d /tmp/ulvo-demo.XXXXXX)
# The logs stay after the demo ends.
LOG_DIR=$BUILD_DIR/demo-logs
mkdir -p "$LOG_DIR"
BACKEND_LOG=$LOG_DIR/backend.log
DEVICE_LINK=$RUN_DIR/ulvo-device
# The ids the fake back end's device filter asks for.
VID=1155
PID=22336

# The program must talk to this demo's back end, never to whatever else
# listens on these ports.
port_in_use() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
for entry in "$API_PORT:the fake back end's REST API:ULVO_API_PORT=18080" \
             "$ASSISTANT_PORT:the fake back end's assistant service:ULVO_ASSISTANT_PORT=14101" \
             "$AUTH_PORT:the Firebase Authentication emulator:ULVO_AUTH_EMULATOR=127.0.0.1:19099" \
             "${ULVO_AUTH_EMULATOR_HUB_PORT:-}:the emulator's hub:ULVO_AUTH_EMULATOR_HUB_PORT=14400" \
             "${ULVO_AUTH_EMULATOR_LOGGING_PORT:-}:the emulator's logging:ULVO_AUTH_EMULATOR_LOGGING_PORT=14500"; do
  IFS=: read -r port what setting <<<"$entry"
  [ -n "$port" ] || continue
  # A setting that is not a port is named as it was given.
  if ! [[ "$port" =~ ^[0-9]{1,5}$ ]] || [ "$((10#$port))" -lt 1 ] || [ "$((10#$port))" -gt 65535 ]; then
    name=${setting%%=*}
    problem="$name=$port is not a port"
    [ "$name" != ULVO_AUTH_EMULATOR ] || problem="$name=$AUTH_EMULATOR does not end in a port"
    echo "run-demo: $problem (a number from 1 to 65535) for $what." >&2
    echo "Choose another, for example:" >&2
    echo "  $setting scripts/run-demo.sh" >&2
    rm -rf "$RUN_DIR"
    exit 2
  fi
  if port_in_use "$port"; then
    echo "run-demo: port $port ($what) is already in use on 127.0.0.1." >&2
    echo "Stop the program that listens there, or choose another port, for example:" >&2
    echo "  $setting scripts/run-demo.sh" >&2
    rm -rf "$RUN_DIR"
    exit 1
  fi
done

BACKEND=
DEVICE=
CODES=
AUTH_START=
cleanup() {
  kill $BACKEND $DEVICE $AUTH_START 2>/dev/null || true
  if [ -n "$CODES" ]; then kill -- "-$CODES" 2>/dev/null || true; fi
  scripts/auth-emulator.sh stop "$RUN_DIR/auth" || true
  rm -rf "$RUN_DIR"
}
trap cleanup EXIT
# The Firebase Authentication emulator (for the two-step user's phone step)
# takes longest to start: it starts first, once installed, beside the
# installation check, the build and the other parts, and the program waits
# for it at the end.
start_emulator() {
  ULVO_AUTH_EMULATOR_WAIT=$AUTH_WAIT scripts/auth-emulator.sh start "$RUN_DIR/auth" "$AUTH_EMULATOR" \
    >"$RUN_DIR/auth-start.log" 2>&1 &
  AUTH_START=$!
}
if [ -x tools/firebase-emulator/node_modules/.bin/firebase ]; then start_emulator; fi
scripts/install-deps.sh
[ -n "$AUTH_START" ] || start_emulator
# Only what the demo runs: a test that does not build cannot hold it up.
BUILD_TARGETS=demo scripts/build.sh
# Its request log goes to a file: the terminal keeps what a person needs.
# The sessions it gives out are kept between runs, like the program's own in
# the keyring, so that a signed-in user stays signed in.
mkdir -p "$BUILD_DIR/demo-state"
"$BIN/ulvo-fake-backend" --port "$API_PORT" --assistant-port "$ASSISTANT_PORT" \
  --sessions "$BUILD_DIR/demo-state/sessions.json" >"$BACKEND_LOG" 2>&1 &
BACKEND=$!
# Ready once both services listen; a back end that ends has said why.
until grep -q "assistant on" "$BACKEND_LOG" 2>/dev/null; do
  if ! kill -0 "$BACKEND" 2>/dev/null; then
    cat "$BACKEND_LOG" >&2
    echo "run-demo: the fake back end did not start; choose other ports with ULVO_API_PORT and ULVO_ASSISTANT_PORT." >&2
    exit 1
  fi
  sleep 0.1
done
echo "Fake back end on 127.0.0.1:$API_PORT (assistant on $ASSISTANT_PORT); its request log: $BACKEND_LOG"
"$BIN/ulvo-virtual-device" --link "$DEVICE_LINK" --rate 1 --drift --vid "$VID" --pid "$PID" >"$LOG_DIR/device.log" 2>&1 &
DEVICE=$!
auth_status=0
wait "$AUTH_START" || auth_status=$?
AUTH_START=
cat "$RUN_DIR/auth-start.log"
if [ "$auth_status" -ne 0 ]; then
  if [ "$auth_status" -eq 2 ]; then
    # A setting that the message above names is wrong.
    echo "run-demo: the Firebase Authentication emulator did not start; change the setting named above." >&2
  else
    echo "run-demo: the Firebase Authentication emulator did not start on $AUTH_EMULATOR;" >&2
    echo "choose another address, for example: ULVO_AUTH_EMULATOR=127.0.0.1:19099 scripts/run-demo.sh" >&2
  fi
  exit 1
fi
# Each SMS code the emulator sends, in a box of its own.
setsid bash -c '
  tail -n +1 -F "$0" 2>/dev/null | grep --line-buffered -o "To verify the phone number .*" |
    while IFS= read -r line; do
      code=$(sed -n "s/.*code \([0-9][0-9]*\).*/\1/p" <<<"$line")
      printf "\n  ******************************\n  *  SMS code: %-14s  *\n  ******************************\n  (%s)\n\n" \
        "$code" "$line"
    done' "$RUN_DIR/auth/emulator.log" &
CODES=$!
until [ -e "$DEVICE_LINK" ] || ! kill -0 "$DEVICE" 2>/dev/null; do sleep 0.1; done

export ULVO_SERVER_SCHEME=http ULVO_SERVER_HOST=127.0.0.1 ULVO_API_PORT=$API_PORT ULVO_ASSISTANT_PORT=$ASSISTANT_PORT
export ULVO_PLACES_BASE_URL="http://127.0.0.1:$API_PORT/" ULVO_WEATHER_ICON_BASE_URL="http://127.0.0.1:$API_PORT/"
export ULVO_PLACES_API_KEY=${ULVO_PLACES_API_KEY:-demo-places-key}
export ULVO_GIPHY_BASE_URL="http://127.0.0.1:$API_PORT/" ULVO_GIPHY_API_KEY=${ULVO_GIPHY_API_KEY:-demo-giphy-key}
export ULVO_GIPHY_MEDIA_HOSTS="http://127.0.0.1:$API_PORT/giphy-media/"
export ULVO_VIRTUAL_PORTS="$DEVICE_LINK:$VID:$PID"
# The fake back end's assistant account, under which the feed posts its replies.
export ULVO_ASSISTANT_ACCOUNT_ID=30220
export ULVO_AUTH_EMULATOR=$AUTH_EMULATOR
echo "Demo user: demo / UlvoDemoPass2026"
echo "Two-step user: twostep / UlvoDemoPass2026 (the SMS code shows here, boxed)"
echo "Doctor: doctor / UlvoDemoPass2026 (the doctor console)"
echo "The program's own messages: $LOG_DIR/quorvantel.log"
status=0
"$BIN/quorvantel" >"$LOG_DIR/quorvantel.log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  tail -n 20 "$LOG_DIR/quorvantel.log" >&2
  echo "run-demo: the program ended with status $status." >&2
fi
exit "$status"
