#!/usr/bin/env bash
# Installs the test tools, builds the libFuzzer targets with clang in build-fuzz/ and runs each
# for a bounded time: the rich-text parser's, the FBX structure reader's and the whole model
# load's, then the JSON content loaders' (effects with their render states, materials,
# vantles), which run the real engine on a hidden window under a virtual display when there is
# none. Usage: scripts/fuzz.sh [seconds per target] (default 60). Fails on any crash, sanitizer
# report or failed check; a failing input is left in build-fuzz/fuzz-artifacts/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
build_dir="$root/build-fuzz"

bash "$root/scripts/install-deps.sh" test
cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DMOXTRELL_FUZZ=ON > /dev/null
cmake --build "$build_dir" --target fuzz_rich_text fuzz_fbx_structure fuzz_fbx_load fuzz_effect_json fuzz_material_json fuzz_vantle_json

artifacts="$build_dir/fuzz-artifacts"
mkdir -p "$artifacts"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
# The engine's and Mesa's shader caches stay in the build folder, as the tests' do.
export XDG_CACHE_HOME="$build_dir/cache"
export MOXTRELL_SHADER_CACHE="$build_dir/cache/moxtrell/shaders"

# run <target> <corpus> <dictionary> [leak checks] [launcher...]
run() {
  local target="$1" seeds="$2" dict="$3" leaks="$4"
  shift 4
  # The fuzzer adds what it finds to its corpus folder: work on a copy, not on the seeds.
  local corpus="$build_dir/fuzz-corpus/$seeds"
  mkdir -p "$corpus"
  if [ -d "$root/fuzz/corpus/$seeds" ]; then
    cp -n "$root/fuzz/corpus/$seeds/"* "$corpus/"
  fi
  # shellcheck disable=SC2086 # FUZZ_FLAGS holds separate options
  ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=$leaks}" "$@" "$build_dir/fuzz/$target" \
    -max_total_time="$seconds" -timeout=20 -max_len=4096 -dict="$root/fuzz/$dict" ${FUZZ_FLAGS:-} \
    -artifact_prefix="$artifacts/$seeds-" -print_final_stats=1 -close_fd_mask=1 "$corpus"
}

run fuzz_rich_text rich_text rich_text.dict 1

# The FBX structure reader's seeds are the model tests' fixtures, written afresh by their
# script in every syntax it has. A 4 KB input can need a few megabytes at most: an allocation
# of 64 MB means a declared size was taken on trust.
mkdir -p "$build_dir/fuzz-corpus/fbx"
python3 "$root/tests/e2e/fbx_files.py" fixtures "$build_dir/fuzz-corpus/fbx"
FUZZ_FLAGS="-malloc_limit_mb=64" run fuzz_fbx_structure fbx fbx.dict 1

# The whole model load, the library's import included, from the same seeds. Inputs of up to 48 KB
# can nest deep enough to overflow the load's small stack, and inflate to less than 64 MB.
mkdir -p "$build_dir/fuzz-corpus/fbx_load"
python3 "$root/tests/e2e/fbx_files.py" fixtures "$build_dir/fuzz-corpus/fbx_load"
LSAN_OPTIONS="suppressions=$root/fuzz/fbx_load_lsan.supp:print_suppressions=0" \
  FUZZ_FLAGS="-malloc_limit_mb=64 -max_len=49152" run fuzz_fbx_load fbx_load fbx.dict 1

# The engine's script engine and the display driver keep allocations for the life of the
# process, which the per-input leak check cannot tell from leaks: the engine's own counting
# allocator is what checks content for leaks (the end-to-end runs).
display=()
if [ -z "${DISPLAY:-}" ]; then
  display=(xvfb-run -a -s "-screen 0 640x480x24")
fi
for kind in effect material vantle; do
  run "fuzz_${kind}_json" "$kind" content_json.dict 0 "${display[@]}"
done
