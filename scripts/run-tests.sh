#!/usr/bin/env bash
# Installs, builds and runs every test: headless, under Xvfb, inside a D-Bus
# session with an unlocked keyring, with a home of its own. Ends with the
# wall-clock time of the build and of the tests (CI's log shows them).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
start=$(date +%s)
BUILD_TARGETS=all scripts/build.sh
built=$(date +%s)
status=0
scripts/ctest-headless.sh "$@" || status=$?
finished=$(date +%s)
minutes() { printf '%d min %02d s' $(($1 / 60)) $(($1 % 60)); }
echo "build: $(minutes $((built - start))) on $(nproc) processors; tests: $(minutes $((finished - built)))"
echo "processor time, user and system: of this script (first line), of the build and the tests (second)"
times
exit $status
