#!/usr/bin/env bash
# Runs a command as a screen reader's machine does: in a D-Bus session of its
# own with the accessibility bus (at-spi-bus-launcher), and Qt's bridge to it
# switched on (QT_LINUX_ACCESSIBILITY_ALWAYS_ON), so that the program tells
# assistive tools what happens (QAccessible::isActive()).
#
#   scripts/with-atspi.sh COMMAND [ARGS...]
set -euo pipefail
LAUNCHER=${ATSPI_BUS_LAUNCHER:-/usr/libexec/at-spi-bus-launcher}
[[ -x $LAUNCHER ]] || { echo "with-atspi.sh: $LAUNCHER missing (package at-spi2-core)" >&2; exit 1; }
RUNTIME=$(mktemp -d "${TMPDIR:-/tmp}/ulvo-atspi.XXXXXX")
trap 'rm -rf "$RUNTIME"' EXIT
chmod 700 "$RUNTIME"
export XDG_RUNTIME_DIR=$RUNTIME QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
exec dbus-run-session -- bash -c '
    "$0" 2>/dev/null &
    launcher=$!
    "${@:1}"
    status=$?
    kill "$launcher" 2>/dev/null || true
    wait "$launcher" 2>/dev/null || true
    exit $status
  ' "$LAUNCHER" "$@"
