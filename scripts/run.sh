#!/usr/bin/env bash
# Builds the engine and runs a game directory (the sample game by default) with hot reload on.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="${1:-$root/sample}"
shift || true
# Only the engine and what it needs: the tests, benchmarks and their tools are not needed to play.
BUILD_DEPS=run BUILD_TARGET=moxtrell bash "$root/scripts/build.sh" | { grep -v '^ninja: no work to do' || true; }
# Without a sound card the game still runs, silently.
if [ -z "${SDL_AUDIODRIVER:-}" ] && [ ! -d /dev/snd ]; then
  export SDL_AUDIODRIVER=dummy
fi
# The engine that build.sh built: in $BUILD_DIR when that is set.
exec "${BUILD_DIR:-$root/build}/moxtrell" -src_directory "$(cd "$game" && pwd)" -reload true "$@"
