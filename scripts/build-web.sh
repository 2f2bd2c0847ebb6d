#!/usr/bin/env bash
# Builds the game for the browser into build/web/: index.html, runner.js,
# runner.wasm and runner.data (the packed assets and fonts).
#
# SDL2, SDL2_mixer and Bullet are built for the browser from Debian's source
# packages once and kept in build/web-deps/prefix-LIBS (or RUNNER_WEB_DEPS), so a
# second build only compiles the game. JOBS sets the parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${JOBS:-$(nproc)}
deps=${RUNNER_WEB_DEPS:-$root/build/web-deps}
# The libraries' recipe: a new name whenever their options below change, so that
# a new set is built next to the old one (another checkout may still use that).
libs=small-4
prefix=$deps/prefix-$libs
export NODE_PATH=/usr/share/nodejs  # emscripten's node finds Debian's acorn there
export EM_CACHE=${EM_CACHE:-}       # Debian's frozen system-library cache

step() { echo "== $*"; }

# The libraries, each from its source package, when not built yet.
unpack() {  # unpack NAME-PATTERN -> prints the source folder
  local orig folder
  orig=$(ls "$deps"/src/"$1"_*.orig.tar.* | head -1)
  folder=$deps/src/$(tar tf "$orig" | head -1 | cut -d/ -f1)
  [ -d "$folder" ] || tar xf "$orig" -C "$deps/src"
  echo "$folder"
}
build_dep() {  # build_dep STAMP SOURCE-FOLDER CMAKE-OPTIONS...
  local stamp=$1 src=$2 build=$deps/build-$libs-$1
  shift 2
  [ -f "$prefix/.$stamp" ] && return 0
  step "building $stamp for the browser (once; kept in $prefix)"
  rm -rf "$build"
  emcmake cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" "$@" >"$build.log" 2>&1 &&
    cmake --build "$build" -j "$jobs" >>"$build.log" 2>&1 &&
    cmake --install "$build" >>"$build.log" 2>&1 ||
    { tail -40 "$build.log" >&2; echo "could not build $stamp: $build.log" >&2; exit 1; }
  touch "$prefix/.$stamp"
}
mkdir -p "$prefix"
# SDL as the game uses it in the browser (scripts/sdl-web/: a change there
# needs a new libs name above), so that less of it is downloaded: no cursor made
# from a picture and no window surface (the game draws with WebGL and keeps the
# page's cursor), which leaves out SDL's surface converter and blitters; a GL
# function lookup that knows only the few SDL itself asks for (Emscripten's
# names them all, which keeps every WebGL call in the page's code); and the
# audio resampler's filter worked out when first used instead of shipped as
# 20 KB of tables. A copy of the sources is changed; the unpacked package stays as it is.
sdl_source() {
  local src out
  src=$(unpack libsdl2)
  out=$src-$libs
  if [ ! -d "$out" ]; then
    rm -rf "$out.tmp"
    cp -a "$src" "$out.tmp"
    patch -s -p1 -d "$out.tmp" <"$root/scripts/sdl-web/browser.patch" >&2 ||
      { echo "SDL's sources are not as expected: $out.tmp" >&2; exit 1; }
    cp "$root/scripts/sdl-web/SDL_audio_resampler_filter.h" "$out.tmp/src/audio/"
    mv "$out.tmp" "$out"
  fi
  echo "$out"
}
# Built for size, and SDL without what a page never uses: its 2D renderer, the
# stand-in audio and video drivers, power, sensors and locales, and the C
# library's iconv (whose East Asian tables alone were 130 KB; SDL converts
# UTF-8 itself).
sdl=$(sdl_source)
build_dep sdl2 "$sdl" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
  -DSDL_RENDER=OFF -DSDL_DISKAUDIO=OFF -DSDL_DUMMYAUDIO=OFF -DSDL_DUMMYVIDEO=OFF -DSDL_OFFSCREEN=OFF \
  -DSDL_POWER=OFF -DSDL_SENSOR=OFF -DSDL_LOCALE=OFF -DSDL_SYSTEM_ICONV=OFF
build_dep sdl2-mixer "$(unpack libsdl2-mixer)" -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF \
  -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2"
