#!/usr/bin/env bash
# Instructions from exec to the main window's map request, counted by
# callgrind over every thread of the process (the first call of
# xcb_map_window dumps the count), for quorvantel, the floor of a program
# with a title bar of its own (bench/startup_floor.cpp) and the minimal
# window (bench/minimal_window.cpp), on a virtual X server of its own inside a
# private D-Bus session with an unlocked keyring, each pinned to one
# processor (BENCH_CPU, default 0). Unlike processor time, the count does not
# change with the machine's load.
#
#   bench/startup_instructions.sh [PROGRAM...]   (default: startup_floor quorvantel minimal_window;
#                                                 BUILD_DIR defaults to build)
#
# Prints "<program> <instructions>" a run, two runs each, then each program's
# ratio to the floor (goal for quorvantel: at most 1.25); the profiles stay
# in the folder named on the last line (callgrind_annotate --inclusive=yes
# FILE; the ".1" file of a run is its count up to the map request).
set -euo pipefail
cd "$(dirname "$0")/.."
BIN=$(realpath "${BUILD_DIR:-build}")/bin
PROGRAMS=("$@")
((${#PROGRAMS[@]})) || PROGRAMS=(startup_floor quorvantel minimal_window)
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 2; }
for program in "${PROGRAMS[@]}"; do
  [[ -x "$BIN/$program" ]] || { echo "missing $BIN/$program: build first" >&2; exit 2; }
done
OUT=$(mktemp -d /tmp/ulvo-startup-instructions.XXXXXX)
mkdir -p "$OUT/home/.config" "$OUT/home/.cache" "$OUT/home/.local/share"

cat > "$OUT/run.sh" <<'INNER'
#!/usr/bin/env bash
set -uo pipefail
OUT=$1 BIN=$2 CPU=$3
shift 3
export HOME=$OUT/home XDG_CONFIG_HOME=$OUT/home/.config XDG_CACHE_HOME=$OUT/home/.cache \
  XDG_DATA_HOME=$OUT/home/.local/share QT_QPA_PLATFORM=xcb
printf ulvo | gnome-keyring-daemon --unlock --components=secrets >/dev/null
for program in "$@"; do
  for run in 1 2; do
    taskset -c "$CPU" valgrind --tool=callgrind --dump-before=xcb_map_window \
      --callgrind-out-file="$OUT/$program.$run" "$BIN/$program" >/dev/null 2>"$OUT/$program.$run.log" &
    pid=$!
    # The dump made at the map ends in ".1"; the program is ended after it.
    for _ in $(seq 1 1200); do
      [[ -s "$OUT/$program.$run.1" ]] && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    sleep 1
    kill -TERM "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
done
INNER
chmod +x "$OUT/run.sh"
scripts/with-xvfb.sh dbus-run-session -- "$OUT/run.sh" "$OUT" "$BIN" "${BENCH_CPU:-0}" "${PROGRAMS[@]}" \
  2> >(grep -v "fd limit" >&2) || true

declare -A FIRST
for program in "${PROGRAMS[@]}"; do
  for run in 1 2; do
    file="$OUT/$program.$run.1"
    if [[ -s $file ]]; then
      count=$(awk '/^summary:/ {print $2; exit}' "$file")
      echo "$program $count"
      [[ -n ${FIRST[$program]:-} ]] || FIRST[$program]=$count
    else
      echo "$program failed (see $OUT/$program.$run.log)"
    fi
  done
done
if [[ -n ${FIRST[startup_floor]:-} ]]; then
  for program in "${PROGRAMS[@]}"; do
    [[ $program != startup_floor && -n ${FIRST[$program]:-} ]] || continue
    awk -v a="${FIRST[$program]}" -v b="${FIRST[startup_floor]}" -v name="$program" \
      'BEGIN { printf "ratio %s / floor: %.2f\n", name, a / b }'
  done
fi
echo "profiles: $OUT"
