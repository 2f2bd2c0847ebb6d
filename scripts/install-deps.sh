#!/usr/bin/env bash
# Installs the Debian packages the game needs when they are missing.
set -euo pipefail

declare -A why=(
  [cmake]="build system"
  [ninja-build]="build tool"
  [g++]="C++20 compiler"
  [pkg-config]="finds Bullet"
  [libsdl2-dev]="window, input, haptics, open-URL, per-user data folder"
  [libsdl2-mixer-dev]="the game's sounds and music"
  [xvfb]="a virtual display: the test that the sounds reach the audio device in the window"
  [xauth]="xvfb-run's display authority"
  [libgles-dev]="OpenGL ES 3 renderer"
  [libegl-dev]="OpenGL ES context"
  [libgl1-mesa-dri]="software rendering for headless screenshots"
  [libbullet-dev]="physics"
  [libglm-dev]="maths"
  [nlohmann-json3-dev]="scenes and saves"
  [libstb-dev]="font rasterising and PNG writing"
  [fonts-dejavu-core]="the game's font"
  [libgtest-dev]="tests"
  [libgmock-dev]="tests"
  [libbenchmark-dev]="benchmarks"
  [python3]="the kill campaign on the save store (scripts/kill-campaign.py)"
  [clang-format]="code style"
  [clang-14]="second compiler: the browser toolchain is clang 14; libFuzzer"
  [libclang-rt-14-dev]="libFuzzer and the sanitizer runtimes for clang"
)

missing=()
for pkg in "${!why[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0

IFS=$'\n' missing=($(sort <<<"${missing[*]}")); unset IFS
echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "Cannot install packages: not root and no sudo. Please install them:" >&2
  for pkg in "${missing[@]}"; do echo "  $pkg  (${why[$pkg]})" >&2; done
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
# The package manager's own output goes to a log, shown only when it fails.
log="${TMPDIR:-/tmp}/runner-install-deps.log"
if ! { "${sudo[@]}" apt-get update -qq && "${sudo[@]}" apt-get install -y -qq "${missing[@]}"; } \
  >"$log" 2>&1; then
  cat "$log" >&2
  echo "apt-get could not install the packages above (its output: $log); the game needs them:" >&2
  for pkg in "${missing[@]}"; do echo "  $pkg  (${why[$pkg]})" >&2; done
  exit 1
fi
