#!/usr/bin/env bash
# A recorded run plays back to the same end: the bot plays six levels from
# a stored progress record with --record, and --replay ends with the same
# state hash and levels without touching the stored progress. A replay of
# another version, on other scene data or other player models, or a file
# that does not read, is refused with one line and exit code 3.
set -u
kestrabo=$1
dir=$2
models=$3  # the shipped models folder, for a model of the player's own
rm -rf "$dir"
mkdir -p "$dir/data"
fail=0
say() { echo "$*"; fail=1; }
field() { sed -n "s/^  \"$2\": \\(.*\\),\$/\\1/p" "$1"; }

# Some progress first, so the recording starts from a stored record.
"$kestrabo" --headless --autoplay --levels 2 --seed 3 --data-dir "$dir/data" >"$dir/warmup.log" 2>&1 ||
  say "the warm-up run failed: $(tail -3 "$dir/warmup.log")"
"$kestrabo" --headless --autoplay --levels 6 --seed 11 --data-dir "$dir/data" --record "$dir/run.replay" \
  --report "$dir/recorded.json" >"$dir/record.log" 2>&1 || say "the recorded run failed: $(tail -3 "$dir/record.log")"
"$kestrabo" --print-save --data-dir "$dir/data" >"$dir/save-before.json" 2>/dev/null
head -1 "$dir/run.replay" | grep -qx "kestrabo-replay 1" || say "the replay does not start with its format line"
grep -q '^pref string SaveableData ' "$dir/run.replay" || say "the replay does not carry the starting record"
tail -1 "$dir/run.replay" | grep -q '^end [0-9]*$' || say "the replay has no end line"

"$kestrabo" --headless --replay "$dir/run.replay" --data-dir "$dir/data" --report "$dir/replayed.json" \
  >"$dir/replay.log" 2>&1 || say "the replay failed: $(tail -3 "$dir/replay.log")"
for f in state_hash levels kinds results frames money; do
  a=$(field "$dir/recorded.json" $f)
  b=$(field "$dir/replayed.json" $f)
  [ -n "$a" ] && [ "$a" = "$b" ] || say "$f: recorded $a, replayed $b"
done
[ "$(field "$dir/recorded.json" levels)" = 6 ] || say "the recorded run closed $(field "$dir/recorded.json" levels) levels"
# One level record a level, whose coins add up to the run's.
records=$(grep -c '^    {"kind": ' "$dir/recorded.json")
[ "$records" = 6 ] || say "$records level records for 6 levels"
spent=$(grep '^    {"kind": ' "$dir/recorded.json" | sed 's/.*"coins_spent": \([0-9]*\).*/\1/' | awk '{s += $1} END {print s}')
[ "$spent" = "$(field "$dir/recorded.json" coins_spent)" ] ||
  say "the level records spent $spent coins, the run $(field "$dir/recorded.json" coins_spent)"
"$kestrabo" --print-save --data-dir "$dir/data" >"$dir/save-after.json" 2>/dev/null
cmp -s "$dir/save-before.json" "$dir/save-after.json" || say "the replay changed the stored progress"

refused() {  # WHAT PATTERN ARGS...
  local what=$1 pattern=$2
  shift 2
  "$kestrabo" --headless "$@" >"$dir/refused.log" 2>&1
  local code=$?
  [ $code -eq 3 ] || say "$what: exit code $code, not 3"
  [ "$(wc -l <"$dir/refused.log")" -eq 1 ] || say "$what: not one line: $(cat "$dir/refused.log")"
  grep -q "$pattern" "$dir/refused.log" || say "$what: the message does not say why: $(cat "$dir/refused.log")"
}
sed 's/^version .*/version 0.9.0/' "$dir/run.replay" >"$dir/old.replay"
refused "another version" "version 0.9.0" --replay "$dir/old.replay" --data-dir "$dir/data"
config=$(dirname "$kestrabo")/assets/config/kestrabo.toml
{ cat "$config"; echo "# tuned"; } >"$dir/tuned.toml"
refused "other scene data" "other scene data" --replay "$dir/run.replay" --data-dir "$dir/data" --config "$dir/tuned.toml"
mkdir -p "$dir/mine/models"
cp "$models/cat.vox" "$dir/mine/models/my-cat.vox"
refused "other player models" "own" --replay "$dir/run.replay" --data-dir "$dir/mine"
# Whole lines of the header only: a cut inside a line is a bad line.
head -n 6 "$dir/run.replay" >"$dir/cut.replay"
refused "a file cut in its header" "header" --replay "$dir/cut.replay"
printf 'kestrabo-replay 2\n' >"$dir/future.replay"
refused "a newer format" "format 2" --replay "$dir/future.replay"
exit $fail
