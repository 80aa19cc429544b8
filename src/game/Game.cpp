/*
 * Builds the game's controllers around one shared services record and drives them. The constructor
 * hands each controller the services and the other controllers it calls, and joins production to
 * the market through a callback. Tick runs one world step in a fixed order. SetStartConst fills
 * the text tables from the player's name. NewGame first creates the game's objects, then calls
 * SetStartConst, then sets the starting values.
 */
#include "game/Game.h"

#include "game/screens/TGameBtn.h"
#include "game/state/GameIds.h"
#include "game/state/GameTexts.h"
#include "game/state/Saturating.h"
#include "particles/TXParticleManager.h"
#include "platform/Text1251.h"

namespace zelgara {

Game::Game(GameState& state, TSpriteEngine& scene, GameHost& host, FontList& fonts, GameRandom& random,
           TXParticleManager* particles)
    : State(state),
      Services{state, scene, host, fonts, random, particles},
      Messages(Services),
      Screens(Services, Field, Messages, Rewards, Production),
      Field(Services, Screens, Messages),
      Production(Services, Field, Screens),
      Contracts(Services, Screens, Messages),
      Market(Services),
      Rewards(Services, Screens),
      Tutorial(Services, Screens, Contracts) {
    // A building bought or raised opens the stalls of the products it adds.
    Production.UnlockCell = [this](int stockIndex) { Market.UnlockCell(stockIndex); };
}

// The text between matches is copied, then the replacement is added for each match, and the search
// resumes after that match. So "aaa" with pattern "aa" and replacement "b" gives "ba". An empty
// pattern would be found at every position without end, so the text comes back unchanged.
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
    // The tail after the last match, or the whole text when nothing matched.
    out.append(text, pos, std::string_view::npos);
    return out;
}

void Game::Tick() {
    GameState& s = State;
    // Sprites that died during the last step are freed before the scene moves the living ones by
    // one step.
    Services.Scene.FreeDead();
    Services.Scene.Move(1.0);
    SatInc(s.GameTicks);
    // GameTicks counts 1/60 s steps, so every 60th tick adds one second of play time.
    if (s.GameTicks % 60 == 0) {
        SatInc(s.PlaySeconds);
        // An already playing track just goes on.
        Services.Host.PlaySound(Sound::Music, true);
    }
    // Once a minute, on a game screen, when the tutorial is over.
    if (s.TutorialStep >= 19 && s.GameTicks % 3600 == 0 &&
        (s.GameScreen == Screen::Options || s.GameScreen == Screen::Rewards || Screen::IsGameScreen(s.GameScreen)))
        Services.Host.SaveGame();
    Screens.FadeStep();
    // The offers are the first of the field's timers (they need no stock
    // total), before the creatures.
    Contracts.OfferTimer();
    Field.Tick();
    // The particle manager may be absent, as in tests, so effects are updated only when one
    // exists.
    if (Services.Particles) Services.Particles->Update(s.ParticleStep);
    Rewards.Tick();
}

void Game::SetStartConst() {
    GameState& s = State;
    for (int i = 0; i < 22; ++i) s.FirmNames[i] = ShortText(kFirmNames[std::size_t(i)]);
    for (int i = 0; i < 12; ++i)
        s.GreetingTexts[i] = ShortText(ReplaceAll(kGreetingTemplates[std::size_t(i)], "%playername%", s.PlayerName));
    s.LastEventText = kNoEventYet;
    for (int i = 0; i < 7; ++i) s.EventTexts[i] = ShortText(kEventTexts[std::size_t(i)]);
    s.TutorialTexts[0] = std::string(kTutorialWelcomeHead) + s.PlayerName + kTutorialWelcomeTail;
    // Hint i - 1 goes into slot i, so slots 1-16 hold the 16 hints between the welcome in slot 0
    // and the farewell in slot 17.
    for (int i = 1; i <= 16; ++i) s.TutorialTexts[i] = kTutorialHints[std::size_t(i - 1)];
    s.TutorialTexts[17] = std::string(kTutorialFarewellHead) + s.PlayerName + kTutorialFarewellTail;
    Field.StartCreatureTimers();
}

void Game::NewGame() {
    GameState& s = State;
    // The buttons, field, warehouse, production list and market cells exist before the text tables
    // and values below are set.
    Screens.GameButtonsCreate();
    Screens.GameButtonsVisible();
    Field.ActRectsCreate();
    Field.SkladCreate();
    Field.SborCreate();
    Field.ObrabCreate();
    Field.PoleCreate1();
    Production.ProdListCreate();
    Market.CellsCreate();
    Screens.HideGroup(Group::Market);
    SetStartConst();
    s.Money = 300;
    s.GameTicks = 0;
    s.CurrentTool = Tool::None;
    s.QuestActive = false;
    s.FadeState = 0;
    s.PlotCount = 0;
    s.InputReady = true;
    s.TopZ = 35;
    s.PoleLevel = 1;
    s.SeedKind = 0;
    s.UdobKind = 0;
    // Tick autosaves only from step 19 onward, so a new game is not autosaved until the tutorial
    // is over.
    s.TutorialStep = 1;
    s.ElevatorBuilt = s.MelnicaBuilt = s.MelnicaUpgrade1 = s.MelnicaUpgrade2 = false;
    s.PekarnyaBuilt = s.PekarnyaUpgrade1 = s.PekarnyaUpgrade2 = false;
    s.MakaronBuilt = s.MakaronUpgrade1 = s.MakaronUpgrade2 = false;
    s.ScytheLoad = 0;
    s.ShopMenuOpen = false;
    s.BuildMenuOpen = false;
    s.StockTotal = 0;
    s.Stock.Fill(0);
    // The first offer comes 60 to 129 into the game, since the upper bound 130 is excluded.
    s.DogovorInterval = Services.RandomRange(60, 130);
    s.DogovorTimerStart = 0;
    s.GameStage = 1;
    s.SkladCapacity = 18;
    s.ScytheCapacity = 3;
    s.TillTime = 5;
    s.HarvestTime = 5;
    s.EvilTimerStart = 0;
    s.EvilInterval = Services.RandomRange(600, 1200);
    s.LastEventText = kNoEventYet;
    // Called after the offer timer is set, as the contract controller expects.
    Contracts.NewGame();
    Tutorial.Create();

    s.RewardGot.Fill(false);
    s.QuestsDone = s.WheatHarvested = s.GrainMade = s.FlourMade = s.BakeryMade = s.PastaMade = 0;
    s.UpgradesDone = s.PlaySeconds = s.RewardsCount = 0;
    // The tutorial shows these as it goes.
    for (int kind : {TGameBtn::Field, TGameBtn::Market, TGameBtn::Buildings, TGameBtn::Rewards})
        if (TGameBtn* b = Screens.GameButton(kind)) b->Visible = false;
}

}  // namespace zelgara
