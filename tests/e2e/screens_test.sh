#!/usr/bin/env bash
# The screens in a real window under a virtual X server, driven by the real
# mouse and keyboard: OK puts a new player's aiming demonstration away,
# the shop icon opens the shop, Escape goes back to the game, Escape there
# asks whether to quit, and "Quit" ends the game with the progress saved. Exits 77 (skipped) without Xvfb or xdotool.
set -u
kestrabo=$1
dir=$2
for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$tool is not installed: skipping the screens test"
    exit 77
  fi
done
rm -rf "$dir"
mkdir -p "$dir"

# A display of our own: Xvfb picks a free number itself and tells it once it
# listens (scanning for a free number raced other tests starting servers).
Xvfb -displayfd 3 -screen 0 540x960x24 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
xvfb=$!
game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null
  kill "$xvfb" 2>/dev/null
}
trap cleanup EXIT
for _ in $(seq 100); do [ -s "$dir/display" ] && break; sleep 0.1; done
[ -s "$dir/display" ] || { echo "the virtual X server did not start"; cat "$dir/xvfb.log"; exit 1; }
display=":$(head -n 1 "$dir/display")"
export DISPLAY=$display
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

"$kestrabo" --mute --data-dir "$dir/data" --window 540x960 >"$dir/game.log" 2>&1 &
game=$!
if ! timeout 60 xdotool search --sync --name Kestrabo >/dev/null 2>&1; then
  echo "no game window"
  exit 1
fi
sleep 8  # the loading screen and the first level
# The 540 x 960 window shows the 1080 x 1920 canvas at half size.
click() { xdotool mousemove "$1" "$2"; sleep 0.1; xdotool mousedown 1; sleep 0.1; xdotool mouseup 1; }
# A new player's aiming demonstration: "GOT IT", again a little later in
# case the first level took longer to stand (a tap there is harmless once
# the panel has gone).
for _ in 1 2 3; do click 270 270; sleep 3; done
click 52 52      # the shop icon
sleep 2
xdotool key Escape  # back to the game
sleep 2
xdotool key Escape  # the quit question
sleep 2
click 270 580    # "Quit"
for _ in $(seq 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.2; done
if kill -0 "$game" 2>/dev/null; then
  echo "the game is still running after Quit"
  exit 1
fi
wait "$game"
code=$?
game=""
[ $code -eq 0 ] || { echo "the game exited with $code"; tail -5 "$dir/game.log"; exit 1; }
"$kestrabo" --print-save --data-dir "$dir/data" >"$dir/save.json" 2>&1 || { echo "nothing saved"; exit 1; }
grep -q '"LastTimestamp"' "$dir/save.json" || { echo "the save has no time of quitting"; exit 1; }
echo "the screens and the quit question work in a window"
