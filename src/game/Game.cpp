#include "game/Game.h"

#include "game/state/GameTexts.h"
#include "platform/GameRandom.h"
#include "platform/Text1251.h"

namespace zelgara {

Game::Game(GameRandom& random) : random_(random) {}

int Game::RandomRange(int a, int b) { return random_.RandomRange(a, b); }

std::string ReplaceAll(std::string_view text, std::string_view pattern, std::string_view replacement) {
    if (pattern.empty()) return std::string(text);
    std::string out;
    std::size_t pos = 0;
    while (true) {
        std::size_t hit = text.find(pattern, pos);
        if (hit == std::string_view::npos) break;
        out.append(text, pos, hit - pos);
        out.append(replacement);
        pos = hit + pattern.size();
    }
    out.append(text, pos, std::string_view::npos);
    return out;
}

void Game::SetStartConst() {
    GameState& s = State;
    for (int i = 0; i < 22; ++i) s.FirmNames[i] = ShortText(kFirmNames[std::size_t(i)]);
    for (int i = 0; i < 12; ++i)
        s.GreetingTexts[i] = ShortText(ReplaceAll(kGreetingTemplates[std::size_t(i)], "%playername%", s.PlayerName));
    s.LastEventText = kNoEventYet;
    for (int i = 0; i < 7; ++i) s.EventTexts[i] = ShortText(kEventTexts[std::size_t(i)]);
    s.TutorialTexts[0] = std::string(kTutorialWelcomeHead) + s.PlayerName + kTutorialWelcomeTail;
    for (int i = 1; i <= 16; ++i) s.TutorialTexts[i] = kTutorialHints[std::size_t(i - 1)];
    s.TutorialTexts[17] = std::string(kTutorialFarewellHead) + s.PlayerName + kTutorialFarewellTail;

    s.BeeTimerStart = s.GameTicks;
    s.BeeInterval = RandomRange(30, 60);
    s.ButterflyTimerStart = s.GameTicks;
    s.ButterflyInterval = RandomRange(60, 120);
    s.MouseTimerStart = s.GameTicks;
    s.MouseInterval = RandomRange(90, 180);
}

void Game::NewGame() {
    GameState& s = State;
    SetStartConst();
    s.Money = 300;
    s.GameTicks = 0;
    s.CurrentTool = 0;
    s.QuestActive = false;
    s.FadeState = 0;
    s.PlotCount = 0;
    s.InputReady = true;
    s.TopZ = 35;
    s.PoleLevel = 1;
    s.SeedKind = 0;
    s.UdobKind = 0;
    s.TutorialStep = 1;
    s.ElevatorBuilt = s.MelnicaBuilt = s.MelnicaUpgrade1 = s.MelnicaUpgrade2 = false;
    s.PekarnyaBuilt = s.PekarnyaUpgrade1 = s.PekarnyaUpgrade2 = false;
    s.MakaronBuilt = s.MakaronUpgrade1 = s.MakaronUpgrade2 = false;
    s.ScytheLoad = 0;
    s.ShopMenuOpen = false;
    s.BuildMenuOpen = false;
    s.StockTotal = 0;
    s.Stock.Fill(0);
    s.DogovorInterval = RandomRange(60, 130);
    s.DogovorTimerStart = 0;
    s.GameStage = 1;
    s.SkladCapacity = 18;
    s.ScytheCapacity = 3;
    s.TillTime = 5;
    s.HarvestTime = 5;
    s.EvilTimerStart = 0;
    s.EvilInterval = RandomRange(600, 1200);
    s.LastEventText = kNoEventYet;

    s.RewardGot.Fill(false);
    s.QuestsDone = s.WheatHarvested = s.GrainMade = s.FlourMade = s.BakeryMade = s.PastaMade = 0;
    s.UpgradesDone = s.PlaySeconds = s.RewardsCount = 0;
}

}  // namespace zelgara
