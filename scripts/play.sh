#!/usr/bin/env bash
# Sets up, builds and starts the game. The game keeps player profiles, saved
# games and settings in ~/.local/share/zelgara ($XDG_DATA_HOME/zelgara), so
# rebuilding never touches them; arguments go to the game (e.g. --home DIR).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/build.sh"
exec "$here/build/release/zelgara" "$@"
