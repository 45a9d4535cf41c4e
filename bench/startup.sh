#!/usr/bin/env bash
# Start-up benchmark: time from process start to the main window being mapped
# (and the processor time the program's threads used until then), and the
# resident memory a moment later, for quorvantel and for a minimal Qt
# Widgets program that opens an empty window, run in turns on one virtual X
# server of the benchmark's own (scripts/with-xvfb.sh).
#
#   bench/startup.sh [RUNS]        (default 10; BUILD_DIR defaults to build)
#
# Goal: quorvantel / minimal at most 1.3, resident memory under 80 MB.
# A run that fails (no window, no display) is tried once more and otherwise
# counted as failed; the summary says how many failed and uses the others.
# The exit status is 0 when both programs have runs to compare, 1 otherwise.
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
: > "$WORK/results"

cat > "$WORK/run.sh" <<'INNER'
#!/usr/bin/env bash
set -uo pipefail
BIN=$1 RUNS=$2 OUT=$3
export HOME=$4 XDG_CONFIG_HOME=$4/.config XDG_CACHE_HOME=$4/.cache XDG_DATA_HOME=$4/.local/share
export QT_QPA_PLATFORM=xcb
# One result line per run: "<name> <ms> <CPU ms> <VmRSS kB> <VmHWM kB>", or "<name> failed".
probe() {
  local name=$1 program=$2 line
  for attempt in 1 2; do
    if line=$("$BIN/startup_probe" 500 "$program") && [[ $line =~ ^[0-9.]+\ [0-9.]+\ [0-9]+\ [0-9]+$ ]]; then
      echo "$name $line" >> "$OUT"
      return
    fi
  done
  echo "$name failed" >> "$OUT"
}
# One warm-up run each: the first start reads every library from disk.
"$BIN/startup_probe" 300 "$BIN/minimal_window" >/dev/null || true
"$BIN/startup_probe" 300 "$BIN/quorvantel" >/dev/null || true
for ((i = 0; i < RUNS; i++)); do
  probe minimal "$BIN/minimal_window"
  probe quorvantel "$BIN/quorvantel"
done
INNER
chmod +x "$WORK/run.sh"

scripts/with-xvfb.sh dbus-run-session -- \
  "$WORK/run.sh" "$BIN" "$RUNS" "$WORK/results" "$WORK/home" 2> >(grep -v "fd limit" >&2) || true

python3 - "$WORK/results" "$RUNS" <<'PY'
import statistics, sys
data = {"minimal": [], "quorvantel": []}
failed = {"minimal": 0, "quorvantel": 0}
for line in open(sys.argv[1]):
    fields = line.split()
    if len(fields) == 2 and fields[1] == "failed" and fields[0] in failed:
        failed[fields[0]] += 1
    elif len(fields) == 5 and fields[0] in data:
        data[fields[0]].append((float(fields[1]), int(fields[3]), int(fields[4]), float(fields[2])))
print(f"runs: {sys.argv[2]} each, in turns, under Xvfb (time: process start to window mapped)")
print(f"{'program':12} {'median ms':>10} {'min ms':>8} {'max ms':>8} {'CPU ms':>7} {'VmRSS MB':>9} {'VmHWM MB':>9} {'failed':>7}")
for name, runs in data.items():
    if not runs:
        print(f"{name:12} {'-':>10} {'-':>8} {'-':>8} {'-':>7} {'-':>9} {'-':>9} {failed[name]:7}")
        continue
    ms = [r[0] for r in runs]
    print(f"{name:12} {statistics.median(ms):10.1f} {min(ms):8.1f} {max(ms):8.1f} "
          f"{statistics.median(r[3] for r in runs):7.1f} "
          f"{max(r[1] for r in runs) / 1024:9.1f} {max(r[2] for r in runs) / 1024:9.1f} {failed[name]:7}")
if not data["minimal"] or not data["quorvantel"]:
    print("no ratio: a program has no successful run (see the messages above)")
    sys.exit(1)
ratio = statistics.median(r[0] for r in data["quorvantel"]) / statistics.median(r[0] for r in data["minimal"])
cpu = statistics.median(r[3] for r in data["quorvantel"]) / statistics.median(r[3] for r in data["minimal"])
print(f"ratio (median quorvantel / median minimal): {ratio:.2f}  (goal <= 1.3); CPU time: {cpu:.2f}")
rss = max(r[1] for r in data["quorvantel"]) / 1024
hwm = max(r[2] for r in data["quorvantel"]) / 1024
print(f"quorvantel resident memory: VmRSS {rss:.1f} MB, VmHWM {hwm:.1f} MB  (goal < 80 MB)")
PY
