#!/usr/bin/env bash
# Builds the engine and its tests and runs every test, under a virtual X display when there is
# no display. Extra arguments go to CMake (for example -DMOXTRELL_SANITIZE=ON).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${BUILD_DIR:-$root/build}"
bash "$root/scripts/build.sh" "$@"
cd "$build_dir"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
run=(ctest --output-on-failure -j "$(nproc)" --timeout 600)
if [ -z "${DISPLAY:-}" ]; then
  xvfb-run -a -s "-screen 0 1920x1080x24" "${run[@]}"
else
  "${run[@]}"
fi
