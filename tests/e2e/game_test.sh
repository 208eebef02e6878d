#!/usr/bin/env bash
# The game end to end without a window: the bot plays a few levels through
# the real input path and the report shows the level cycle; a second run on
# the same data folder goes on from the saved level and coins; a damaged
# saved record is kept aside and play goes on; bad scene data stops the
# game with exit code 3; --print-save reads the stored record; --start-level
# starts from a chosen level.
set -u
kestrabo=$1
check=$2
prefs=$3
dir=$4
levels=${5:-5}
rm -rf "$dir"
mkdir -p "$dir/data" "$dir/garbage" "$dir/empty"
fail=0
say() { echo "$*"; fail=1; }
field() { sed -n "s/^  \"$1\": \([0-9-]*\),\{0,1\}$/\1/p" "$2"; }

# A new player: nothing stored yet.
"$kestrabo" --print-save --data-dir "$dir/empty" >/dev/null 2>&1
code=$?
[ $code -eq 1 ] || say "--print-save on an empty store exited with $code, not 1"

# First run.
"$kestrabo" --headless --autoplay --levels "$levels" --seed 7 --data-dir "$dir/data" --report "$dir/first.json" \
  >"$dir/first.log" 2>&1
code=$?
[ $code -eq 0 ] || { say "the first run exited with $code"; tail -5 "$dir/first.log"; }
"$check" "$dir/first.json" "$levels" 0 || say "the first run broke the level cycle"
grep -q '"Normal": [1-9]' "$dir/first.json" || say "the first run shot no normal balls"
knocked=$(field voxels_knocked "$dir/first.json")
[ "${knocked:-0}" -gt 1000 ] || say "the first run knocked off ${knocked:-no} voxels"
level=$(field game_level "$dir/first.json")
money=$(field money "$dir/first.json")
[ "${money:-0}" -gt 0 ] || say "the first run earned no coins"

# The stored record says the same.
"$kestrabo" --print-save --data-dir "$dir/data" >"$dir/save.json" 2>"$dir/save.log"
code=$?
[ $code -eq 0 ] || say "--print-save after a run exited with $code"
grep -q "\"GameLevel\": $level\b" "$dir/save.json" || say "the stored GameLevel is not the reported $level"
grep -q "\"Money\": $money\b" "$dir/save.json" || say "the stored Money is not the reported $money"

# Second run: it continues.
"$kestrabo" --headless --autoplay --levels 1 --seed 8 --data-dir "$dir/data" --report "$dir/second.json" \
  >"$dir/second.log" 2>&1
code=$?
[ $code -eq 0 ] || { say "the second run exited with $code"; tail -5 "$dir/second.log"; }
"$check" "$dir/second.json" 1 "$level" || say "the second run did not start at the saved level $level"
money2=$(field money "$dir/second.json")
spent2=$(field coins_spent "$dir/second.json")
# The bot spends in the shop: what it ended with and what it spent cover the saved coins.
[ $(( ${money2:-0} + ${spent2:-0} )) -ge "${money:-0}" ] ||
  say "the second run ended with ${money2:-no} coins and spent ${spent2:-none}, below the saved $money"

# From a chosen level: the first-start record at that level, in memory
# unless a data folder is named, whose progress it replaces.
"$kestrabo" --headless --autoplay --start-level 9 --levels 1 --seed 8 --report "$dir/start.json" >"$dir/start.log" 2>&1
code=$?
[ $code -eq 0 ] || { say "the run from level 9 exited with $code"; tail -5 "$dir/start.log"; }
"$check" "$dir/start.json" 1 9 || say "--start-level 9 did not start at level 9"
grep -q '"peak_rss_mb": [1-9]' "$dir/start.json" || say "the report has no peak resident memory"
"$kestrabo" --headless --autoplay --start-level 3 --levels 1 --seed 8 --data-dir "$dir/data" --report "$dir/start3.json" \
  >"$dir/start3.log" 2>&1
"$check" "$dir/start3.json" 1 3 || say "--start-level 3 did not replace the stored level"
"$kestrabo" --print-save --data-dir "$dir/data" >"$dir/save3.json" 2>&1
grep -q '"GameLevel": 4\b' "$dir/save3.json" || say "the run from level 3 did not store its progress"

# A damaged record: said once, kept aside, and the game plays on.
"$prefs" "$dir/garbage" set SaveableData 'not a saved record!' || say "cannot plant the damaged record"
"$kestrabo" --print-save --data-dir "$dir/garbage" >/dev/null 2>&1
code=$?
[ $code -eq 3 ] || say "--print-save on a damaged record exited with $code, not 3"
"$kestrabo" --headless --autoplay --levels 1 --data-dir "$dir/garbage" --report "$dir/garbage.json" \
  >"$dir/garbage.log" 2>&1
code=$?
[ $code -eq 0 ] || { say "the run on a damaged record exited with $code"; tail -5 "$dir/garbage.log"; }
lines=$(grep -c "does not read" "$dir/garbage.log")
[ "$lines" -eq 1 ] || say "the damaged record was reported in $lines lines, not one"
"$check" "$dir/garbage.json" 1 0 || say "the run on a damaged record did not start a new game"
"$prefs" "$dir/garbage" keys | grep -q '^SaveableData\.corrupt\.' || say "the damaged record was not kept aside"

# Bad scene data: the file, the line and the field, exit code 3.
printf '[camera]\nfield_of_view = "wide"\n' >"$dir/bad.toml"
"$kestrabo" --headless --autoplay --levels 1 --config "$dir/bad.toml" --data-dir "$dir/empty" >"$dir/bad.log" 2>&1
code=$?
[ $code -eq 3 ] || say "bad scene data exited with $code, not 3"
grep -q "bad.toml" "$dir/bad.log" || say "the bad scene data message does not name the file"

exit $fail
