#!/usr/bin/env bash
# Installs, builds and runs every test: headless, under Xvfb, inside a D-Bus
# session with an unlocked keyring, with a home of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
exec scripts/ctest-headless.sh "$@"
