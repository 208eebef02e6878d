#!/usr/bin/env bash
# The desktop install: into a temporary prefix, every file lands where a
# Linux desktop looks for it, the menu entry passes desktop-file-validate,
# and the installed game, started from another working folder, plays
# headless on the data installed beside it (a damaged installed manifest
# stops it, naming the installed file).
set -u
build=$1
dir=$2
validate=$3
check=$4
cmake=${CMAKE:-cmake}
rm -rf "$dir"
mkdir -p "$dir/work" "$dir/data"
prefix="$dir/prefix"
fail=0
say() { echo "$*"; fail=1; }

"$cmake" --install "$build" --prefix "$prefix" >"$dir/install.log" 2>&1 || { say "cmake --install failed"; cat "$dir/install.log"; exit 1; }

for f in bin/kestrabo bin/kestrabo-models \
  share/kestrabo/config/kestrabo.toml share/kestrabo/models/manifest.toml share/kestrabo/models/fox.vox \
  share/kestrabo/models/skins share/kestrabo/models/birds share/kestrabo/sounds/sounds.toml \
  share/applications/kestrabo.desktop share/man/man6/kestrabo.6; do
  [ -e "$prefix/$f" ] || say "not installed: $f"
done
for s in 16 22 24 32 48 64 128 256 512; do
  png="$prefix/share/icons/hicolor/${s}x${s}/apps/kestrabo.png"
  [ -s "$png" ] || { say "no ${s}x${s} icon"; continue; }
  # Width and height sit at bytes 16..23 of a PNG.
  dims=$(od -An -tu4 --endian=big -j16 -N8 "$png" | tr -s ' ' | sed 's/^ //')
  [ "$dims" = "$s $s" ] || say "the ${s}x${s} icon is not ${s}x${s} ($dims)"
done
[ "$(find "$prefix/share/kestrabo/sounds" -type f | wc -l)" -gt 10 ] || say "the sounds are not installed"

"$validate" "$prefix/share/applications/kestrabo.desktop" >"$dir/validate.log" 2>&1 ||
  { say "desktop-file-validate refused the entry"; cat "$dir/validate.log"; }
MANPAGER=cat MANWIDTH=80 man -l "$prefix/share/man/man6/kestrabo.6" >"$dir/man.txt" 2>"$dir/man.log" ||
  say "the manual page does not read"
grep -q "kestrabo-models" "$dir/man.txt" || say "the manual page does not mention kestrabo-models"

version=$("$prefix/bin/kestrabo" --version)
[[ "$version" =~ ^kestrabo\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || say "--version printed '$version'"

# Run from elsewhere: it finds its data from its own location.
cd "$dir/work" || exit 1
"$prefix/bin/kestrabo" --headless --autoplay --levels 2 --seed 5 --data-dir "$dir/data" --report report.json \
  >run.log 2>&1
code=$?
[ $code -eq 0 ] || { say "the installed game exited with $code"; tail -5 run.log; }
"$check" report.json 2 0 || say "the installed game's report is wrong"
grep -q "no sound bank" run.log && say "the installed game found no sounds"
"$prefix/bin/kestrabo-models" build "$prefix/share/kestrabo/models/manifest.toml" >/dev/null 2>&1 ||
  say "the installed models do not build"

# It is the installed data the game reads, not the build tree's.
echo 'this is not a manifest [' >"$prefix/share/kestrabo/models/manifest.toml"
"$prefix/bin/kestrabo" --headless --frames 2 --data-dir "$dir/data" >broken.log 2>&1
code=$?
[ $code -eq 3 ] || say "a damaged installed manifest gave exit $code, not 3"
grep -q "$prefix/bin/../share/kestrabo/models/manifest.toml\|$prefix/share/kestrabo/models/manifest.toml" broken.log ||
  { say "the message does not name the installed manifest"; cat broken.log; }

exit $fail
