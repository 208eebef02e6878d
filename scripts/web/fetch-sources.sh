#!/usr/bin/env bash
# Fetches the Debian source packages of the libraries the web build needs,
# once, into $KESTRABO_WEB_CACHE/src. A private apt configuration with
# deb-src lines is used, so the system's apt sources are never touched.
set -euo pipefail

cache=${KESTRABO_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kestrabo-web}
src=$cache/src
apt=$cache/apt
sources=(libsdl2 libsdl2-mixer bullet sqlite3 libogg libvorbis)

mkdir -p "$src" "$apt/lists/partial" "$apt/archives/partial" "$apt/etc/preferences.d" "$apt/etc/apt.conf.d"

missing=()
for s in "${sources[@]}"; do
  [ -f "$src/$s.done" ] || missing+=("$s")
done
[ ${#missing[@]} -eq 0 ] && exit 0

# The same mirror and suite as the system's own binary packages.
cat >"$apt/sources.list" <<SRC
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security bookworm-security main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm-updates main
SRC
opts=(
  -o "Dir::Etc::SourceList=$apt/sources.list"
  -o "Dir::Etc::SourceParts=-"
  -o "Dir::Etc::Parts=$apt/etc/apt.conf.d"
  -o "Dir::Etc::PreferencesParts=$apt/etc/preferences.d"
  -o "Dir::State::Lists=$apt/lists"
  -o "Dir::State::Status=/var/lib/dpkg/status"
  -o "Dir::Cache=$apt"
  -o "Dir::Cache::Archives=$apt/archives"
  -o "APT::Sandbox::User=root"
)
echo "web: fetching source packages ${missing[*]}"
apt-get "${opts[@]}" update -qq
for s in "${missing[@]}"; do
  rm -rf "${src:?}/$s" && mkdir -p "$src/$s"
  (cd "$src/$s" && apt-get "${opts[@]}" source -qq "$s" >/dev/null)
  touch "$src/$s.done"
done
