#!/usr/bin/env bash
# Start-up benchmark, on a virtual X server of its own (scripts/with-xvfb.sh)
# inside a private D-Bus session with an unlocked keyring:
#
# 1. Start-up: quorvantel, the floor of a program with a title bar of its
#    own (bench/startup_floor.cpp: a bare frameless window that registers the
#    face it ships and draws its title with it) and, for scale, a minimal Qt
#    Widgets program that opens an empty window (bench/minimal_window.cpp)
#    are started in turns, all pinned to one processor (BENCH_CPU, default
#    0). Each run gives the time
#    from exec to the main window being mapped, the processor time the
#    program's threads used until then, and the resident memory a moment
#    later (bench/startup_probe.cpp). The processor time changes little with
#    the machine's load, where the time to the window does.
# 2. Memory through a session (bench/startup_session.cpp, the host's
#    start-up code with libApp.so), with the virtual device plugged in
#    (tools/virtualdevice, one frame a second): signed in as the fake back
#    end's demo user on the live page with the device's readings shown, then
#    back on the live page after opening every page of the side menu once
#    (the community feed scrolled to its end), and after a second walk. SESSION_WRAPPER
#    runs it under a tool (SESSION_WRAPPER="heaptrack -o /tmp/session"), and
#    STARTUP_SESSION_MAPS=FOLDER keeps each stage's /proc/self/smaps.
#
#   bench/startup.sh [RUNS]        (default 30; BUILD_DIR defaults to build;
#                                   0 runs the session alone)
#
# Goals: quorvantel / floor processor time at most 1.25 (median of the runs;
# bench/startup_instructions.sh counts the instructions, which the machine's
# load does not change); resident memory signed in on the live page under 60 MB, and within
# 10 MB of that after the walk.
# A start-up run that fails (no window, no display) is tried once more and
# otherwise counted as failed; the summary says how many failed and uses the
# others. The exit status is 0 when quorvantel and the floor have runs to
# compare and
# the session reached every stage, 1 otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS=${1:-30}
CPU=${BENCH_CPU:-0}
BIN=$(realpath "${BUILD_DIR:-build}")/bin
for tool in quorvantel minimal_window startup_floor startup_probe startup_session ulvo-fake-backend \
    ulvo-virtual-device; do
  [[ -x "$BIN/$tool" ]] || { echo "missing $BIN/$tool: build first (scripts/build.sh)" >&2; exit 2; }
done

