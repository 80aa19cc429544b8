#!/usr/bin/env bash
# Sets up, builds and starts the game. Player profiles, saved games and
# settings live in ~/.local/share/zelgara, so rebuilding never touches them.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/build.sh"
home="${XDG_DATA_HOME:-$HOME/.local/share}/zelgara"
mkdir -p "$home"
cd "$home"
exec "$here/build/release/zelgara"
