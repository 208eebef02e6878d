#!/usr/bin/env bash
# Builds the libraries of the web build with emcc from Debian's source
# packages (fetched by fetch-sources.sh) into $KESTRABO_WEB_CACHE/prefix.
# Each library is built once; a stamp file per library makes a second run
# (and CI) reuse the build.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
cache=${KESTRABO_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kestrabo-web}
src=$cache/src
prefix=$cache/prefix
work=$cache/work
jobs=${JOBS:-3}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
# Bump when the flags below change, so stale builds are redone.
flags_version=1

bash "$here/fetch-sources.sh"
mkdir -p "$prefix" "$work"

srcdir() { find "$src/$1" -mindepth 1 -maxdepth 1 -type d | head -n 1; }
done_stamp() { echo "$prefix/.$1.v$flags_version"; }

cmake_dep() {
  local name=$1 dir=$2
  shift 2
  [ -f "$(done_stamp "$name")" ] && return 0
  echo "web: building $name"
  rm -rf "${work:?}/$name"
  emcmake cmake -S "$dir" -B "$work/$name" -G Ninja -Wno-dev \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$work/$name.log" 2>&1 || { tail -n 30 "$work/$name.log"; exit 1; }
  cmake --build "$work/$name" -j "$jobs" >>"$work/$name.log" 2>&1 || { tail -n 30 "$work/$name.log"; exit 1; }
  cmake --install "$work/$name" >>"$work/$name.log" 2>&1
  touch "$(done_stamp "$name")"
}

# libogg's type-size probes cannot read emcc's output; wasm32's sizes are given.
sizes=()
for t in INT16:2 UINT16:2 U_INT16:2 SHORT:2 INT32:4 UINT32:4 U_INT32:4 INT:4 LONG:4 INT64:8 LONG_LONG:8; do
  sizes+=("-DHAVE_${t%%:*}_SIZE=TRUE" "-D${t%%:*}_SIZE=${t##*:}")
done
cmake_dep ogg "$(srcdir libogg)" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF "${sizes[@]}"
cmake_dep vorbis "$(srcdir libvorbis)" -DBUILD_TESTING=OFF
cmake_dep sdl2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
cmake_dep sdl2_mixer "$(srcdir libsdl2-mixer)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON
# The same float build as Debian's libbullet-dev, so the physics matches the desktop's.
cmake_dep bullet "$(srcdir bullet)" -DUSE_DOUBLE_PRECISION=OFF -DBUILD_EXTRAS=OFF -DBUILD_BULLET2_DEMOS=OFF \
  -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF -DINSTALL_LIBS=ON \
  -DBUILD_PYBULLET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF

# SQLite: the amalgamation is generated natively (it needs tclsh), then
# compiled with emcc. A page is one process with no shared memory between
# files, so the rollback journal stands in for the write-ahead log.
if [ ! -f "$(done_stamp sqlite)" ]; then
  echo "web: building sqlite"
  d=$work/sqlite
  rm -rf "$d" && mkdir -p "$d"
  (cd "$d" && "$(srcdir sqlite3)/configure" --disable-tcl >/dev/null && make -s sqlite3.c sqlite3.h >/dev/null 2>&1)
  emcc -O2 -c "$d/sqlite3.c" -o "$d/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_WAL
  emar rcs "$prefix/lib/libsqlite3.a" "$d/sqlite3.o"
  cp "$d/sqlite3.h" "$prefix/include/"
  touch "$(done_stamp sqlite)"
fi

# The header-only libraries come from the machine's Debian packages; only
# their folders are linked in, never the rest of /usr/include, whose C
# headers are the desktop's.
for h in fmt glm toml++ CLI stb; do
  [ -d "/usr/include/$h" ] || { echo "web: /usr/include/$h is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
  ln -sfn "/usr/include/$h" "$prefix/include/$h"
done
