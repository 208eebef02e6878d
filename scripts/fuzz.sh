#!/usr/bin/env bash
# Builds the fuzz targets with clang + libFuzzer and runs each one for a short
# time (FUZZ_SECONDS, default 20) from its seed corpus. A crash fails the run.
set -euo pipefail
build=${1:-build-fuzz}
# A hostile file can make a decoder ask for an absurd allocation; outside
# the sanitizer malloc then returns null and the decoder refuses the file,
# so the fuzzer must see the same.
export ASAN_OPTIONS=${ASAN_OPTIONS:-allocator_may_return_null=1}
seconds=${FUZZ_SECONDS:-20}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKESTRABO_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target kestrabo_fuzzers
[ -s "$build/fuzzers.txt" ] || { echo "fuzz: no fuzz targets"; exit 0; }
while read -r binary dir; do
  work=$(mktemp -d)
  seeds=()
  [ -d "$dir/corpus" ] && seeds+=("$dir/corpus")
  echo "fuzz: $(basename "$binary") for ${seconds}s"
  "$binary" -max_total_time="$seconds" -print_final_stats=0 -artifact_prefix="$work/" "$work" "${seeds[@]}" \
    > "$work/log" 2>&1 || { tail -40 "$work/log"; echo "fuzz: $(basename "$binary") found a crash"; exit 1; }
  rm -rf "$work"
done < "$build/fuzzers.txt"
echo "fuzz: all targets ran clean"
