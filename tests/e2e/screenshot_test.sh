#!/usr/bin/env bash
# Renders the model viewer under a virtual X server and checks the picture.
# Exits 77 (skipped) only when there is no xvfb-run to give it a display.
set -u
kestrabo=$1
check=$2
out=$3
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run is not installed: skipping the screenshot test"
  exit 77
fi
rm -f "$out"
xvfb-run -a -s "-screen 0 1280x1024x24" "$kestrabo" --view-model 0 --mute --screenshot "$out" --frames 120
code=$?
if [ $code -ne 0 ]; then
  echo "kestrabo exited with $code"
  exit 1
fi
if [ ! -s "$out" ]; then
  echo "no screenshot at $out"
  exit 1
fi
"$check" "$out" || exit 1

# The game itself, a normal level being played by the bot.
game="${out%.png}-game.png"
data="$(dirname "$out")/screenshot-data"
rm -rf "$game" "$data"
xvfb-run -a -s "-screen 0 1280x1024x24" "$kestrabo" --autoplay --mute --seed 7 --data-dir "$data" \
  --screenshot "$game" --frames 320
code=$?
if [ $code -ne 0 ]; then
  echo "the game exited with $code"
  exit 1
fi
"$check" "$game"
