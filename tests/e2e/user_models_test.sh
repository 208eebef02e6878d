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
# Entries that are no regular file, each named in one line and skipped: a
# pipe would hold up a plain open for ever.
models="$dir/data/models"
mkdir "$models/x.vox"
mkfifo "$models/pipe.vox"
ln -s "$dir/nowhere.vox" "$models/dangling.vox"
ln -s loop.vox "$models/loop.vox"
ln -s /dev/null "$models/null.vox"
# A model linked in from the editor's folder, and one whose name is no UTF-8.
mkdir -p "$dir/editor"
cp "$models/highup.vox" "$dir/editor/cube.vox"
ln -s "$dir/editor/cube.vox" "$models/linked.vox"
cp "$models/character.vox" "$models/"$'\xff\xfe'"bird.vox"

# check: every .vox file with its verdict; exit 3 as some are refused.
timeout 60 "$tool" check "$dir/data/models" >"$dir/check.out" 2>&1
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
expect "$dir/check.out" "x.vox: is a folder, not a file (left out)"
expect "$dir/check.out" "pipe.vox: is a named pipe, not a regular file (left out)"
expect "$dir/check.out" "dangling.vox: is a link that leads nowhere (left out)"
expect "$dir/check.out" "loop.vox: is a link that loops (left out)"
expect "$dir/check.out" "null.vox: is a device, not a regular file (left out)"
expect "$dir/check.out" "linked.vox: plays as 'linked' (6 x 6 x 6, 216 voxels)"
expect "$dir/check.out" "8 of 16 usable"
grep -q notes.txt "$dir/check.out" && say "check listed a file that is not a .vox model"
# info: the first model of a file, and the scene the game plays.
"$tool" info "$models/scene.vox" >"$dir/info.out" 2>&1 || say "info of a scene failed"
expect "$dir/info.out" "size: 10 x 6 x 4 (width x height x depth)"
expect "$dir/info.out" "scene: 3 shapes shown, 1 hidden; 12 x 10 x 4 (width x height x depth), 310 voxels"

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
# Links planted in the folder: add writes through neither one at a
# temporary name of old nor one at the model's own name, and the file each
# led to is left as it was.
echo "keep me" >"$dir/victim.txt"
ln -s "$dir/victim.txt" "$dir/fresh/models/.wide.vox.part"
ln -s "$dir/victim.txt" "$dir/fresh/models/scene.vox"
"$tool" add "$models/wide.vox" --data-dir "$dir/fresh" >"$dir/planted.out" 2>&1 || say "add beside a planted link failed"
"$tool" add "$models/scene.vox" --data-dir "$dir/fresh" >"$dir/link.out" 2>&1
[ $? -eq 3 ] || say "add over a link did not refuse without --replace"
"$tool" add "$models/scene.vox" --data-dir "$dir/fresh" --replace >"$dir/link.out" 2>&1 || say "add over a link failed"
[ "$(cat "$dir/victim.txt")" = "keep me" ] || say "add wrote through a planted link"
[ -L "$dir/fresh/models/scene.vox" ] && say "the model is still a link"
cmp -s "$models/scene.vox" "$dir/fresh/models/scene.vox" || say "add did not put the model in place of the link"
cmp -s "$models/wide.vox" "$dir/fresh/models/wide.vox" || say "add did not copy the model beside a planted link"
expect "$dir/link.out" "scene.vox was a link; it is now the model itself, and what the link led to is left as it was"

# The game: a player at level 25, just past the 25 built-in animals, plays
# all eight of them (a special level and maybe its bird season among them).
"$prefs" "$dir/data" level 25 || say "cannot plant the record at level 25"
timeout 120 "$kestrabo" --headless --autoplay --levels 9 --seed 3 --data-dir "$dir/data" --report "$dir/run.json" \
  >"$dir/run.log" 2>&1
code=$?
[ $code -eq 0 ] || { say "the run exited with $code"; tail -5 "$dir/run.log"; }
"$check" "$dir/run.json" 9 25 || say "the run broke the level cycle"
iconv -f UTF-8 -t UTF-8 "$dir/run.json" >/dev/null 2>&1 || say "the report is not valid UTF-8"
played=$(grep '"models":' "$dir/run.json")
for f in animation character highup linked scene toadstool wide $'\xef\xbf\xbd\xef\xbf\xbd'bird; do
  [[ $played == *"\"$f\""* ]] || say "the report does not name $f: $played"
done
for f in tower twins broken x pipe dangling loop null; do
  [[ $played == *"\"$f\""* ]] && say "the report names $f, which was left out"
  [ "$(grep -c "models: .*/$f.vox: .*(left out)" "$dir/run.log")" -eq 1 ] || say "$f.vox was not left out in one log line"
done
expect "$dir/run.log" "models: .*/wide.vox: plays as 'wide' (40 x 13 x 11, 5720 voxels)"

exit $fail
