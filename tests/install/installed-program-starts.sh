#!/usr/bin/env bash
# Installs the build into a temporary prefix (cmake --install) and checks what
# a packager gets: the program, its own libraries in a folder of their own
# found through relative run paths, the desktop entry and the theme's icons,
# and nothing of the tests, the benchmarks or the fake servers. Then starts
# the installed program, with nothing of the build tree on the loader's path,
# and waits for its window to map and for the part loaded after the first
# frame to come from the installed folder.
#
#   tests/install/installed-program-starts.sh BUILD_DIR    (under an X server:
#                                                           scripts/with-xvfb.sh)
set -euo pipefail
BUILD=$(realpath "$1")
WORK=$(mktemp -d "${TMPDIR:-/tmp}/ulvo-install.XXXXXX")
PROGRAM_PID=
cleanup() {
  if [[ -n $PROGRAM_PID ]]; then
    kill "$PROGRAM_PID" 2>/dev/null || true
    wait "$PROGRAM_PID" 2>/dev/null || true
  fi
  rm -rf "$WORK"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

PREFIX=$WORK/prefix
cmake --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.log" || { cat "$WORK/install.log" >&2; fail "cmake --install"; }
(cd "$PREFIX" && find . -type f -o -type l | sed 's|^\./||' | sort) >"$WORK/files"
echo "installed:"
sed 's/^/  /' "$WORK/files"

# The program and its libraries.
[[ -x $PREFIX/bin/quorvantel ]] || fail "no bin/quorvantel"
LIBRARIES=(UlvoPlatform UlvoAnswerBuffer App AppAfterFirstFrame UlvoPhoneNumbers UlvoCharts UlvoKeychain
  UlvoPlatformServices)
LIBDIR=$(dirname "$(grep -m1 '/quorvantel/libApp\.so$' "$WORK/files" || true)")
[[ $LIBDIR == */quorvantel ]] || fail "libApp.so is not in a folder quorvantel of its own"
for library in "${LIBRARIES[@]}"; do
  [[ -f $PREFIX/$LIBDIR/lib$library.so ]] || fail "no $LIBDIR/lib$library.so"
done
# Desktop entry and icons.
entry=$PREFIX/share/applications/com.ulvo.quorvantel.desktop
[[ -f $entry ]] || fail "no desktop entry"
grep -qx 'Exec=quorvantel' "$entry" || fail "the desktop entry does not run quorvantel"
grep -qx 'Icon=com.ulvo.quorvantel' "$entry" || fail "the desktop entry names another icon"
for size in 16 24 32 48 64 128 256; do
  icon=$PREFIX/share/icons/hicolor/${size}x${size}/apps/com.ulvo.quorvantel.png
  [[ -f $icon ]] || fail "no ${size}x${size} icon"
  # A PNG's signature, then its header chunk: width and height, big-endian.
  read -r -a header <<<"$(od -An -tx1 -N24 "$icon" | tr -s ' \n' ' ')"
  [[ ${header[*]:0:8} == "89 50 4e 47 0d 0a 1a 0a" ]] || fail "the ${size}x${size} icon is not a PNG"
  (( 16#${header[18]}${header[19]} == size && 16#${header[22]}${header[23]} == size )) ||
    fail "the ${size}x${size} icon has another size"
done
# Nothing else.
expected=$((1 + ${#LIBRARIES[@]} + 1 + 7))
[[ $(wc -l <"$WORK/files") -eq $expected ]] || fail "expected $expected files"
if grep -Ei 'tst_|bench|fake|virtual|stand_in|probe|minimal|floor|AppCore|Test' "$WORK/files"; then
  fail "tests, benchmarks or fake servers were installed"
fi
# Run paths relative to the files, none into the build tree.
binaries=(bin/quorvantel)
for library in "${LIBRARIES[@]}"; do
  binaries+=("$LIBDIR/lib$library.so")
done
for file in "${binaries[@]}"; do
  runpath=$(readelf -d "$PREFIX/$file" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
  [[ $runpath == '$ORIGIN'* ]] || fail "$file: run path '$runpath'"
  [[ $runpath != *"$BUILD"* ]] || fail "$file: run path into the build tree"
done
for library in "${LIBRARIES[@]}"; do
  if env -u LD_LIBRARY_PATH ldd "$PREFIX/$LIBDIR/lib$library.so" | grep -E 'not found|'"$BUILD"; then
    fail "lib$library.so does not find its libraries in the installed folder"
  fi
done

# The installed program starts and shows its window, in a home of its own.
mkdir -p "$WORK/home/.config" "$WORK/home/.cache" "$WORK/home/.local/share" "$WORK/tmp"
env -u LD_LIBRARY_PATH HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" XDG_CACHE_HOME="$WORK/home/.cache" \
  XDG_DATA_HOME="$WORK/home/.local/share" TMPDIR="$WORK/tmp" QT_QPA_PLATFORM=xcb \
  "$PREFIX/bin/quorvantel" >"$WORK/program.log" 2>&1 &
PROGRAM_PID=$!
if ! timeout 120 xdotool search --sync --onlyvisible --pid "$PROGRAM_PID" --name '^Ulvo$' >/dev/null; then
  cat "$WORK/program.log" >&2
  fail "the installed program showed no window"
fi
echo "the installed program's window is on the screen"
# The part after the first frame loads once the window is up, from the
# installed folder like every library of the program's own.
for _ in $(seq 1 600); do
  grep -q '/libAppAfterFirstFrame\.so$' "/proc/$PROGRAM_PID/maps" 2>/dev/null && break
  kill -0 "$PROGRAM_PID" 2>/dev/null || break
  sleep 0.1
done
maps=$(cat "/proc/$PROGRAM_PID/maps" 2>/dev/null || true)
for library in UlvoPlatform App AppAfterFirstFrame; do
  grep -q " $PREFIX/$LIBDIR/lib$library\.so$" <<<"$maps" || { cat "$WORK/program.log" >&2; fail "lib$library.so not loaded from the installed folder"; }
done
if grep -q "$BUILD" <<<"$maps"; then
  fail "the installed program loaded files of the build tree"
fi
kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the installed program ended"
echo "PASS"
