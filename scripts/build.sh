#!/usr/bin/env bash
# Installs what is missing, then configures and builds in build/ (or $BUILD_DIR): everything,
# or only $BUILD_TARGET. With BUILD_DEPS=run (scripts/run.sh) only the packages that build and
# run the engine are installed, and a tree configured afresh leaves the tests out. Arguments go
# to CMake and make it configure again; without them an existing configuration is kept (Ninja
# reconfigures by itself when a CMake file changes).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${BUILD_DIR:-$root/build}"
deps="${BUILD_DEPS:-test}"
bash "$root/scripts/install-deps.sh" "$deps"
configure=("$@")
if [ "$deps" = "run" ]; then
  # Without the test tools the tests cannot be configured; a tree that has them keeps them.
  if [ ! -f "$build_dir/build.ninja" ]; then configure+=(-DMOXTRELL_TESTS=OFF); fi
elif grep -qx 'MOXTRELL_TESTS:BOOL=OFF' "$build_dir/CMakeCache.txt" 2> /dev/null; then
  configure+=(-DMOXTRELL_TESTS=ON)
fi
if [ "${#configure[@]}" -gt 0 ] || [ ! -f "$build_dir/build.ninja" ]; then
  cmake -S "$root" -B "$build_dir" -G Ninja "${configure[@]}" > /dev/null
fi
if [ -n "${BUILD_TARGET:-}" ]; then
  cmake --build "$build_dir" -j "$(nproc)" --target "$BUILD_TARGET"
else
  cmake --build "$build_dir" -j "$(nproc)"
fi
