#!/usr/bin/env bash
# Installs what the browser build needs, apart from the desktop game's packages:
# Debian's emscripten, the source packages of SDL2, SDL2_mixer and Bullet (built for the
# browser by scripts/build-web.sh), the font subsetter, and Chromium with the
# npm driver for the browser test. Exit 1, saying what is missing, when it
# cannot (offline, not root): the desktop build and tests never need any of it.
set -euo pipefail
cd "$(dirname "$0")/.."
# Where the sources and the test's driver are kept (build/web-deps/ unless
# RUNNER_WEB_DEPS names a folder that outlives build/, as CI's does).
deps=${RUNNER_WEB_DEPS:-$PWD/build/web-deps}

declare -A why=(
  [emscripten]="the C++ to WebAssembly compiler (clang 14, libc++ 13)"
  [dpkg-dev]="apt-get source: SDL2, SDL2_mixer and Bullet are built from Debian's sources for the browser"
  [patch]="applies scripts/sdl-web/browser.patch to the copy of SDL built for the browser"
  [python3-fonttools]="cuts the game's fonts to the characters it shows, for a small download"
  [chromium]="the browser the web test drives headless"
)
# npm comes with some builds of node; Debian's package only when the command is missing.
command -v npm >/dev/null 2>&1 || why[npm]="installs the browser test's driver (playwright-core)"

missing=()
for pkg in "${!why[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done

if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  sudo=(false)
fi
log="${TMPDIR:-/tmp}/runner-install-web-deps.log"
: >"$log"

# apt-get source needs source entries for the mirror apt already uses.
need_src=0
for src in libsdl2 libsdl2-mixer bullet; do
  ls "$deps/src/$src"_*.dsc >/dev/null 2>&1 || need_src=1
done
if [ $need_src -eq 1 ] && ! grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      "${sudo[@]}" tee /etc/apt/sources.list.d/runner-deb-src.sources >/dev/null || true
  elif [ -f /etc/apt/sources.list ]; then
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      "${sudo[@]}" tee /etc/apt/sources.list.d/runner-deb-src.list >/dev/null || true
  fi
  missing+=("(sources)")
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing for the browser build: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  pkgs=()
  for p in "${missing[@]}"; do [ "$p" = "(sources)" ] || pkgs+=("$p"); done
  if ! { "${sudo[@]}" apt-get update -qq &&
    { [ ${#pkgs[@]} -eq 0 ] || "${sudo[@]}" apt-get install -y -qq "${pkgs[@]}"; }; } >>"$log" 2>&1; then
    cat "$log" >&2
    echo "apt-get could not install what the browser build needs (its output: $log):" >&2
    for pkg in "${pkgs[@]}"; do echo "  $pkg  (${why[$pkg]})" >&2; done
    exit 1
  fi
fi

mkdir -p "$deps/src"
(
  cd "$deps/src"
  for src in libsdl2 libsdl2-mixer bullet; do
    if ! ls "$src"_*.dsc >/dev/null 2>&1; then
      apt-get source -qq --download-only "$src" >>"$log" 2>&1 ||
        { cat "$log" >&2; echo "cannot fetch the $src source package (its output: $log)" >&2; exit 1; }
    fi
  done
)

# The browser test's driver: playwright-core drives Debian's chromium and
# downloads no browser of its own.
if [ ! -f "$deps/node/node_modules/playwright-core/package.json" ]; then
  mkdir -p "$deps/node"
  npm install --silent --no-audit --no-fund --prefix "$deps/node" playwright-core@1.64.1 >>"$log" 2>&1 ||
    { cat "$log" >&2; echo "npm could not install playwright-core (its output: $log)" >&2; exit 1; }
fi
