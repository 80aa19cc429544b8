#!/usr/bin/env bash
# Takes the README's screenshots with zelgara-sim (scripts/readme-screenshots.sim)
# and stores them half size in docs/screenshots/; with pngquant installed
# they are also reduced to 128 colours, about a third of the size.
# usage: scripts/readme-screenshots.sh [BUILD_DIR]   (default build/release)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build/release}
out=$here/docs/screenshots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  "$build/zelgara-sim" --home "$work" --seed 3 "$here/scripts/readme-screenshots.sim" >/dev/null
mkdir -p "$out"
for shot in "$work"/*.png; do
  name=$(basename "$shot")
  # rsvg-convert scales the picture smoothly when it is embedded in an SVG.
  printf '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="512" height="384"><image xlink:href="file://%s" width="512" height="384"/></svg>' \
    "$shot" >"$work/scale.svg"
  rsvg-convert "$work/scale.svg" -o "$work/half-$name"
  if command -v pngquant >/dev/null; then
    pngquant --force --quality 70-90 --speed 1 --strip 128 -o "$out/$name" "$work/half-$name"
  else
    cp "$work/half-$name" "$out/$name"
  fi
  echo "docs/screenshots/$name $(stat -c %s "$out/$name") bytes"
done
