#!/usr/bin/env bash
# Fuzzes the window-state file reader with libFuzzer (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) for a bounded time. FUZZ_SECONDS sets the time (default 60).
# A crash or a reader/writer disagreement stops the run with a non-zero status and
# leaves the input that caused it in build/fuzz-window-state/.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)

build=build/fuzz-window-state
seconds="${FUZZ_SECONDS:-60}"

cmake -S host -B "$build" -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" --target window_state_fuzz_reader -j 8

corpus="$build/corpus"
mkdir -p "$corpus"
cp -n host/tests/window_state/fuzz_seeds/* "$corpus"/ 2>/dev/null || true

cd "$build"
exec tests/window_state/window_state_fuzz_reader corpus \
  -dict="$repo/host/tests/window_state/fuzz_reader.dict" \
  -max_total_time="$seconds" -max_len=16384 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
