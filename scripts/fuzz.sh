#!/usr/bin/env bash
# Builds the fuzz targets (the `fuzz` preset, clang 14) and runs each one for
# SECONDS seconds (default 60) on its corpus, seeded from our own built
# archives. A crash stops the run with its reproducer kept in
# build/fuzz/artifacts/; replay it with `build/fuzz/fuzz_NAME FILE`.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
# ZELGARA_FUZZ_TIMEOUT (seconds, default 20) is the wall time one input may
# take before it counts as a hang; raise it for long runs on a busy machine,
# where a starved process can pass 20 s on an input that takes milliseconds.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
targets=("$@")
((${#targets[@]})) || targets=(archive image font effect settings save loadgame layout profiles mp3)

# The seeds come from the release build's archives.
if [ ! -f build/release/data/graphics.dat ]; then
  [ -f build/release/CMakeCache.txt ] || cmake --preset release >/dev/null
  cmake --build --preset release --target zelgara_media -j2
fi
[ -f build/fuzz/CMakeCache.txt ] || cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j2

out=build/fuzz
mkdir -p "$out/seeds" "$out/artifacts"
"$out/zelgara-fuzz-seeds" build/release/data "$out/seeds" >/dev/null

declare -A dict=([font]=xml.dict [effect]=xml.dict [archive]=archive.dict [image]=archive.dict)
status=0
for t in "${targets[@]}"; do
  corpus="$out/corpus/$t"
  mkdir -p "$corpus" "$out/seeds/$t"
  args=(-max_total_time="$seconds" -timeout="${ZELGARA_FUZZ_TIMEOUT:-20}" -rss_limit_mb=2560 -max_len=65536
        -print_final_stats=1 -artifact_prefix="$out/artifacts/$t-")
  [ -n "${dict[$t]:-}" ] && args+=(-dict="tests/fuzz/${dict[$t]}")
  echo "== fuzz_$t for ${seconds}s"
  log="$out/fuzz_$t.log"
  if ASAN_OPTIONS=detect_leaks=1 "$out/fuzz_$t" "${args[@]}" "$corpus" "$out/seeds/$t" >"$log" 2>&1; then
    grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb|cov: .*corp:" "$log" | tail -3
  else
    echo "fuzz_$t FAILED; the end of its log ($log):"
    tail -40 "$log"
    status=1
  fi
done
exit $status
