#!/usr/bin/env bash
# Builds the fuzz targets with clang + libFuzzer and runs each one from its
# seed corpus, with its dictionary when it has one: for FUZZ_SECONDS
# (default 20) each, or, with FUZZ_RUNS=N, for N executions each (a long
# run; FUZZ_TARGETS="fuzz_vox ..." picks targets). A crash fails the run.
# New inputs are kept in the build tree (BUILD/fuzz-corpus/TARGET), so a
# later run starts from what an earlier one found.
set -euo pipefail
build=${1:-build-fuzz}
# A hostile file can make a decoder ask for an absurd allocation; outside
# the sanitizer malloc then returns null and the decoder refuses the file,
# so the fuzzer must see the same.
export ASAN_OPTIONS=${ASAN_OPTIONS:-allocator_may_return_null=1}
seconds=${FUZZ_SECONDS:-20}
runs=${FUZZ_RUNS:-}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKESTRABO_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target kestrabo_fuzzers ${FUZZ_JOBS:+-j "$FUZZ_JOBS"}
[ -s "$build/fuzzers.txt" ] || { echo "fuzz: no fuzz targets"; exit 0; }
while read -r binary dir corpus; do
  name=$(basename "$binary")
  if [ -n "${FUZZ_TARGETS:-}" ] && [[ " $FUZZ_TARGETS " != *" $name "* ]]; then continue; fi
  work=$(mktemp -d)
  found="$build/fuzz-corpus/$name"
  mkdir -p "$found"
  args=(-print_final_stats=1 -artifact_prefix="$work/")
  if [ -n "$runs" ]; then args+=(-runs="$runs"); length="$runs runs"; else args+=(-max_total_time="$seconds"); length="${seconds}s"; fi
  for dict in "$dir"/*.dict; do [ -f "$dict" ] && args+=(-dict="$dict"); done
  seeds=()
  [ -d "$corpus" ] && seeds+=("$corpus")
  echo "fuzz: $name for $length"
  "$binary" "${args[@]}" "$found" "${seeds[@]}" > "$work/log" 2>&1 ||
    { tail -40 "$work/log"; echo "fuzz: $name found a crash"; exit 1; }
  grep -E '^(#[0-9]+.*(INITED|DONE)|stat::number_of_executed_units)' "$work/log" | sed "s/^/fuzz: $name: /"
  rm -rf "$work"
done < "$build/fuzzers.txt"
echo "fuzz: all targets ran clean"
