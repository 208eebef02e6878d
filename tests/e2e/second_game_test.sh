#!/usr/bin/env bash
# One game per data folder: while another game holds the folder (its lock
# taken here with flock, as a running game takes it), a second headless
# start exits with code 4 and one line, and changes nothing; a replay never
# takes the lock and plays; once the folder is free, the game starts.
set -u
kestrabo=$1
dir=$2
rm -rf "$dir"
mkdir -p "$dir/data" "$dir/other"
fail=0
say() { echo "$*"; fail=1; }

"$kestrabo" --headless --autoplay --levels 1 --seed 2 --data-dir "$dir/data" >"$dir/first.log" 2>&1 ||
  say "the first game failed: $(tail -3 "$dir/first.log")"
"$kestrabo" --headless --frames 90 --seed 2 --data-dir "$dir/other" --record "$dir/run.replay" >"$dir/record.log" 2>&1 ||
  say "the recording failed: $(tail -3 "$dir/record.log")"
before=$(md5sum <"$dir/data/prefs.sqlite")

lock="$dir/data/prefs.sqlite.lock"
flock -n "$lock" "$kestrabo" --headless --autoplay --levels 1 --data-dir "$dir/data" --report "$dir/second.json" \
  >"$dir/second.log" 2>&1
code=$?
[ $code -eq 4 ] || say "a second game on a folder in use exited with $code, not 4: $(cat "$dir/second.log")"
[ "$(wc -l <"$dir/second.log")" -eq 1 ] || say "not one line: $(cat "$dir/second.log")"
grep -q "already using the saved data in $dir/data" "$dir/second.log" ||
  say "the line does not say why: $(cat "$dir/second.log")"
grep -q '"exit_code": 4' "$dir/second.json" 2>/dev/null || say "the report does not give exit code 4"
[ "$(md5sum <"$dir/data/prefs.sqlite")" = "$before" ] || say "the second game changed the store"

flock -n "$lock" "$kestrabo" --headless --replay "$dir/run.replay" --data-dir "$dir/data" >"$dir/replay.log" 2>&1 ||
  say "a replay on a folder in use failed: $(tail -3 "$dir/replay.log")"

"$kestrabo" --headless --autoplay --levels 1 --data-dir "$dir/data" >"$dir/third.log" 2>&1 ||
  say "a game on the folder once it is free failed: $(tail -3 "$dir/third.log")"
exit $fail
