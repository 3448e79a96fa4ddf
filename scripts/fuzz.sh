#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS (default
# 30), starting from its seeds in tests/fuzz/seeds/. An input that crashes or
# hangs a target is written to tests/fuzz/regressions/<target>/, where the test
# suite replays it from then on, and the run fails.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-30}"
jobs="$(nproc)"
build="$root/build-fuzz"
targets=()
for src in "$root"/tests/fuzz/fuzz_*.cpp; do targets+=("$(basename "$src" .cpp)"); done

# Light optimisation and no debug information: the build costs less than the
# fuzzing it serves, and reports still name functions.
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-O1" \
  -DZANTREL_FUZZ=ON -DZANTREL_UI=OFF -DZANTREL_TESTS=OFF -DZANTREL_BENCH=OFF
cmake --build "$build" -j "$jobs" --target "${targets[@]}"

for name in "${targets[@]}"; do
  corpus="$build/corpus/$name"
  found="$root/tests/fuzz/regressions/$name"
  mkdir -p "$corpus" "$found"
  echo "-- $name"
  "$build/tests/fuzz/$name" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$found/" "$corpus" "$root/tests/fuzz/seeds/$name"
done
