#!/usr/bin/env bash
# Monkey soak: random players drive the headless game for MINUTES minutes
# from SEED, checking the invariants after every few events. A failure
# prints the seed and a minimised script (kept in build/soak-failures/).
#   scripts/soak.sh SEED MINUTES [PRESET]    (PRESET: release or asan)
set -euo pipefail
cd "$(dirname "$0")/.."
seed="${1:?usage: scripts/soak.sh SEED MINUTES [PRESET]}"
minutes="${2:?usage: scripts/soak.sh SEED MINUTES [PRESET]}"
preset="${3:-release}"
[ -f "build/$preset/CMakeCache.txt" ] || cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target zelgara-sim -j2
exec python3 tools/soak/monkey.py --sim "build/$preset/zelgara-sim" --seed "$seed" --minutes "$minutes" \
  --out build/soak-failures
