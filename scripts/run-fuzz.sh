#!/usr/bin/env bash
# Builds the frame parser's libFuzzer target with clang (only the sources the
# parser needs, against the system's Qt 6 Core) and runs it. Every argument is
# handed to libFuzzer; without any it runs for 60 seconds.
#
#   scripts/run-fuzz.sh                              # 60 s
#   scripts/run-fuzz.sh -max_total_time=20           # a short run (CTest)
#   FUZZ_BUILD_DIR=/tmp/fz scripts/run-fuzz.sh crash-<hash>   # replay an input
#
# Needs clang and libclang-rt-14-dev (scripts/install-deps.sh installs them).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${FUZZ_BUILD_DIR:-$ROOT/build-fuzz}
CXX=${FUZZ_CXX:-clang++}
MOC=${MOC:-/usr/lib/qt6/libexec/moc}
mkdir -p "$BUILD/moc" "$BUILD/corpus"

SOURCES=(
  "$ROOT/tests/fuzz/frameparser_fuzz.cpp"
  "$ROOT/app/device/FrameParser.cpp"
  "$ROOT/app/global/AppModel.cpp"
  "$ROOT/app/global/Clock.cpp"
  "$ROOT/app/global/DebugConsole.cpp"
  "$ROOT/app/global/DeviceType.cpp"
)
MOC_HEADERS=(
  "$ROOT/app/device/FrameParser.h"
  "$ROOT/app/global/AppModel.h"
)

read -r -a QT_FLAGS <<<"$(pkg-config --cflags Qt6Core)"
read -r -a QT_LIBS <<<"$(pkg-config --libs Qt6Core)"
# clang 14 cannot emit the "function" check of -fsanitize=undefined for the
# Qt code here ("Cannot represent a difference across sections"): left out.
SANITIZE=(-fsanitize=fuzzer,address,undefined -fno-sanitize=function -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
FLAGS=(-std=c++20 -O1 -g -fPIC "${SANITIZE[@]}" -I"$ROOT/app" -I/usr/include/qcoro6/QCoro
       -I/usr/include/qcoro6/qcoro -I/usr/include/qcoro6 "${QT_FLAGS[@]}")

# Rebuild only when a source or header is newer than the binary.
BINARY=$BUILD/frameparser_fuzz
stale=0
[ -x "$BINARY" ] || stale=1
for file in "${SOURCES[@]}" "${MOC_HEADERS[@]}" "$ROOT"/app/global/{Clock,DeviceType}.h "$0"; do
  [ "$file" -nt "$BINARY" ] && stale=1
done
if [ "$stale" = 1 ]; then
  moc_sources=()
  for header in "${MOC_HEADERS[@]}"; do
    out=$BUILD/moc/moc_$(basename "${header%.h}").cpp
    "$MOC" -I"$ROOT/app" "$header" -o "$out"
    moc_sources+=("$out")
  done
  "$CXX" "${FLAGS[@]}" "${SOURCES[@]}" "${moc_sources[@]}" "${QT_LIBS[@]}" -o "$BINARY.tmp"
  mv "$BINARY.tmp" "$BINARY"
fi

# Seeds: valid frames (one with a 0xEF 0x01 pair in its waveform), back to
# back and cut into chunks, framed as the target reads them: a control byte
# (chunk length and connection) before every chunk.
frame() { # heart rate, SpO2, waveform byte
  printf "\\xef\\x01\\x00\\x$(printf %02x "$1")\\x$(printf %02x "$2")\\x01\\x02"
  head -c 1600 /dev/zero | tr '\0' "\\$(printf '%03o' "$3")"
  printf '\x00'
}
if [ -z "$(ls -A "$BUILD/corpus")" ]; then
  { frame 72 97 64; frame 181 97 64; frame 75 96 128; } >"$BUILD/stream"
  frame 72 97 64 >"$BUILD/one"
  { head -c 500 "$BUILD/one"; printf '\xef\x01'; tail -c +503 "$BUILD/one"; } >"$BUILD/stream-ef01"
  rm "$BUILD/one"
  for name in stream stream-ef01; do
    size=$(stat -c %s "$BUILD/$name")
    for control in 127 255 31; do
      length=$(( (control & 0x7F) * 16 + 1 ))
      offset=0
      while [ $offset -lt "$size" ]; do
        printf "\\x$(printf %02x $control)"
        # (head before tail: tail reads all it is given, so no side of the
        # pipe ends early and fails the script with SIGPIPE.)
        head -c $((offset + length)) "$BUILD/$name" | tail -c +$((offset + 1))
        offset=$((offset + length))
      done >"$BUILD/corpus/seed-$name-$control"
    done
    rm "$BUILD/$name"
  done
fi

[ $# -eq 0 ] && set -- -max_total_time=60
cd "$BUILD"
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Without input files it fuzzes, growing the corpus kept in the build dir.
corpus=("$BUILD/corpus")
for arg in "$@"; do [[ $arg == -* ]] || corpus=(); done
exec "$BINARY" -max_len=8192 "$@" "${corpus[@]}"
