#!/usr/bin/env bash
# Fails when a function is compiled into a shared library other than the one
# that should hold it (a source built into two libraries gives two copies of
# its classes: two meta-objects, two sets of statics).
#
#   tests/checks/compiled-once.sh LIBRARY_DIR FUNCTION=LIBRARY...
#
# FUNCTION is a demangled name ("Settings::value"), LIBRARY a file name
# ("libUlvoPlatform.so"); every lib*.so of LIBRARY_DIR is read, its local
# symbols too.
set -euo pipefail
dir=$1
shift
status=0
for pair in "$@"; do
  function=${pair%%=*}
  expected=${pair#*=}
  found=()
  for library in "$dir"/lib*.so; do
    if nm --defined-only -C "$library" 2>/dev/null | grep -F " ${function}(" >/dev/null; then
      found+=("$(basename "$library")")
    fi
  done
  if [ "${found[*]}" != "$expected" ]; then
    echo "$function is defined in: ${found[*]:-no library} (only $expected should define it)"
    status=1
  fi
done
[ $status -eq 0 ] && echo "compiled-once: each function is in its one library"
exit $status
