#!/usr/bin/env bash
# compact-sounds.sh FROM TO LATE: the generated sound folder FROM copied to
# TO for the web build, every WAV effect turned into Ogg Vorbis (the game
# reads either, by what the file holds) and the manifest's names changed to
# match: a tenth of the download. The music (Ogg already) goes to LATE/music
# instead: the page fetches it once the first level stands.
set -euo pipefail
from=$1
to=$2
late=$3
tmp="$to.tmp"
rm -rf "$tmp" "$late.tmp"
mkdir -p "$tmp" "$late.tmp"
cp -r "$from/." "$tmp/"
find "$tmp" -name '*.wav' -print0 |
  xargs -0 -P "${JOBS:-4}" -I{} sh -c 'oggenc -Q -q 4 -o "${1%.wav}.ogg" "$1" && rm "$1"' _ {}
if find "$tmp" -name '*.wav' | grep -q .; then
  echo "compact-sounds: some effects were not converted" >&2
  exit 1
fi
sed -i 's/\.wav"/.ogg"/g' "$tmp/sounds.toml"
mv "$tmp/music" "$late.tmp/music"
rm -rf "$to" "$late"
mv "$tmp" "$to"
mv "$late.tmp" "$late"
