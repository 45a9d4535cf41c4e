#!/usr/bin/env bash
# Start-up benchmark: time from process start to the main window being mapped,
# and the resident memory a moment later, for quorvantel and for a minimal Qt
# Widgets program that opens an empty window, run in turns under one Xvfb.
#
#   bench/startup.sh [RUNS]        (default 10; BUILD_DIR defaults to build)
#
# Goal: quorvantel / minimal at most 1.3, resident memory under 80 MB.
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS=${1:-10}
BIN=$(realpath "${BUILD_DIR:-build}")/bin
for tool in quorvantel minimal_window startup_probe; do
  [[ -x "$BIN/$tool" ]] || { echo "missing $BIN/$tool: build first (scripts/build.sh)" >&2; exit 2; }
done

WORK=$(mktemp -d /tmp/ulvo-bench.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/home/.config" "$WORK/home/.cache" "$WORK/home/.local/share"

cat > "$WORK/run.sh" <<'INNER'
#!/usr/bin/env bash
set -euo pipefail
BIN=$1 RUNS=$2 OUT=$3
export HOME=$4 XDG_CONFIG_HOME=$4/.config XDG_CACHE_HOME=$4/.cache XDG_DATA_HOME=$4/.local/share
export QT_QPA_PLATFORM=xcb
# One warm-up run each: the first start reads every library from disk.
"$BIN/startup_probe" 300 "$BIN/minimal_window" >/dev/null
"$BIN/startup_probe" 300 "$BIN/quorvantel" >/dev/null
for ((i = 0; i < RUNS; i++)); do
  echo "minimal $("$BIN/startup_probe" 500 "$BIN/minimal_window")" >> "$OUT"
  echo "quorvantel $("$BIN/startup_probe" 500 "$BIN/quorvantel")" >> "$OUT"
done
INNER
chmod +x "$WORK/run.sh"

xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- \
  "$WORK/run.sh" "$BIN" "$RUNS" "$WORK/results" "$WORK/home" 2> >(grep -v "fd limit" >&2)

python3 - "$WORK/results" "$RUNS" <<'PY'
import statistics, sys
rows = [line.split() for line in open(sys.argv[1]) if line.strip()]
data = {}
for name, ms, rss, hwm in rows:
    data.setdefault(name, []).append((float(ms), int(rss), int(hwm)))
def summary(name):
    runs = data[name]
    ms = [r[0] for r in runs]
    return statistics.median(ms), min(ms), max(ms), max(r[1] for r in runs) / 1024, max(r[2] for r in runs) / 1024
print(f"runs: {sys.argv[2]} each, in turns, under Xvfb (time: process start to window mapped)")
print(f"{'program':12} {'median ms':>10} {'min ms':>8} {'max ms':>8} {'VmRSS MB':>9} {'VmHWM MB':>9}")
result = {}
for name in ("minimal", "quorvantel"):
    med, lo, hi, rss, hwm = summary(name)
    result[name] = (med, rss, hwm)
    print(f"{name:12} {med:10.1f} {lo:8.1f} {hi:8.1f} {rss:9.1f} {hwm:9.1f}")
ratio = result["quorvantel"][0] / result["minimal"][0]
print(f"ratio (median quorvantel / median minimal): {ratio:.2f}  (goal <= 1.3)")
print(f"quorvantel resident memory: VmRSS {result['quorvantel'][1]:.1f} MB, VmHWM {result['quorvantel'][2]:.1f} MB  (goal < 80 MB)")
PY
