#pragma once

#include "save/SaveRecord.h"

#include <optional>
#include <string>

namespace zelgara {

// The limits a saved game keeps. A game never comes near them; values
// beyond them come only from a damaged or hand-made file.
namespace SaveLimits {
// About 18,000 years of play at 60 ticks a second: far beyond any game, and
// far enough below the 64-bit limit that adding a duration cannot overflow.
constexpr std::int64_t kMaxTicks = std::int64_t(1) << 45;
// Units of one contract, its price, a demand: far beyond what the game
// draws (a contract asks at most a full warehouse).
constexpr std::int32_t kMaxUnits = 10'000'000;
// Seconds of any interval or countdown that a file may hold.
constexpr std::int32_t kMaxSeconds = 24 * 60 * 60;
// A depth in the scene: the shop raises the top depth once per opening.
constexpr std::int32_t kMaxDepth = 1 << 28;
// The plots of a field at levels 1, 2 and 3.
constexpr int kPlotsAtLevel[4] = {0, 9, 25, 49};
}  // namespace SaveLimits

// What is wrong with a decoded record, or nothing when every value holds the
// game's invariants: indices and enumerations within their tables, levels
// 1-3, amounts and counters not below 0 and within the limits above, reals
// finite and positions on the screen, building flags and levels in
// agreement with the lines saved, at most one accepted offer, each slot and
// contract used once. A game is built only from a record that passes.
std::optional<std::string> FindSaveDamage(const SaveRecord& record);

}  // namespace zelgara
