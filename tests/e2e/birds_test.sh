#!/usr/bin/env bash
# Twelve levels by the bot (seed 8, two bird seasons): every bird-season
# level brought birds down, the rewards paid were of more than one kind,
# every bird spawned is accounted for, and the birds' coins are in the
# coins by source.
set -u
kestrabo=$1
dir=$2
rm -rf "$dir"
mkdir -p "$dir/data"
fail=0
say() { echo "$*"; fail=1; }
report="$dir/report.json"
list() { sed -n "s/^  \"$1\": \[\(.*\)\],$/\1/p" "$report" | tr -d '" ' | tr ',' '\n'; }

"$kestrabo" --headless --autoplay --levels 12 --seed 8 --data-dir "$dir/data" --report "$report" >"$dir/run.log" 2>&1
code=$?
[ $code -eq 0 ] || { say "the run exited with $code"; tail -5 "$dir/run.log"; exit 1; }

birds=$(sed -n 's/^  "birds": \(.*\),$/\1/p' "$report")
[ -n "$birds" ] || { say "the report has no birds"; exit 1; }
count() { echo "$birds" | sed -n "s/.*\"$1\": \([0-9]*\).*/\1/p"; }
spawned=$(count spawned) hit=$(count hit) escaped=$(count escaped) popped=$(count popped) flying=$(count flying)
[ $((hit + escaped + popped + flying)) -eq "$spawned" ] ||
  say "spawned $spawned, but hit $hit + escaped $escaped + popped $popped + flying $flying"

rewards=$(echo "$birds" | sed -n 's/.*"rewards": {\([^}]*\)}.*/\1/p')
kinds_paid=$(echo "$rewards" | tr ',' '\n' | grep -c ':')
[ "$kinds_paid" -ge 2 ] || say "rewards of $kinds_paid kind(s): $rewards"
paid=0
for n in $(echo "$rewards" | tr ',' '\n' | sed -n 's/.*: *\([0-9]*\)/\1/p'); do paid=$((paid + n)); done
[ "$paid" -eq "$hit" ] || say "$paid rewards for $hit hits"

hits=$(echo "$birds" | sed -n 's/.*"hits_per_level": \[\([^]]*\)\].*/\1/p' | tr -d ' ' | tr ',' '\n')
seasons=0
while read -r kind hits_here; do
  [ "$kind" = "BirdSeason" ] || continue
  seasons=$((seasons + 1))
  [ "$hits_here" -gt 0 ] || say "a bird-season level with no bird hit"
done < <(paste -d' ' <(list kinds) <(echo "$hits"))
[ "$seasons" -ge 1 ] || say "no bird-season level in the run"
[ "$(list kinds | wc -l)" -eq "$(echo "$hits" | wc -l)" ] || say "hits_per_level is not parallel to kinds"

birds_coins=$(sed -n 's/^  "coins_by_source": {.*"birds": \([0-9]*\).*$/\1/p' "$report")
if echo "$rewards" | grep -q '"Money"'; then [ "$birds_coins" -gt 0 ] || say "coin rewards, but no coins from birds"; fi
exit $fail
