#!/usr/bin/env bash
# Builds everything with AddressSanitizer (leaks included) and
# UndefinedBehaviorSanitizer into a build directory of its own and runs every
# test headless (scripts/ctest-headless.sh). The first report ends the test
# that made it, and the run stops at that test's failure.
#
#   scripts/run-sanitizers.sh [ctest args]        e.g. -R tst_livepage
#
# SANITIZE_BUILD_DIR (default build-sanitize), BUILD_JOBS and CTEST_JOBS
# (default: the number of cores) change where it builds and how many
# compilers and tests run at once.
# Reports from the system's libraries that are not ours are suppressed in
# scripts/sanitizers/.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
# What the build and the tests need (the Authentication emulator too), as
# the test command installs it.
scripts/install-deps.sh
BUILD_DIR=${SANITIZE_BUILD_DIR:-build-sanitize}

FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
LAUNCHER=()
if command -v ccache >/dev/null; then
  LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$BUILD_DIR" -G Ninja "${LAUNCHER[@]}" \
  -DCMAKE_BUILD_TYPE=Sanitize \
  -DCMAKE_CXX_FLAGS_SANITIZE="-O1 -g1 $FLAGS" \
  -DCMAKE_EXE_LINKER_FLAGS_SANITIZE="$FLAGS" \
  -DCMAKE_SHARED_LINKER_FLAGS_SANITIZE="$FLAGS" \
  -DCMAKE_MODULE_LINKER_FLAGS_SANITIZE="$FLAGS"
cmake --build "$BUILD_DIR" --parallel "${BUILD_JOBS:-$(nproc)}"

SUPPRESSIONS=$ROOT/scripts/sanitizers
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:suppressions=$SUPPRESSIONS/asan.supp"
export LSAN_OPTIONS="suppressions=$SUPPRESSIONS/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$SUPPRESSIONS/ubsan.supp"
# The frame parser's fuzz run is left out: scripts/run-fuzz.sh builds it with
# both sanitizers already.
BUILD_DIR=$BUILD_DIR exec scripts/ctest-headless.sh --stop-on-failure -E '^fuzz_' "$@"