WORK=$(mktemp -d /tmp/ulvo-bench.XXXXXX)
BACKEND=
DEVICE=
cleanup() {
  [[ -n $BACKEND ]] && kill "$BACKEND" 2>/dev/null || true
  [[ -n $DEVICE ]] && kill "$DEVICE" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT
mkdir -p "$WORK/home/.config" "$WORK/home/.cache" "$WORK/home/.local/share"
: > "$WORK/results"

# The fake back end on free ports (the kernel picks them).
read -r API_PORT ASSISTANT_PORT < <(python3 -c '
import socket
sockets = [socket.socket() for _ in range(2)]
for s in sockets: s.bind(("127.0.0.1", 0))
print(*[s.getsockname()[1] for s in sockets])')
"$BIN/ulvo-fake-backend" --port "$API_PORT" --assistant-port "$ASSISTANT_PORT" >"$WORK/backend.log" 2>&1 &
BACKEND=$!
until grep -q "assistant on" "$WORK/backend.log" 2>/dev/null; do
  kill -0 "$BACKEND" 2>/dev/null || { cat "$WORK/backend.log" >&2; echo "the fake back end did not start" >&2; exit 1; }
  sleep 0.1
done
export ULVO_SERVER_SCHEME=http ULVO_SERVER_HOST=127.0.0.1 ULVO_API_PORT=$API_PORT ULVO_ASSISTANT_PORT=$ASSISTANT_PORT
export ULVO_PLACES_BASE_URL="http://127.0.0.1:$API_PORT/" ULVO_WEATHER_ICON_BASE_URL="http://127.0.0.1:$API_PORT/"
export ULVO_GIPHY_BASE_URL="http://127.0.0.1:$API_PORT/" ULVO_PLACES_API_KEY=bench ULVO_GIPHY_API_KEY=bench
export ULVO_ASSISTANT_ACCOUNT_ID=30220
# The virtual device for the session (the start-up runs do not reach the
# device).
"$BIN/ulvo-virtual-device" --link "$WORK/ulvo-device" --rate 1 --drift --vid 1155 --pid 22336 \
  >"$WORK/device.log" 2>&1 &
DEVICE=$!
until [[ -e $WORK/ulvo-device ]]; do
  kill -0 "$DEVICE" 2>/dev/null || { cat "$WORK/device.log" >&2; echo "the virtual device did not start" >&2; exit 1; }
  sleep 0.1
done
SESSION_PORTS="$WORK/ulvo-device:1155:22336"

cat > "$WORK/run.sh" <<'INNER'
#!/usr/bin/env bash
set -uo pipefail
BIN=$1 RUNS=$2 OUT=$3 CPU=$5 SESSION_PORTS=$6
export HOME=$4 XDG_CONFIG_HOME=$4/.config XDG_CACHE_HOME=$4/.cache XDG_DATA_HOME=$4/.local/share
export QT_QPA_PLATFORM=xcb
printf ulvo | gnome-keyring-daemon --unlock --components=secrets >/dev/null
# One result line per run: "<name> <ms> <CPU ms> <VmRSS kB> <VmHWM kB>", or "<name> failed".
probe() {
  local name=$1 program=$2 line
  for attempt in 1 2; do
    if line=$(taskset -c "$CPU" "$BIN/startup_probe" 500 "$program") &&
       [[ $line =~ ^[0-9.]+\ [0-9.]+\ [0-9]+\ [0-9]+$ ]]; then
      echo "$name $line" >> "$OUT"
      return
    fi
  done
  echo "$name failed" >> "$OUT"
}
# One warm-up run each: the first start reads every library from disk.
if ((RUNS > 0)); then
  taskset -c "$CPU" "$BIN/startup_probe" 300 "$BIN/startup_floor" >/dev/null || true
  taskset -c "$CPU" "$BIN/startup_probe" 300 "$BIN/minimal_window" >/dev/null || true
  taskset -c "$CPU" "$BIN/startup_probe" 300 "$BIN/quorvantel" >/dev/null || true
fi
for ((i = 0; i < RUNS; i++)); do
  probe floor "$BIN/startup_floor"
  probe quorvantel "$BIN/quorvantel"
  probe minimal "$BIN/minimal_window"
done
# The session, in a home of its own (no session stored before it).
SESSION_HOME=$4/session
mkdir -p "$SESSION_HOME/.config" "$SESSION_HOME/.cache" "$SESSION_HOME/.local/share"
HOME=$SESSION_HOME XDG_CONFIG_HOME=$SESSION_HOME/.config XDG_CACHE_HOME=$SESSION_HOME/.cache \
  XDG_DATA_HOME=$SESSION_HOME/.local/share ULVO_SPLASH_DELAY_MS=500 ULVO_VIRTUAL_PORTS=$SESSION_PORTS \
  ${SESSION_WRAPPER:-} "$BIN/startup_session" demo UlvoDemoPass2026 \
  | sed 's/^/session /' >> "$OUT"
INNER
chmod +x "$WORK/run.sh"

scripts/with-xvfb.sh dbus-run-session -- \
  "$WORK/run.sh" "$BIN" "$RUNS" "$WORK/results" "$WORK/home" "$CPU" "$SESSION_PORTS" 2> >(grep -v "fd limit" >&2) || true

python3 - "$WORK/results" "$RUNS" "$CPU" <<'PY'
import statistics, sys
data = {"floor": [], "quorvantel": [], "minimal": []}
failed = {"floor": 0, "quorvantel": 0, "minimal": 0}
session = {}
for line in open(sys.argv[1]):
    fields = line.split()
    if len(fields) == 6 and fields[0] == "session":
        session[fields[1]] = [int(f) for f in fields[2:]]
    elif len(fields) == 2 and fields[1] == "failed" and fields[0] in failed:
        failed[fields[0]] += 1
    elif len(fields) == 5 and fields[0] in data:
        data[fields[0]].append((float(fields[1]), int(fields[3]), int(fields[4]), float(fields[2])))
print(f"start-up: {sys.argv[2]} runs each, in turns, pinned to processor {sys.argv[3]}, under Xvfb")
print("  (time: exec to the window mapped; CPU: processor time of all threads until then)")
print(f"{'program':12} {'median ms':>10} {'min ms':>8} {'max ms':>8} {'CPU ms':>7} {'CPU min':>8} {'CPU max':>8} "
      f"{'VmRSS MB':>9} {'failed':>7}")
for name, runs in data.items():
    if not runs:
        print(f"{name:12} {'-':>10} {'-':>8} {'-':>8} {'-':>7} {'-':>8} {'-':>8} {'-':>9} {failed[name]:7}")
        continue
    ms = [r[0] for r in runs]
    cpu = [r[3] for r in runs]
    print(f"{name:12} {statistics.median(ms):10.1f} {min(ms):8.1f} {max(ms):8.1f} "
          f"{statistics.median(cpu):7.1f} {min(cpu):8.1f} {max(cpu):8.1f} "
          f"{statistics.median(r[1] for r in runs) / 1024:9.1f} {failed[name]:7}")
status = 0
if sys.argv[2] == "0":
    pass
elif not data["floor"] or not data["quorvantel"]:
    print("no ratio: a program has no successful run (see the messages above)")
    status = 1
else:
    def ratio(name, column):
        return statistics.median(r[column] for r in data[name]) / statistics.median(r[column] for r in data["floor"])
    print(f"ratio quorvantel / floor: processor time {ratio('quorvantel', 3):.2f} (goal <= 1.25), "
          f"time to the window {ratio('quorvantel', 0):.2f}")
    if data["minimal"]:
        print(f"ratio minimal / floor: processor time {ratio('minimal', 3):.2f}, "
              f"time to the window {ratio('minimal', 0):.2f}")
print("session (resident memory, MB: VmRSS = anonymous + file-backed):")
stages = ["sign-in", "live", "walked", "walked-again"]
for stage in stages:
    if stage in session:
        rss, anon, file, hwm = (v / 1024 for v in session[stage])
        print(f"  {stage:13} VmRSS {rss:6.1f}  anonymous {anon:6.1f}  file {file:6.1f}  peak {hwm:6.1f}")
    else:
        print(f"  {stage:13} not reached")
        status = 1
if "live" in session and "walked" in session:
    live, walked = session["live"][0] / 1024, session["walked"][0] / 1024
    print(f"signed in on the live page: {live:.1f} MB (goal < 60); after the walk: {walked:.1f} MB, "
          f"{walked - live:+.1f} MB (goal within 10)")
sys.exit(status)
PY
