#!/usr/bin/env bash
# Installs, builds and runs the demo: the local fake back end on 127.0.0.1 and
# the program pointed at it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
BIN=${BUILD_DIR:-build}/bin
API_PORT=${ULVO_API_PORT:-8080}

"$BIN/ulvo-fake-backend" --port "$API_PORT" &
BACKEND=$!
trap 'kill $BACKEND 2>/dev/null || true' EXIT
sleep 0.5

export ULVO_SERVER_SCHEME=http ULVO_SERVER_HOST=127.0.0.1 ULVO_API_PORT=$API_PORT
echo "Demo user: demo / UlvoDemoPass2026"
"$BIN/quorvantel"
