#!/usr/bin/env bash
# Installs the Debian 12 packages the game needs to build, run and test.
# Safe to run again: it only calls apt-get when something is missing.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake pkg-config
  # run time
  libsdl2-dev libsdl2-mixer-dev zlib1g-dev libpugixml-dev
  # media tools (build time only)
  librsvg2-dev librsvg2-bin libcairo2-dev libfreetype-dev libmp3lame-dev libfluidsynth-dev
  timgm6mb-soundfont fonts-roboto-unhinted fonts-wine
  # screenshots, tests and benchmarks
  libstb-dev libgtest-dev libgmock-dev libbenchmark-dev
  # a display for running the game headless
  xvfb xauth
  # installing and packaging: the desktop entry and AppStream validators,
  # dpkg-shlibdeps (and `file`, which CPack uses beside it) for the .deb
  desktop-file-utils appstream dpkg-dev file
  # the README's screenshots (scripts/screenshots.sh) and SVG previews
  librsvg2-bin pngquant
  # fuzz targets (libFuzzer) and the monkey soak
  clang-14 libclang-rt-14-dev python3
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
