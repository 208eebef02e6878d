#!/usr/bin/env bash
# Twelve levels by the bot on a fresh data folder: every won normal level
# showed its reward panel, an interstitial came between levels, every
# special level that ran dry made its offer, and the coins add up. The
# aiming demonstration came once, on the first level, and a second run on
# the same folder shows it no more.
set -u
kestrabo=$1
dir=$2
rm -rf "$dir"
mkdir -p "$dir/data"
fail=0
say() { echo "$*"; fail=1; }
report="$dir/report.json"
field() { sed -n "s/^  \"$1\": \([0-9-]*\),\{0,1\}$/\1/p" "$report"; }
# A count inside one of the report's one-line objects: entry GROUP NAME.
entry() { sed -n "s/^  \"$1\": {.*\"$2\": \([0-9-]*\).*$/\1/p" "$report"; }
list() { sed -n "s/^  \"$1\": \[\(.*\)\],$/\1/p" "$report" | tr -d '" ' | tr ',' '\n'; }

"$kestrabo" --headless --autoplay --levels 12 --seed 2 --data-dir "$dir/data" --report "$report" >"$dir/run.log" 2>&1
code=$?
[ $code -eq 0 ] || { say "the run exited with $code"; tail -5 "$dir/run.log"; exit 1; }

won_normal=$(paste -d' ' <(list kinds) <(list results) | grep -c '^Normal finished$')
[ "$(entry panels money)" = "$won_normal" ] ||
  say "$(entry panels money) money panels for $won_normal normal levels won"
[ "$(entry ads interstitial)" -ge 1 ] || say "no interstitial in twelve levels"
ran_dry=$(paste -d' ' <(list kinds) <(list results) | grep -Ec '^(TimeTrial|LimitedShots) failed$')
offers=$(($(entry panels add_shots) + $(entry panels add_time)))
[ "$offers" -ge "$ran_dry" ] || say "$offers offers for $ran_dry special levels lost"
[ "$(entry coins_by_source level_win)" -gt 0 ] || say "no coins paid for won levels"

sum=$(field starting_money)
for source in level_win idle ads bonus birds; do sum=$((sum + $(entry coins_by_source $source))); done
sum=$((sum - $(field coins_spent)))
[ "$sum" = "$(field money)" ] || say "starting money + earned - spent = $sum, but the run ended with $(field money)"

[ "$(entry panels tutorial)" = 1 ] || say "$(entry panels tutorial) aiming demonstrations in a new player's twelve levels, not 1"
"$kestrabo" --headless --autoplay --levels 1 --seed 3 --data-dir "$dir/data" --report "$dir/again.json" >"$dir/again.log" 2>&1 ||
  say "the second run exited with $?"
again=$(sed -n 's/^  "panels": {.*"tutorial": \([0-9-]*\).*$/\1/p' "$dir/again.json")
[ "$again" = 0 ] || say "the second run on the same folder showed ${again:-no count of} aiming demonstrations"

# The analytics client's start-up went to the data folder, without its key.
events="$dir/data/analytics.jsonl"
[ -s "$events" ] || say "no analytics events in the data folder"
if grep -q QW7NB4ZKTR2HXM9LPY6F "$events" "$dir/run.log" 2>/dev/null; then say "the analytics key was written out"; fi
exit $fail
