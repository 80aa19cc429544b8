#!/usr/bin/env bash
# Plays a whole game with the bot (tools/bot/zelgara_bot.py): a new player,
# the tutorial, then farming, contracts, the market, buildings and upgrades
# until all eighteen rewards are earned. Prints the game time of each reward
# and a summary. Arguments go to the bot, for example
#   bash scripts/bot.sh --seed 3             another game
#   bash scripts/bot.sh --script game.sim    keep a replayable script
#   bash scripts/bot.sh --trace              every look at the screen
# ZELGARA_BUILD chooses the build folder (default build/release).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${ZELGARA_BUILD:-build/release}"
[ -x "$build/zelgara-sim" ] || bash scripts/build.sh
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy exec python3 tools/bot/zelgara_bot.py --sim "$build/zelgara-sim" "$@"