build_dep bullet "$(unpack bullet)" -DBUILD_SHARED_LIBS=OFF -DBUILD_BULLET2_DEMOS=OFF \
  -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
  -DBUILD_BULLET3=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
  -DUSE_GRAPHICAL_BENCHMARK=OFF -DUSE_GLUT=OFF -DINSTALL_LIBS=ON

# Only the header-only libraries' folders, never the whole of /usr/include.
headers=$deps/headers
mkdir -p "$headers"
ln -sfn /usr/include/glm "$headers/glm"
ln -sfn /usr/include/nlohmann "$headers/nlohmann"
ln -sfn /usr/include/stb "$headers/stb"

# The fonts cut to the characters the game can show: Latin-1, general
# punctuation and every other character in the game's texts (the arrows among
# them), with only the kerning of their layout tables (all the text drawing
# reads: the same advances and kerning pairs as the whole font's).
fonts=$root/build/web-fonts
mkdir -p "$fonts"
chars=$(python3 - "$root" <<'PY'
import pathlib, sys
root = pathlib.Path(sys.argv[1])
seen = set()
for folder in ["assets", "app", "camera", "core", "engine", "fight", "persistence", "player", "pooling",
               "services", "shop", "track", "ui", "util"]:
    for f in (root / folder).rglob("*"):
        if f.suffix in (".json", ".cpp", ".h"):
            seen.update(c for c in f.read_text(encoding="utf-8", errors="ignore") if ord(c) > 0xFF)
print(",".join("U+%04X" % ord(c) for c in sorted(seen)))
PY
)
subset=(--unicodes="U+0020-007E,U+00A0-00FF,U+2000-206F,U+20AC${chars:+,$chars}" --layout-features=kern --no-hinting)
for face in DejaVuSans DejaVuSans-Bold; do
  out=$fonts/$face.ttf
  src=/usr/share/fonts/truetype/dejavu/$face.ttf
  if [ ! -f "$out" ] || [ "$src" -nt "$out" ] || [ "${subset[*]}" != "$(cat "$fonts/recipe" 2>/dev/null)" ]; then
    /usr/bin/python3 -m fontTools.subset "$src" --output-file="$out" "${subset[@]}"
  fi
done
echo "${subset[*]}" >"$fonts/recipe"

# The assets as the page gets them: the JSON files without their indentation
# (the same values; a fifth less to download), everything else as it is.
packed=$root/build/web-assets
python3 - "$root/assets" "$packed" <<'PY'
import json, pathlib, shutil, sys
src, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
shutil.rmtree(out, ignore_errors=True)
for f in sorted(src.rglob("*")):
    if not f.is_file():
        continue
    to = out / f.relative_to(src)
    to.parent.mkdir(parents=True, exist_ok=True)
    if f.suffix == ".json":
        def refuse(name):
            raise ValueError(f"{f}: {name} is not JSON")
        value = json.loads(f.read_text(encoding="utf-8"), parse_constant=refuse)
        to.write_text(json.dumps(value, ensure_ascii=False, separators=(",", ":")), encoding="utf-8")
    else:
        shutil.copyfile(f, to)
PY

step "building the game for the browser"
out=$root/build/web-build
package="$packed@/assets"
for face in DejaVuSans DejaVuSans-Bold; do
  package="$package;$fonts/$face.ttf@/usr/share/fonts/truetype/dejavu/$face.ttf"
done
emcmake cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRUNNER_TESTS=OFF \
  -DRUNNER_BENCH=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DSDL2_mixer_DIR="$prefix/lib/cmake/SDL2_mixer" \
  -DRUNNER_WEB_PREFIX="$prefix" -DRUNNER_WEB_HEADERS="$headers" -DRUNNER_WEB_PACKAGE="$package" >"$out.log" 2>&1 ||
  { cat "$out.log" >&2; exit 1; }
rm -f "$out/runner.html"  # the packed assets are read at link time: always link again
cmake --build "$out" -j "$jobs" --target runner

web=$root/build/web
rm -rf "$web"
mkdir -p "$web"
cp "$out/runner.html" "$web/index.html"
cp "$out/runner.js" "$out/runner.wasm" "$out/runner.data" "$web/"
size() { gzip -9 -c "$web/$1" | wc -c; }
total=$(($(size runner.wasm) + $(size runner.data) + $(size runner.js) + $(size index.html)))
echo "build/web/: $(du -b "$web/runner.wasm" | cut -f1) bytes of wasm; to download, gzipped: $((total / 1024)) KB"
