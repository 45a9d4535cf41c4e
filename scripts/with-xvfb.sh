#!/usr/bin/env bash
# Runs a command under a virtual X server (Xvfb) of its own:
#
#   scripts/with-xvfb.sh COMMAND [ARGS...]
#
# The server picks a free display number itself (-displayfd) and reports it
# once it accepts connections, so runs started side by side never share or
# race for a display (xvfb-run -a does). It keeps its state when the last
# client leaves (-noreset), listens on no TCP port and admits only holders of
# a fresh cookie. XVFB_SCREEN sets the screen (default 1920x1080x24).
set -euo pipefail

WORK=$(mktemp -d "${TMPDIR:-/tmp}/ulvo-xvfb.XXXXXX")
XVFB_PID=
cleanup() {
  if [[ -n $XVFB_PID ]]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
  fi
  rm -rf "$WORK"
}
trap cleanup EXIT

export XAUTHORITY=$WORK/Xauthority
COOKIE=$(mcookie)
# The server admits every cookie of its file whatever display the entry names;
# the client's entry for the real number is added once it is known.
xauth -q -f "$XAUTHORITY" add :0 MIT-MAGIC-COOKIE-1 "$COOKIE" 2>/dev/null

DISPLAY_NUMBER=
for attempt in 1 2 3; do
  mkfifo "$WORK/displayfd"
  Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1920x1080x24}" -nolisten tcp -noreset -auth "$XAUTHORITY" \
    3>"$WORK/displayfd" 2>"$WORK/xvfb.log" &
  XVFB_PID=$!
  # The number arrives when the server is ready; nothing arrives when it fails.
  if read -r -t 30 DISPLAY_NUMBER <"$WORK/displayfd" && [[ -n $DISPLAY_NUMBER ]]; then
    break
  fi
  kill "$XVFB_PID" 2>/dev/null || true
  wait "$XVFB_PID" 2>/dev/null || true
  XVFB_PID=
  DISPLAY_NUMBER=
  rm -f "$WORK/displayfd"
done
if [[ -z $DISPLAY_NUMBER ]]; then
  echo "with-xvfb: Xvfb did not start:" >&2
  cat "$WORK/xvfb.log" >&2
  exit 1
fi
xauth -q -f "$XAUTHORITY" add ":$DISPLAY_NUMBER" MIT-MAGIC-COOKIE-1 "$COOKIE"
export DISPLAY=:$DISPLAY_NUMBER

set +e
"$@"
status=$?
set -e
exit $status
