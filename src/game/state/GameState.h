#pragma once

#include "game/state/IndexedArray.h"

#include <cstdint>
#include <string>

namespace zelgara {

using Byte = std::uint8_t;

constexpr int kProductCount = 13;
constexpr int kRewardCount = 18;

// The one record of game-state variables. Every scene object reads and
// changes them directly; the frame loop keeps a few up to date. Names are
// the game's own. Texts are UTF-8; "short" texts hold at most 255 characters.
struct GameState {
    // Economy and stock.
    std::int32_t Money = 0;
    IndexedArray<std::int32_t, 0, 12> Stock;
    std::int32_t StockTotal = 0;

    // Field, tools and warehouse.
    std::int32_t PoleLevel = 0;
    std::int32_t PlotCount = 0;
    Byte CurrentTool = 0;
    Byte SeedKind = 0;
    Byte UdobKind = 0;
    std::int32_t ScytheLoad = 0;
    std::int32_t ScytheCapacity = 0;
    std::int32_t HarvestTime = 0;
    std::int32_t TillTime = 0;
    std::int32_t SkladCapacity = 0;
    bool InputReady = false;

    // Production parameters (seconds), derived from the building levels.
    std::int32_t ElevatorTime = 0;
    std::int32_t MelnicaTime1 = 0, MelnicaTime2 = 0, MelnicaTime3 = 0, MelnicaTime4 = 0, MelnicaTime5 = 0;
    std::int32_t PekarnyaTime1 = 0, PekarnyaTime2 = 0, PekarnyaTime3 = 0;
    std::int32_t MakaronTime1 = 0, MakaronTime2 = 0, MakaronTime3 = 0;

    // Upgrade prices.
    std::int32_t SkladUpgradePrice = 0;
    std::int32_t ObrabUpgradePrice = 0;
    std::int32_t SborUpgradePrice = 0;
    std::int32_t PoleUpgradePrice = 0;
    std::int32_t ElevatorUpgradePrice = 0;
    std::int32_t MelnicaUpgradePrice = 0;
    std::int32_t PekarnyaUpgradePrice = 0;
    std::int32_t MakaronUpgradePrice = 0;

    // Buildings.
    bool ElevatorBuilt = false;
    bool MelnicaBuilt = false, MelnicaUpgrade1 = false, MelnicaUpgrade2 = false;
    bool PekarnyaBuilt = false, PekarnyaUpgrade1 = false, PekarnyaUpgrade2 = false;
    bool MakaronBuilt = false, MakaronUpgrade1 = false, MakaronUpgrade2 = false;
    Byte GameStage = 0;

    // Screen, input and drawing.
    Byte GameScreen = 0;
    Byte PrevGameScreen = 0;
    bool Paused = false;
    bool ShopMenuOpen = false;
    bool BuildMenuOpen = false;
    Byte FadeState = 0;
    std::int32_t FadeAlpha = 0;
    std::int32_t TopZ = 0;
    std::int32_t ParticleLayerZ = 0;
    Byte TutorialStep = 0;
    double ParticleStep = 0;
    bool InGame = false;
    bool NewGameRequested = false;
    bool DeviceResetPending = false;
    bool RewardWindowOpen = false;

    // Time and world timers (starts are GameTicks values, intervals seconds).
    std::int64_t GameTicks = 0;
    std::int32_t PlaySeconds = 0;
    std::int64_t DogovorTimerStart = 0;
    std::int32_t DogovorInterval = 0;
    std::int64_t EvilTimerStart = 0;
    std::int32_t EvilInterval = 0;
    std::int64_t SuslikTimerStart = 0;
    std::int32_t SuslikInterval = 0;
    std::int64_t ButterflyTimerStart = 0;
    std::int64_t ButterflyInterval = 0;
    std::int64_t BeeTimerStart = 0;
    std::int64_t BeeInterval = 0;
    std::int64_t MouseTimerStart = 0;
    std::int64_t MouseInterval = 0;
    std::string LastEventText;
    bool QuestActive = false;

    // Progress counters and rewards.
    std::int32_t QuestsDone = 0;
    std::int32_t WheatHarvested = 0;
    std::int32_t GrainMade = 0;
    std::int32_t FlourMade = 0;
    std::int32_t BakeryMade = 0;
    std::int32_t PastaMade = 0;
    std::int32_t UpgradesDone = 0;
    std::int32_t RewardsCount = 0;
    IndexedArray<bool, 1, 18> RewardGot;

    // Player and settings.
    std::string PlayerName;
    std::int32_t SoundVolume = 50;
    std::int32_t MusicVolume = 85;

