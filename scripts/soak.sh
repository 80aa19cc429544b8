#!/usr/bin/env bash
# Monkey soak: random players drive the headless game for MINUTES minutes
# from SEED, checking the invariants after every few events. A failure
# prints the seed and a minimised script (kept in build/soak-failures/).
#   scripts/soak.sh SEED MINUTES [PRESET [MONKEY OPTIONS...]]
# PRESET: release or asan; the options go to tools/soak/monkey.py, as in
#   scripts/soak.sh 7 60 release --events 1500 --keep-going
set -euo pipefail
cd "$(dirname "$0")/.."
seed="${1:?usage: scripts/soak.sh SEED MINUTES [PRESET]}"
minutes="${2:?usage: scripts/soak.sh SEED MINUTES [PRESET]}"
preset="${3:-release}"
shift $(( $# < 3 ? $# : 3 ))
[ -f "build/$preset/CMakeCache.txt" ] || cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target zelgara-sim -j2
exec python3 tools/soak/monkey.py --sim "build/$preset/zelgara-sim" --seed "$seed" --minutes "$minutes" \
  --out build/soak-failures "$@"
