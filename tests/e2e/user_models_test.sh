#!/usr/bin/env bash
# The player's own models end to end: a folder of .vox files in shapes
# players make (loose eyes, a model high in its box, scenes of several
# shapes, an animation) is checked by kestrabo-models, the usable ones join
# the level cycle after the built-in animals and are played by the bot (the
# report's `models` names them), and every bad file is left out with its
# reason in one log line while the game runs on.
set -u
kestrabo=$1
tool=$2
fixtures=$3
prefs=$4
check=$5
dir=$6
rm -rf "$dir"
mkdir -p "$dir/data" "$dir/fresh"
fail=0
say() { echo "$*"; fail=1; }

"$fixtures" "$dir/data/models" || say "cannot write the fixtures"

# check: every .vox file with its verdict; exit 3 as some are refused.
"$tool" check "$dir/data/models" >"$dir/check.out" 2>&1
code=$?
[ $code -eq 3 ] || say "check exited with $code, not 3"
expect() { grep -q -- "$2" "$1" || { say "$1 lacks: $2"; cat "$1"; }; }
expect "$dir/check.out" "toadstool.vox: plays as 'toadstool' (24 x 26 x 24, [0-9]* voxels); merges the 2 shapes of its scene; dropped 27 loose voxels"
expect "$dir/check.out" "wide.vox: plays as 'wide' (40 x 13 x 11, 5720 voxels); is 90 x 30 x 24, larger than the 40 x 40 x 40 grid: scaled down to 40 x 13 x 11 with 5720 of its 64800 voxels"
expect "$dir/check.out" "character.vox: plays as 'character' (8 x 16 x 6, 696 voxels); dropped 3 loose voxels that touch the model only by an edge or a corner, or not at all"
expect "$dir/check.out" "highup.vox: plays as 'highup' (6 x 6 x 6, 216 voxels)"
expect "$dir/check.out" "scene.vox: plays as 'scene' (12 x 10 x 4, 310 voxels); merges the 3 shapes of its scene, leaving out 1 hidden one"
expect "$dir/check.out" "animation.vox: plays as 'animation' (4 x 5 x 4, 80 voxels); shows the first frame of its animation"
expect "$dir/check.out" "tower.vox: is 4 x 200 x 4 .* shrink to under 1/4 .*(left out)"
expect "$dir/check.out" "twins.vox: is 2 separate parts, not one: the largest has 64 voxels, and a part of 27 voxels at (8, 0, 0) is too large to drop .*(left out)"
expect "$dir/check.out" "broken.vox: .*past the end.*(left out)"
expect "$dir/check.out" "6 of 9 usable"
grep -q notes.txt "$dir/check.out" && say "check listed a file that is not a .vox model"

# add: a checked model is copied in and placed; a broken one is not.
"$tool" add "$dir/data/models/toadstool.vox" --data-dir "$dir/fresh" >"$dir/add.out" 2>&1
code=$?
[ $code -eq 0 ] || say "add exited with $code"
cmp -s "$dir/data/models/toadstool.vox" "$dir/fresh/models/toadstool.vox" || say "add did not copy the model"
expect "$dir/add.out" "added .*toadstool.vox as .*fresh/models/toadstool.vox"
expect "$dir/add.out" "'toadstool' is your animal 1, level model 25 after the 25 built-in animals"
"$tool" add "$dir/data/models/toadstool.vox" --data-dir "$dir/fresh" >"$dir/again.out" 2>&1
[ $? -eq 3 ] || say "add over an existing model did not refuse"
"$tool" add "$dir/data/models/broken.vox" --data-dir "$dir/fresh" >"$dir/bad.out" 2>&1
[ $? -eq 3 ] || say "add of a broken model did not refuse"
[ -e "$dir/fresh/models/broken.vox" ] && say "add copied a broken model"
cp "$dir/data/models/toadstool.vox" "$dir/toadstool.bin"
"$tool" add "$dir/toadstool.bin" --data-dir "$dir/fresh" >"$dir/name.out" 2>&1
[ $? -eq 2 ] || say "add of a file the game would not read did not refuse"

# The game: a player at level 25, just past the 25 built-in animals, plays
# all six of them (a time trial and its bird season among them).
"$prefs" "$dir/data" level 25 || say "cannot plant the record at level 25"
"$kestrabo" --headless --autoplay --levels 7 --seed 3 --data-dir "$dir/data" --report "$dir/run.json" \
  >"$dir/run.log" 2>&1
code=$?
[ $code -eq 0 ] || { say "the run exited with $code"; tail -5 "$dir/run.log"; }
"$check" "$dir/run.json" 7 25 || say "the run broke the level cycle"
models=$(grep '"models":' "$dir/run.json")
for f in animation character highup scene toadstool wide; do
  [[ $models == *"\"$f\""* ]] || say "the report does not name $f: $models"
done
for f in tower twins broken; do
  [[ $models == *"\"$f\""* ]] && say "the report names $f, which was left out"
  [ "$(grep -c "models: .*/$f.vox: .*(left out)" "$dir/run.log")" -eq 1 ] || say "$f.vox was not left out in one log line"
done
expect "$dir/run.log" "models: .*/wide.vox: plays as 'wide' (40 x 13 x 11, 5720 voxels)"

exit $fail
