#!/usr/bin/env bash
# Runs CTest on an existing build, headless: under an Xvfb of its own
# (scripts/with-xvfb.sh), inside a private D-Bus session with an unlocked
# keyring, with a home of its own. Arguments go to ctest (for example
# -R tst_homepage). scripts/run-tests.sh installs and builds first, then calls
# this.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD_DIR=${BUILD_DIR:-build}

TEST_HOME=$(mktemp -d /tmp/ulvo-test-home.XXXXXX)
trap 'rm -rf "$TEST_HOME"' EXIT
mkdir -p "$TEST_HOME/.cache" "$TEST_HOME/.config" "$TEST_HOME/.local/share"
export HOME=$TEST_HOME XDG_CONFIG_HOME=$TEST_HOME/.config XDG_DATA_HOME=$TEST_HOME/.local/share \
       XDG_CACHE_HOME=$TEST_HOME/.cache
unset XDG_RUNTIME_DIR || true

# Three tests per processor (tests/CMakeLists.txt: the busy ones take a
# processor's share).
JOBS=${CTEST_JOBS:-$(($(nproc) * 3))}
scripts/with-xvfb.sh dbus-run-session -- bash -c '
    printf ulvo | gnome-keyring-daemon --unlock --components=secrets >/dev/null
    ctest --test-dir "$0" --output-on-failure -j "$1" "${@:2}"
  ' "$ROOT/$BUILD_DIR" "$JOBS" "$@"
