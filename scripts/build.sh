#!/usr/bin/env bash
# Installs what is missing, then configures and builds in build/ (or $BUILD_DIR): everything,
# or only $BUILD_TARGET (scripts/run.sh builds just the engine). Arguments go to CMake and make
# it configure again; without them an existing configuration is kept (Ninja reconfigures by
# itself when a CMake file changes).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${BUILD_DIR:-$root/build}"
bash "$root/scripts/install-deps.sh"
if [ "$#" -gt 0 ] || [ ! -f "$build_dir/build.ninja" ]; then
  cmake -S "$root" -B "$build_dir" -G Ninja "$@" > /dev/null
fi
if [ -n "${BUILD_TARGET:-}" ]; then
  cmake --build "$build_dir" -j "$(nproc)" --target "$BUILD_TARGET"
else
  cmake --build "$build_dir" -j "$(nproc)"
fi
