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

"$BIN/ulvo-fake-backend" --port "$API_PORT" --assistant-port "$ASSISTANT_PORT" &
BACKEND=$!
"$BIN/ulvo-virtual-device" --link "$DEVICE_LINK" --rate 1 --drift --vid "$VID" --pid "$PID" >"$RUN_DIR/device.log" 2>&1 &
DEVICE=$!
AUTH_EMULATOR=${ULVO_AUTH_EMULATOR:-127.0.0.1:9099}
trap 'kill $BACKEND $DEVICE 2>/dev/null || true; [ -n "${CODES:-}" ] && kill -- "-$CODES" 2>/dev/null; scripts/auth-emulator.sh stop "$RUN_DIR/auth"; rm -rf "$RUN_DIR"' EXIT
# The Firebase Authentication emulator for the two-step user's phone step;
# the SMS codes it sends are shown here.
scripts/auth-emulator.sh start "$RUN_DIR/auth" "$AUTH_EMULATOR"
setsid bash -c 'tail -n +1 -F "$0" 2>/dev/null | grep --line-buffered "To verify the phone number"' \
  "$RUN_DIR/auth/emulator.log" &
CODES=$!
sleep 0.5

export ULVO_SERVER_SCHEME=http ULVO_SERVER_HOST=127.0.0.1 ULVO_API_PORT=$API_PORT ULVO_ASSISTANT_PORT=$ASSISTANT_PORT
export ULVO_PLACES_BASE_URL="http://127.0.0.1:$API_PORT/" ULVO_WEATHER_ICON_BASE_URL="http://127.0.0.1:$API_PORT/"
export ULVO_PLACES_API_KEY=${ULVO_PLACES_API_KEY:-demo-places-key}
export ULVO_VIRTUAL_PORTS="$DEVICE_LINK:$VID:$PID"
# The fake back end's assistant account, under which the feed posts its replies.
export ULVO_ASSISTANT_ACCOUNT_ID=30220
export ULVO_AUTH_EMULATOR=$AUTH_EMULATOR
echo "Demo user: demo / UlvoDemoPass2026"
echo "Two-step user: twostep / UlvoDemoPass2026 (the SMS code shows here)"
echo "Doctor: doctor / UlvoDemoPass2026 (the doctor console)"
"$BIN/quorvantel"
