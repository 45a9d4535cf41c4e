#!/usr/bin/env bash
# Installs, builds and runs every test: headless, under Xvfb, inside a D-Bus
# session with an unlocked keyring, with a home of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
scripts/install-deps.sh
scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}

TEST_HOME=$(mktemp -d /tmp/ulvo-test-home.XXXXXX)
trap 'rm -rf "$TEST_HOME"' EXIT
mkdir -p "$TEST_HOME/.cache" "$TEST_HOME/.config" "$TEST_HOME/.local/share"
export HOME=$TEST_HOME XDG_CONFIG_HOME=$TEST_HOME/.config XDG_DATA_HOME=$TEST_HOME/.local/share \
       XDG_CACHE_HOME=$TEST_HOME/.cache
unset XDG_RUNTIME_DIR || true

JOBS=${CTEST_JOBS:-$(nproc)}
xvfb-run -a -s "-screen 0 1920x1080x24" \
  dbus-run-session -- bash -c '
    printf ulvo | gnome-keyring-daemon --unlock --components=secrets >/dev/null
    ctest --test-dir "$0" --output-on-failure -j "$1" "${@:2}"
  ' "$ROOT/$BUILD_DIR" "$JOBS" "$@"
