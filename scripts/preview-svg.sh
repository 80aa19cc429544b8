#!/usr/bin/env bash
# Render one SVG art source to PNG for a quick look, with the palette
# substituted the same way the media build does it.
# usage: scripts/preview-svg.sh assets/images/main_bg.svg /tmp/main_bg.png [scale]
set -euo pipefail
src=$1 out=$2 scale=${3:-1}
here=$(cd "$(dirname "$0")/.." && pwd)
sedscript=$(mktemp)
trap 'rm -f "$sedscript"' EXIT
# longest names first so that @grass_dark never matches inside @grass_darker
grep -v '^\s*#' "$here/assets/palette.txt" | awk 'NF==2 {print length($1), $1, $2}' |
  sort -rn | awk '{printf "s/@%s\\b/%s/g\n", $2, $3}' > "$sedscript"
sed -f "$sedscript" "$src" | rsvg-convert -z "$scale" -o "$out"
if grep -q '@[a-z]' <(sed -f "$sedscript" "$src" | grep -o '"@[a-z_0-9]*"'); then
  echo "warning: unknown palette names:" >&2
  sed -f "$sedscript" "$src" | grep -o '"@[a-z_0-9]*"' | sort -u >&2
fi