    // Text tables.
    IndexedArray<std::string, 0, 17> TutorialTexts;
    IndexedArray<std::string, 0, 21> FirmNames;
    IndexedArray<std::string, 0, 11> GreetingTexts;
    IndexedArray<std::string, 0, 6> EventTexts;
};

// Due when start + seconds x 60 <= GameTicks (64-bit).
inline bool IntervalElapsed(std::int64_t startTick, std::int64_t seconds, std::int64_t gameTicks) {
    return startTick + seconds * 60 <= gameTicks;
}

// Visits every variable by its name, for the scenario tool (dump, set) and
// anything else that must address the state by name. Keep in step with the
// record above.
template <class State, class Visitor>
void VisitGameState(State& s, Visitor&& v) {
#define ZELGARA_VAR(name) v(#name, s.name);
    ZELGARA_VAR(Money) ZELGARA_VAR(Stock) ZELGARA_VAR(StockTotal)
    ZELGARA_VAR(PoleLevel) ZELGARA_VAR(PlotCount) ZELGARA_VAR(CurrentTool) ZELGARA_VAR(SeedKind)
    ZELGARA_VAR(UdobKind) ZELGARA_VAR(ScytheLoad) ZELGARA_VAR(ScytheCapacity) ZELGARA_VAR(HarvestTime)
    ZELGARA_VAR(TillTime) ZELGARA_VAR(SkladCapacity) ZELGARA_VAR(InputReady)
    ZELGARA_VAR(ElevatorTime) ZELGARA_VAR(MelnicaTime1) ZELGARA_VAR(MelnicaTime2) ZELGARA_VAR(MelnicaTime3)
    ZELGARA_VAR(MelnicaTime4) ZELGARA_VAR(MelnicaTime5) ZELGARA_VAR(PekarnyaTime1) ZELGARA_VAR(PekarnyaTime2)
    ZELGARA_VAR(PekarnyaTime3) ZELGARA_VAR(MakaronTime1) ZELGARA_VAR(MakaronTime2) ZELGARA_VAR(MakaronTime3)
    ZELGARA_VAR(SkladUpgradePrice) ZELGARA_VAR(ObrabUpgradePrice) ZELGARA_VAR(SborUpgradePrice)
    ZELGARA_VAR(PoleUpgradePrice) ZELGARA_VAR(ElevatorUpgradePrice) ZELGARA_VAR(MelnicaUpgradePrice)
    ZELGARA_VAR(PekarnyaUpgradePrice) ZELGARA_VAR(MakaronUpgradePrice)
    ZELGARA_VAR(ElevatorBuilt) ZELGARA_VAR(MelnicaBuilt) ZELGARA_VAR(MelnicaUpgrade1) ZELGARA_VAR(MelnicaUpgrade2)
    ZELGARA_VAR(PekarnyaBuilt) ZELGARA_VAR(PekarnyaUpgrade1) ZELGARA_VAR(PekarnyaUpgrade2)
    ZELGARA_VAR(MakaronBuilt) ZELGARA_VAR(MakaronUpgrade1) ZELGARA_VAR(MakaronUpgrade2) ZELGARA_VAR(GameStage)
    ZELGARA_VAR(GameScreen) ZELGARA_VAR(PrevGameScreen) ZELGARA_VAR(Paused) ZELGARA_VAR(ShopMenuOpen)
    ZELGARA_VAR(BuildMenuOpen) ZELGARA_VAR(FadeState) ZELGARA_VAR(FadeAlpha) ZELGARA_VAR(TopZ)
    ZELGARA_VAR(ParticleLayerZ) ZELGARA_VAR(TutorialStep) ZELGARA_VAR(ParticleStep) ZELGARA_VAR(InGame)
    ZELGARA_VAR(NewGameRequested) ZELGARA_VAR(DeviceResetPending) ZELGARA_VAR(RewardWindowOpen)
    ZELGARA_VAR(GameTicks) ZELGARA_VAR(PlaySeconds) ZELGARA_VAR(DogovorTimerStart) ZELGARA_VAR(DogovorInterval)
    ZELGARA_VAR(EvilTimerStart) ZELGARA_VAR(EvilInterval) ZELGARA_VAR(SuslikTimerStart) ZELGARA_VAR(SuslikInterval)
    ZELGARA_VAR(ButterflyTimerStart) ZELGARA_VAR(ButterflyInterval) ZELGARA_VAR(BeeTimerStart)
    ZELGARA_VAR(BeeInterval) ZELGARA_VAR(MouseTimerStart) ZELGARA_VAR(MouseInterval) ZELGARA_VAR(LastEventText)
    ZELGARA_VAR(QuestActive)
    ZELGARA_VAR(QuestsDone) ZELGARA_VAR(WheatHarvested) ZELGARA_VAR(GrainMade) ZELGARA_VAR(FlourMade)
    ZELGARA_VAR(BakeryMade) ZELGARA_VAR(PastaMade) ZELGARA_VAR(UpgradesDone) ZELGARA_VAR(RewardsCount)
    ZELGARA_VAR(RewardGot)
    ZELGARA_VAR(PlayerName) ZELGARA_VAR(SoundVolume) ZELGARA_VAR(MusicVolume)
    ZELGARA_VAR(TutorialTexts) ZELGARA_VAR(FirmNames) ZELGARA_VAR(GreetingTexts) ZELGARA_VAR(EventTexts)
#undef ZELGARA_VAR
}

}  // namespace zelgara
