#pragma once

#include "game/contracts/TQuest.h"
#include "game/state/IndexedArray.h"
#include "game/state/Saturating.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace zelgara {

using Byte = std::uint8_t;

constexpr int kProductCount = 13;
constexpr int kRewardCount = 18;

using StockTable = IndexedArray<std::int32_t, 0, 12>;
using RewardFlags = IndexedArray<bool, 1, 18>;
using TutorialTextTable = IndexedArray<std::string, 0, 17>;
using FirmNameTable = IndexedArray<std::string, 0, 21>;
using GreetingTable = IndexedArray<std::string, 0, 11>;
using EventTextTable = IndexedArray<std::string, 0, 6>;
// The contract pool: five entries, each empty or holding a contract.
using QuestPool = IndexedArray<std::optional<TQuest>, 0, 4>;
// The three offer slots: kFreeSlot, or the slot's own index while an offer
// icon stands in it.
using DogovorSlotTable = IndexedArray<std::int32_t, 0, 2>;
inline constexpr std::int32_t kFreeSlot = 10;
inline constexpr DogovorSlotTable kAllSlotsFree{{kFreeSlot, kFreeSlot, kFreeSlot}};

// Every game-state variable, once: its type, its name (the game's own) and
// its value before a game sets it. The record, the names the scenario tool
// dumps and sets, and anything else that must address the state by name are
// all made from this one list. Texts are UTF-8; "short" texts hold at most
// 255 characters.
#define ZELGARA_GAME_STATE(X) \
    /* Economy and stock. */ \
    X(std::int32_t, Money, 0) \
    X(StockTable, Stock, {}) \
    X(std::int32_t, StockTotal, 0) \
    /* Field, tools and warehouse. */ \
    X(std::int32_t, PoleLevel, 0) \
    X(std::int32_t, PlotCount, 0) \
    X(Byte, CurrentTool, 0) \
    X(Byte, SeedKind, 0) \
    X(Byte, UdobKind, 0) \
    X(std::int32_t, ScytheLoad, 0) \
    X(std::int32_t, ScytheCapacity, 0) \
    X(std::int32_t, HarvestTime, 0) \
    X(std::int32_t, TillTime, 0) \
    X(std::int32_t, SkladCapacity, 0) \
    X(bool, InputReady, false) \
    /* Production parameters (seconds), derived from the building levels. */ \
    X(std::int32_t, ElevatorTime, 0) \
    X(std::int32_t, MelnicaTime1, 0) \
    X(std::int32_t, MelnicaTime2, 0) \
    X(std::int32_t, MelnicaTime3, 0) \
    X(std::int32_t, MelnicaTime4, 0) \
    X(std::int32_t, MelnicaTime5, 0) \
    X(std::int32_t, PekarnyaTime1, 0) \
    X(std::int32_t, PekarnyaTime2, 0) \
    X(std::int32_t, PekarnyaTime3, 0) \
    X(std::int32_t, MakaronTime1, 0) \
    X(std::int32_t, MakaronTime2, 0) \
    X(std::int32_t, MakaronTime3, 0) \
    /* Upgrade prices. */ \
    X(std::int32_t, SkladUpgradePrice, 0) \
    X(std::int32_t, ObrabUpgradePrice, 0) \
    X(std::int32_t, SborUpgradePrice, 0) \
    X(std::int32_t, PoleUpgradePrice, 0) \
    X(std::int32_t, ElevatorUpgradePrice, 0) \
    X(std::int32_t, MelnicaUpgradePrice, 0) \
    X(std::int32_t, PekarnyaUpgradePrice, 0) \
    X(std::int32_t, MakaronUpgradePrice, 0) \
    /* Buildings. */ \
    X(bool, ElevatorBuilt, false) \
    X(bool, MelnicaBuilt, false) \
    X(bool, MelnicaUpgrade1, false) \
    X(bool, MelnicaUpgrade2, false) \
    X(bool, PekarnyaBuilt, false) \
    X(bool, PekarnyaUpgrade1, false) \
    X(bool, PekarnyaUpgrade2, false) \
    X(bool, MakaronBuilt, false) \
    X(bool, MakaronUpgrade1, false) \
    X(bool, MakaronUpgrade2, false) \
    X(Byte, GameStage, 0) \
    /* Screen, input and drawing. */ \
    X(Byte, GameScreen, 0) \
    X(Byte, PrevGameScreen, 0) \
    X(bool, Paused, false) \
    X(bool, ShopMenuOpen, false) \
    X(bool, BuildMenuOpen, false) \
    X(Byte, FadeState, 0) \
    X(std::int32_t, FadeAlpha, 0) \
    X(std::int32_t, TopZ, 0) \
    X(std::int32_t, ParticleLayerZ, 0) \
    X(Byte, TutorialStep, 0) \
    /* The hint was clicked away while the first letter was read; kept for the whole run. */ \
    X(bool, TutorialHintClosed, false) \
    X(double, ParticleStep, 0) \
    X(bool, InGame, false) \
    X(bool, NewGameRequested, false) \
    X(bool, DeviceResetPending, false) \
    X(bool, RewardWindowOpen, false) \
    /* Time and world timers (starts are GameTicks values, intervals seconds). */ \
    X(std::int64_t, GameTicks, 0) \
    X(std::int32_t, PlaySeconds, 0) \
    X(std::int64_t, DogovorTimerStart, 0) \
    X(std::int32_t, DogovorInterval, 0) \
    X(std::int64_t, EvilTimerStart, 0) \
    X(std::int32_t, EvilInterval, 0) \
    X(std::int64_t, SuslikTimerStart, 0) \
    X(std::int32_t, SuslikInterval, 0) \
    X(std::int64_t, ButterflyTimerStart, 0) \
    X(std::int64_t, ButterflyInterval, 0) \
    X(std::int64_t, BeeTimerStart, 0) \
    X(std::int64_t, BeeInterval, 0) \
    X(std::int64_t, MouseTimerStart, 0) \
    X(std::int64_t, MouseInterval, 0) \
    X(std::string, LastEventText, {}) \
    X(bool, QuestActive, false) \
    /* Contracts: the pool and the offer slots. */ \
    X(QuestPool, Quests, {}) \
    X(DogovorSlotTable, DogovorSlots, kAllSlotsFree) \
    /* Progress counters and rewards. */ \
    X(std::int32_t, QuestsDone, 0) \
    X(std::int32_t, WheatHarvested, 0) \
    X(std::int32_t, GrainMade, 0) \
    X(std::int32_t, FlourMade, 0) \
    X(std::int32_t, BakeryMade, 0) \
    X(std::int32_t, PastaMade, 0) \
    X(std::int32_t, UpgradesDone, 0) \
    X(std::int32_t, RewardsCount, 0) \
    X(RewardFlags, RewardGot, {}) \
    /* Player and settings. */ \
    X(std::string, PlayerName, {}) \
    X(std::int32_t, SoundVolume, 50) \
    X(std::int32_t, MusicVolume, 85) \
    /* Text tables. */ \
    X(TutorialTextTable, TutorialTexts, {}) \
    X(FirmNameTable, FirmNames, {}) \
    X(GreetingTable, GreetingTexts, {}) \
    X(EventTextTable, EventTexts, {})

// The one record of game-state variables. Every scene object reads and
// changes them directly; the frame loop keeps a few up to date.
struct GameState {
#define ZELGARA_STATE_FIELD(type, name, initial) type name = initial;
    ZELGARA_GAME_STATE(ZELGARA_STATE_FIELD)
#undef ZELGARA_STATE_FIELD
};

// Due when start + seconds x 60 <= GameTicks (64-bit; a sum past the range
// stays at its end, so a start far in the future is simply never due).
inline bool IntervalElapsed(std::int64_t startTick, std::int64_t seconds, std::int64_t gameTicks) {
    std::int64_t ticks = 0;
    if (__builtin_mul_overflow(seconds, std::int64_t(60), &ticks))
        ticks = seconds > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return SatAdd(startTick, ticks) <= gameTicks;
}

// Visits every variable by its name, in the order of the list above.
template <class State, class Visitor>
void VisitGameState(State& s, Visitor&& v) {
#define ZELGARA_STATE_VISIT(type, name, initial) v(#name, s.name);
    ZELGARA_GAME_STATE(ZELGARA_STATE_VISIT)
#undef ZELGARA_STATE_VISIT
}

}  // namespace zelgara
