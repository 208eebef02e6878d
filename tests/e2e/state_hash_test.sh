#!/usr/bin/env bash
# A run can be verified: two headless games with the same seed, each on a
# fresh data folder, end with the same state hash; a game with another seed
# ends with another one.
set -u
kestrabo=$1
dir=$2
levels=${3:-8}
rm -rf "$dir"
mkdir -p "$dir"
fail=0
say() { echo "$*"; fail=1; }
hash_of() { sed -n 's/^  "state_hash": "\([0-9a-f]*\)",\{0,1\}$/\1/p' "$1"; }

play() {  # NAME SEED
  mkdir -p "$dir/$1"
  "$kestrabo" --headless --autoplay --levels "$levels" --seed "$2" --data-dir "$dir/$1" --report "$dir/$1.json" \
    >"$dir/$1.log" 2>&1
  echo $? >"$dir/$1.code"
}
play first 5 &
play again 5 &
play other 6 &
wait

for run in first again other; do
  code=$(cat "$dir/$run.code")
  [ "$code" -eq 0 ] || { say "the $run run exited with $code"; tail -5 "$dir/$run.log"; }
done
first=$(hash_of "$dir/first.json")
again=$(hash_of "$dir/again.json")
other=$(hash_of "$dir/other.json")
[ ${#first} -eq 16 ] || say "the report's state_hash is '$first', not 16 hexadecimal digits"
[ "$first" = "$again" ] || say "the same seed gave the state hashes $first and $again"
[ "$first" != "$other" ] || say "another seed gave the same state hash $first"
exit $fail
