#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs the rich-text parser's target
# for a bounded time. Usage: scripts/fuzz.sh [seconds] (default 60). Fails on any crash,
# sanitizer report or failed check; a failing input is left in build-fuzz/fuzz-artifacts/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
build_dir="$root/build-fuzz"

cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DMOXTRELL_FUZZ=ON > /dev/null
cmake --build "$build_dir" --target fuzz_rich_text

# The fuzzer adds what it finds to its corpus folder: work on a copy, not on the seeds.
corpus="$build_dir/fuzz-corpus/rich_text"
artifacts="$build_dir/fuzz-artifacts"
mkdir -p "$corpus" "$artifacts"
cp -n "$root/fuzz/corpus/rich_text/"* "$corpus/"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
"$build_dir/fuzz/fuzz_rich_text" -max_total_time="$seconds" -timeout=10 -max_len=4096 \
  -dict="$root/fuzz/rich_text.dict" -artifact_prefix="$artifacts/" -print_final_stats=1 \
  "$corpus"
