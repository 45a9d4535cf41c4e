#!/usr/bin/env bash
# Builds everything with AddressSanitizer (leaks included) and
# UndefinedBehaviorSanitizer into a build directory of its own and runs every
# test headless (scripts/ctest-headless.sh). The first report ends the test
# that made it, and the run stops at that test's failure.
# Then builds the tests that use threads (the PDF export, OffThread's pool,
# the serial reader, preferences and keychain, logout) with ThreadSanitizer,
# into a build directory of its own too, and runs them the same way.
#
#   scripts/run-sanitizers.sh [ctest args]        e.g. -R tst_livepage
#
# SANITIZERS (default "address thread") chooses the runs; the ctest
# arguments go to both. SANITIZE_BUILD_DIR (default build-sanitize),
# TSAN_BUILD_DIR (default build-tsan), BUILD_JOBS and CTEST_JOBS (default:
# the number of cores) change where it builds and how many compilers and
# tests run at once. TEST_TIMEOUT (default 1500) is how many seconds each
# test may run: five times the normal limit, as the sanitizers slow the
# tests down that much and more on a busy machine (QtTest's own limit for
# one test function is raised with it).
# Reports from the system's libraries that are not ours are suppressed in
# scripts/sanitizers/ (for ThreadSanitizer: Qt's and the system's libraries,
# which are not built with it, and nothing else).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
# What the build and the tests need (the Authentication emulator too), as
# the test command installs it.
scripts/install-deps.sh
SANITIZERS=${SANITIZERS:-address thread}
SUPPRESSIONS=$ROOT/scripts/sanitizers
TEST_TIMEOUT=${TEST_TIMEOUT:-1500}
# One test per processor (the normal run takes three): a sanitized test
# needs several times the processor time, and the tests' waits for what they
# expect (5 s by default) ran out with three at once.
export CTEST_JOBS=${CTEST_JOBS:-$(nproc)}
export QTEST_FUNCTION_TIMEOUT=$((TEST_TIMEOUT * 1000))
LAUNCHER=()
if command -v ccache >/dev/null; then
  LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

# Configures the build directory DIR with the sanitizer flags FLAGS and builds
# the targets given (all when none): build DIR FLAGS [TARGET...]
build() {
  local dir=$1 flags=$2
  shift 2
  cmake -S . -B "$dir" -G Ninja "${LAUNCHER[@]}" \
    -DCMAKE_BUILD_TYPE=Sanitize \
    -DULVO_TEST_TIMEOUT="$TEST_TIMEOUT" \
    -DCMAKE_CXX_FLAGS_SANITIZE="-O1 -g1 $flags" \
    -DCMAKE_EXE_LINKER_FLAGS_SANITIZE="$flags" \
    -DCMAKE_SHARED_LINKER_FLAGS_SANITIZE="$flags" \
    -DCMAKE_MODULE_LINKER_FLAGS_SANITIZE="$flags"
  local targets=()
  for target in "$@"; do
    targets+=(--target "$target")
  done
  cmake --build "$dir" --parallel "${BUILD_JOBS:-$(nproc)}" "${targets[@]}"
}

ASAN_BUILD_DIR=${SANITIZE_BUILD_DIR:-build-sanitize}
TSAN_BUILD_DIR=${TSAN_BUILD_DIR:-build-tsan}
# The suite starts the Authentication emulator as a fixture and stops it in
# another; --stop-on-failure skips that stop, and an interrupted run skips it
# too. Whatever ends the run, the emulator of either build ends with it.
stop_emulators() {
  local dir
  for dir in "$ASAN_BUILD_DIR" "$TSAN_BUILD_DIR"; do
    scripts/auth-emulator.sh stop "$ROOT/$dir/auth-emulator" || true
  done
}
trap stop_emulators EXIT

status=0
if [[ " $SANITIZERS " == *" address "* ]]; then
  BUILD_DIR=$ASAN_BUILD_DIR
  build "$BUILD_DIR" "-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
  # The frame parser's fuzz run is left out: scripts/run-fuzz.sh builds it
  # with both sanitizers already.
  ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:suppressions=$SUPPRESSIONS/asan.supp" \
  LSAN_OPTIONS="suppressions=$SUPPRESSIONS/lsan.supp:print_suppressions=0" \
  UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$SUPPRESSIONS/ubsan.supp" \
  BUILD_DIR=$BUILD_DIR scripts/ctest-headless.sh --stop-on-failure -E '^fuzz_' "$@" || status=$?
fi

if [[ " $SANITIZERS " == *" thread "* && $status -eq 0 ]]; then
  # The tests whose code hands work to other threads.
  THREAD_TESTS=(tst_reportexport tst_apibasehelper tst_devicelink tst_preferences tst_keychain tst_localstorage
                tst_homepage)
  BUILD_DIR=$TSAN_BUILD_DIR
  build "$BUILD_DIR" "-fsanitize=thread -fno-omit-frame-pointer" "${THREAD_TESTS[@]}"
  pattern="^($(IFS='|'; echo "${THREAD_TESTS[*]}"))\$"
  # die_after_fork=0: a test that starts a program (QProcess forks, then
  # execs) is not a thread started in a forked copy of this one.
  TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:die_after_fork=0:suppressions=$SUPPRESSIONS/tsan.supp" \
  BUILD_DIR=$BUILD_DIR scripts/ctest-headless.sh --stop-on-failure -R "$pattern" "$@" || status=$?
fi
exit $status
