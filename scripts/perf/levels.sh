#!/usr/bin/env bash
# The game's frame costs, re-taken: every built-in animal's level played by
# the bot, headless, with three seeds (75 runs), and the solid 60,000-voxel
# block as the player's own model. Prints the worst frames of play in
# processor time (play_frame_cpu_ms) from each run's report.
#
# Usage: scripts/perf/levels.sh [BUILD_DIR]   (JOBS=n runs n at once, default 3;
#        LEVELS="0 5" and SEEDS="1" narrow the runs; OUT=dir keeps the reports)
set -euo pipefail
build=${1:-build}
game="$build/kestrabo"
[[ -x "$game" ]] || { echo "no $game: build the game first" >&2; exit 2; }
jobs=${JOBS:-3}
levels=${LEVELS:-$(seq 0 24)}
seeds=${SEEDS:-1 2 3}
out=${OUT:-$(mktemp -d)}
mkdir -p "$out"
here=$(cd "$(dirname "$0")" && pwd)

# The solid block, as a player adds a model of their own.
models="$out/solid-data/models"
mkdir -p "$models"
python3 "$here/solid-model.py" "$models/solid.vox"

{
  for level in $levels; do
    for seed in $seeds; do echo "level-$level-$seed $level $seed"; done
  done
  for seed in $seeds; do echo "solid-$seed 25 $seed $out/solid-data"; done
} | xargs -P "$jobs" -L 1 bash -c '
  name=$0 level=$1 seed=$2 data=${3:-}
  extra=()
  if [[ -n "$data" ]]; then
    # Each run its own copy: a run rewrites the stored progress.
    mkdir -p "'"$out"'/$name-data" && cp -r "$data/models" "'"$out"'/$name-data/"
    extra=(--data-dir "'"$out"'/$name-data")
  fi
  if ! "'"$game"'" --headless --autoplay --start-level "$level" --levels 1 --seed "$seed" "${extra[@]}" \
      --report "'"$out"'/$name.json" > "'"$out"'/$name.log" 2>&1; then
    echo "$name: the run failed (see '"$out"'/$name.log)" >&2
  fi'

python3 - "$out" <<'PY'
import glob, json, os, sys
rows = []
for path in sorted(glob.glob(os.path.join(sys.argv[1], "*.json"))):
    with open(path) as f:
        t = json.load(f)["play_frame_cpu_ms"]
    rows.append((os.path.basename(path)[:-5], t["frames"], t["p50"], t["p99"], t["max"]))
animals = [r for r in rows if r[0].startswith("level-")]
solid = [r for r in rows if r[0].startswith("solid-")]
def show(title, rs):
    print(title)
    print(f"  {'run':<14}{'frames':>8}{'p50':>9}{'p99':>9}{'max':>9}   (play_frame_cpu_ms)")
    for r in rs:
        print(f"  {r[0]:<14}{r[1]:>8}{r[2]:>9.2f}{r[3]:>9.2f}{r[4]:>9.2f}")
show("The built-in animals, worst frames first:", sorted(animals, key=lambda r: -r[4])[:12])
if animals:
    m = max(animals, key=lambda r: r[4])
    over = sum(1 for r in animals if r[4] > 8.0)
    print(f"  worst max {m[4]:.2f} ms ({m[0]}); {over} of {len(animals)} runs over 8 ms")
show("The solid 60,000-voxel model:", solid)
print(f"Reports in {sys.argv[1]}")
PY
