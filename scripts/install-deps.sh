#!/usr/bin/env bash
# Installs the Debian packages Kestrabo builds, tests and plays with.
# Idempotent: packages already present are left alone, and nothing runs
# when every package is there. With --web, also what the browser build and
# its test need: emscripten, the tools that fetch and unpack Debian source
# packages (dpkg-dev) and generate SQLite's amalgamation (tcl), the Ogg
# Vorbis encoder the web build's effects are compacted with (vorbis-tools),
# brotli for the precompressed files, chromium, and the imaging library the
# browser test reads its screenshots with.
# With --balance it installs only what the balance report (make balance)
# draws its plots with.
set -euo pipefail

if [ "${1:-}" = "--balance" ]; then
  packages=(python3 python3-matplotlib)
else
  packages=(
    build-essential cmake ninja-build pkg-config
    libsdl2-dev libsdl2-mixer-dev libepoxy-dev libglm-dev libbullet-dev
    libstb-dev libvorbis-dev libsqlite3-dev libtomlplusplus-dev libfmt-dev libcli11-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-comfortaa fonts-materialdesignicons-webfont
    xvfb xauth libgl1-mesa-dri xdotool desktop-file-utils man-db
    xdg-utils
    clang libclang-rt-14-dev clang-format-14
  )
  if [ "${1:-}" = "--web" ]; then
    packages+=(emscripten dpkg-dev tcl xz-utils chromium python3 python3-pil brotli vorbis-tools)
  fi
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
else
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
