#!/usr/bin/env bash
# Builds tests/tsan/OffThreadHandOver.cpp with ThreadSanitizer, on its own
# (App's sources need no other build for it), and runs it: no report and the
# right result pass.
#
#   tests/tsan/offthread-handover.sh CXX OUT_DIR QCORO_INCLUDE_DIRS
#
# QCORO_INCLUDE_DIRS is a colon-separated list.
set -euo pipefail
cxx=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
includes=()
IFS=: read -r -a dirs <<<"$3"
for dir in "${dirs[@]}"; do
  [ "$dir" = /usr/include ] && continue # a system folder given again upsets #include_next
  includes+=("-I$dir")
done
mkdir -p "$out"
# shellcheck disable=SC2046
"$cxx" -std=c++20 -fcoroutines -fPIC -fsanitize=thread -g -O1 -I"$here/../../app" "${includes[@]}" \
  $(pkg-config --cflags Qt6Core) "$here/OffThreadHandOver.cpp" -o "$out/offthread_handover" \
  $(pkg-config --libs Qt6Core) -lQCoro6Core
TSAN_OPTIONS="halt_on_error=1:suppressions=$here/../../scripts/sanitizers/tsan.supp" \
  QT_QPA_PLATFORM=offscreen "$out/offthread_handover"
echo "OffThread's hand-overs: no report"
