#!/usr/bin/env bash
# Configures and builds everything into build/ (BUILD_DIR to change): the
# program, its tools, the tests and the benchmarks. BUILD_TARGETS (default
# "all benchmarks") names the targets instead: the test command builds
# "all", which holds what the tests need and no benchmark; the demo builds
# only "demo".
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE:-RelWithDebInfo} "$@"
targets=()
for target in ${BUILD_TARGETS:-all benchmarks}; do
  targets+=(--target "$target")
done
cmake --build "$BUILD_DIR" --parallel "$(nproc)" "${targets[@]}"
