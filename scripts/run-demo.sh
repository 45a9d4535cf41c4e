#!/usr/bin/env bash
# Installs, builds and runs the demo: the local fake back end on 127.0.0.1,
# the virtual Ulvo device on a pseudo-terminal, and the program pointed at
# both.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
BIN=${BUILD_DIR:-build}/bin
API_PORT=${ULVO_API_PORT:-8080}
ASSISTANT_PORT=${ULVO_ASSISTANT_PORT:-4101}
RUN_DIR=$(mktemp -d /tmp/ulvo-demo.XXXXXX)
DEVICE_LINK=$RUN_DIR/ulvo-device
# The ids the fake back end's device filter asks for.
VID=1155
PID=22336

# The program must talk to this demo's back end, never to whatever else
# listens on these ports.
port_in_use() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
for entry in "$API_PORT:REST API:ULVO_API_PORT" "$ASSISTANT_PORT:assistant service:ULVO_ASSISTANT_PORT"; do
  IFS=: read -r port what setting <<<"$entry"
  if port_in_use "$port"; then
    echo "run-demo: port $port (the fake back end's $what) is already in use on 127.0.0.1." >&2
    echo "Stop the program that listens there, or choose other ports, for example:" >&2
    echo "  ULVO_API_PORT=18080 ULVO_ASSISTANT_PORT=14101 scripts/run-demo.sh" >&2
    echo "($setting sets this one.)" >&2
    rm -rf "$RUN_DIR"
    exit 1
  fi
done

BACKEND=
DEVICE=
trap 'kill $BACKEND $DEVICE 2>/dev/null || true; rm -rf "$RUN_DIR"' EXIT
"$BIN/ulvo-fake-backend" --port "$API_PORT" --assistant-port "$ASSISTANT_PORT" >"$RUN_DIR/backend.log" 2>&1 &
BACKEND=$!
# Ready once both services listen; a back end that ends has said why.
until grep -q "assistant on" "$RUN_DIR/backend.log" 2>/dev/null; do
  if ! kill -0 "$BACKEND" 2>/dev/null; then
    cat "$RUN_DIR/backend.log" >&2
    echo "run-demo: the fake back end did not start; choose other ports with ULVO_API_PORT and ULVO_ASSISTANT_PORT." >&2
    exit 1
  fi
  sleep 0.1
done
cat "$RUN_DIR/backend.log"
tail -n 0 -f "$RUN_DIR/backend.log" &
LOG_TAIL=$!
"$BIN/ulvo-virtual-device" --link "$DEVICE_LINK" --rate 1 --drift --vid "$VID" --pid "$PID" >"$RUN_DIR/device.log" 2>&1 &
DEVICE=$!
AUTH_EMULATOR=${ULVO_AUTH_EMULATOR:-127.0.0.1:9099}
trap 'kill $BACKEND $DEVICE $LOG_TAIL 2>/dev/null || true; [ -n "${CODES:-}" ] && kill -- "-$CODES" 2>/dev/null; scripts/auth-emulator.sh stop "$RUN_DIR/auth"; rm -rf "$RUN_DIR"' EXIT
# The Firebase Authentication emulator for the two-step user's phone step;
# the SMS codes it sends are shown here.
scripts/auth-emulator.sh start "$RUN_DIR/auth" "$AUTH_EMULATOR"
setsid bash -c 'tail -n +1 -F "$0" 2>/dev/null | grep --line-buffered "To verify the phone number"' \
  "$RUN_DIR/auth/emulator.log" &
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
echo "Two-step user: twostep / UlvoDemoPass2026 (the SMS code shows here)"
echo "Doctor: doctor / UlvoDemoPass2026 (the doctor console)"
"$BIN/quorvantel"
