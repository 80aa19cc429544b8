#!/usr/bin/env bash
# Renders the screens the scenarios walk through, for a person to look at.
# Scenario lines starting with "#> " are comments to the tests and commands
# here (`#> screenshot field.png`).
#   scripts/screenshots.sh [OUTDIR] [SCENARIO...]   (default OUTDIR: build/screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-build/screenshots}"
shift || true
scenarios=("$@")
[ ${#scenarios[@]} -eq 0 ] && scenarios=(tests/scenarios/*.sim)
sim="build/release/zelgara-sim"
[ -x "$sim" ] || { echo "build the game first (scripts/build.sh)"; exit 1; }
mkdir -p "$out"
out="$(cd "$out" && pwd)"
for script in "${scenarios[@]}"; do
  name="$(basename "$script" .sim)"
  home="$(mktemp -d)"
  sed 's/^#> //' "$script" | SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$sim" --home "$home" --seed 1 - >/dev/null
  for png in "$home"/*.png; do
    [ -e "$png" ] && mv "$png" "$out/$name-$(basename "$png")"
  done
  rm -rf "$home"
done
ls "$out"
