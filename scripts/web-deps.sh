#!/usr/bin/env bash
# Builds the libraries of the web build (SDL2, SDL2_image, SDL2_ttf, SDL2_mixer, FreeType, Box2D,
# SQLite) to WebAssembly from Debian's own source packages, each as a static library, into
#   build/web-deps/<their versions>/   (include/, lib/, lib/cmake/)
# and prints that folder. A folder already built for the same versions is used as it is.
# Emscripten's own ports are never used: they download their sources.
#
# Usage: scripts/web-deps.sh [--jobs N]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
if [ "${1:-}" = "--jobs" ]; then
  jobs=$2
fi

log() { echo "web-deps: $*" >&2; }

# The source packages, in build order (SDL2 first: the others find it).
sources=(libsdl2 freetype libsdl2-image libsdl2-ttf libsdl2-mixer box2d sqlite3)

# A private apt state that knows the source side of the system's own Debian archive, so that the
# machine's apt setup is left as it was.
apt_dir=$root/build/web-deps/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
python3 - "$apt_dir/sources.list.d/debian-src.list" <<'EOF'
# Turns every "deb" entry of the system's sources for the Debian release's main suite into a
# "deb-src" one (one-line and deb822 files alike).
import glob, re, sys
release = "bookworm"
out = []
files = ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*.list")) \
    + sorted(glob.glob("/etc/apt/sources.list.d/*.sources"))
for path in files:
    try:
        text = open(path, encoding="utf-8").read()
    except OSError:
        continue
    if path.endswith(".sources"):
        for para in re.split(r"\n\s*\n", text):
            fields = {}
            for line in para.splitlines():
                if line.startswith("#") or ":" not in line:
                    continue
                key, value = line.split(":", 1)
                fields[key.strip().lower()] = value.split()
            if "deb" not in fields.get("types", []) or release not in fields.get("suites", []):
                continue
            if "main" not in fields.get("components", []):
                continue
            signed = fields.get("signed-by", [])
            opts = f"[signed-by={signed[0]}] " if signed else ""
            for uri in fields.get("uris", []):
                out.append(f"deb-src {opts}{uri} {release} main")
    else:
        for line in text.splitlines():
            m = re.match(r"\s*deb\s+(\[[^\]]*\]\s+)?(\S+)\s+(\S+)\s+(.*)", line)
            if m and m.group(3) == release and "main" in m.group(4).split():
                out.append(f"deb-src {m.group(1) or ''}{m.group(2)} {release} main")
if not out:
    sys.exit(f"web-deps: no Debian '{release}' archive among the system's apt sources")
open(sys.argv[1], "w", encoding="utf-8").write("\n".join(sorted(set(out))) + "\n")
EOF
apt_opts=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "Debug::NoLocking=1")

# The lists are fetched once a day at most.
if [ -z "$(find "$apt_dir/lists" -maxdepth 1 -name '*Sources*' -mtime -1 2>/dev/null | head -1)" ]; then
  log "fetching the source package lists"
  apt-get "${apt_opts[@]}" update -qq
fi

declare -A version
key=""
for s in "${sources[@]}"; do
  v=$(apt-cache "${apt_opts[@]}" showsrc "$s" | awk '/^Version:/ && v == "" {v = $2} END {print v}')
  if [ -z "$v" ]; then
    log "no source package $s"
    exit 1
  fi
  version[$s]=$v
  key+="$s-$v "
done
# (Readers that take the whole output: a reader stopping early would fail the writer under pipefail.)
emcc_version=$(emcc --version | awk 'NR == 1 {for (i = 1; i <= NF; ++i) if ($i ~ /^[0-9]+\.[0-9]+/) v = $i} END {print v}')
# recipe: raised whenever the way the libraries are built below changes.
key+="emcc-$emcc_version recipe-1"
prefix=$root/build/web-deps/$(echo "$key" | sha1sum | cut -c1-16)
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi
log "building into $prefix ($key)"
rm -rf "$prefix"
mkdir -p "$prefix/src" "$prefix/include" "$prefix/lib"
echo "$key" >"$prefix/versions"

export NODE_PATH=/usr/share/nodejs
export CFLAGS="-O2 -fexceptions"
export CXXFLAGS="-O2 -fexceptions"

fetch() { # package: downloads and unpacks its source into src/
  local s=$1
  (cd "$prefix/src" && apt-get "${apt_opts[@]}" source -qq "$s=${version[$s]}" >"$s.fetch.log" 2>&1) || {
    cat "$prefix/src/$s.fetch.log" >&2
    exit 1
  }
}

cmake_lib() { # name source-dir cmake-options...
  local name=$1 dir=$2
  shift 2
  log "$name"
  emcmake cmake -S "$dir" -B "$prefix/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$prefix/build/$name.log" 2>&1 &&
    cmake --build "$prefix/build/$name" -j "$jobs" >>"$prefix/build/$name.log" 2>&1 &&
    cmake --install "$prefix/build/$name" >>"$prefix/build/$name.log" 2>&1 || {
    tail -40 "$prefix/build/$name.log" >&2
    log "$name failed; the whole log is $prefix/build/$name.log"
    exit 1
  }
}

mkdir -p "$prefix/build"
for s in "${sources[@]}"; do
  fetch "$s"
done
src() { find "$prefix/src" -maxdepth 1 -mindepth 1 -type d -iname "$1" | head -1; }

cmake_lib SDL2 "$(src 'libsdl2-2*')" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
cmake_lib freetype "$(src 'freetype-2*')" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cmake_lib SDL2_image "$(src 'libsdl2-image-2*')" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_PNG=ON \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_JPG=OFF
cmake_lib SDL2_ttf "$(src 'libsdl2-ttf-2*')" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF \
  -DSDL2TTF_HARFBUZZ=OFF
cmake_lib SDL2_mixer "$(src 'libsdl2-mixer-2*')" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OGG=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_WAVE=ON
cmake_lib box2d "$(src 'box2d-2*')" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
  -DBOX2D_BUILD_DOCS=OFF

# SQLite's source package has no amalgamation: its own makefile writes it (with tclsh) on the host.
log "SQLite"
sqlite_dir=$(src 'sqlite3-3*')
(cd "$sqlite_dir" && ./configure --disable-tcl >"$prefix/build/sqlite.log" 2>&1 &&
  make sqlite3.c >>"$prefix/build/sqlite.log" 2>&1) || {
  tail -40 "$prefix/build/sqlite.log" >&2
  exit 1
}
emcc -O2 -c "$sqlite_dir/sqlite3.c" -o "$prefix/build/sqlite3.o" -DSQLITE_THREADSAFE=0 \
  -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0
emar rcs "$prefix/lib/libsqlite3.a" "$prefix/build/sqlite3.o"
cp "$sqlite_dir/sqlite3.h" "$sqlite_dir/src/sqlite3ext.h" "$prefix/include/" 2>/dev/null ||
  cp "$sqlite_dir/sqlite3.h" "$prefix/include/"

# nlohmann's JSON library is headers only: the build machine's own copy is the same for every target.
if [ -d /usr/include/nlohmann ]; then
  cp -r /usr/include/nlohmann "$prefix/include/"
else
  log "nlohmann-json3-dev is not installed (scripts/install-deps.sh installs it)"
  exit 1
fi

rm -rf "$prefix/src" "$prefix/build"
touch "$prefix/.complete"
log "done"
echo "$prefix"
