#pragma once

#include "game/GameServices.h"
#include "game/contracts/ContractController.h"
#include "game/field/FieldController.h"
#include "game/market/MarketController.h"
#include "game/messages/MessageController.h"
#include "game/production/ProductionController.h"
#include "game/rewards/RewardController.h"
#include "game/screens/ScreenController.h"
#include "game/tutorial/TutorialController.h"

#include <string>
#include <string_view>

namespace zelgara {

// The game's world: the services every object uses and one controller per
// subsystem. The main window owns it (and the state record it works on);
// the window, the tests and the scenario tool all run the same step.
class Game {
public:
    Game(GameState& state, TSpriteEngine& scene, GameHost& host, FontList& fonts, GameRandom& random,
         TXParticleManager* particles = nullptr);
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    GameState& State;
    GameServices Services;

    MessageController Messages;
    ScreenController Screens;
    FieldController Field;
    ProductionController Production;
    ContractController Contracts;
    MarketController Market;
    RewardController Rewards;
    TutorialController Tutorial;

    // One world step of 1/60 s for an unpaused game: the scene frees its
    // dead and moves its living, time advances, the fade runs, the warehouse
    // total is counted, the world's timers fire, the effects move on and the
    // rewards are tested.
    void Tick();

    // Fills the text tables, puts the player's name into the greetings and
    // the tutorial, and starts the butterfly, bee and mouse timers from the
    // current GameTicks.
    void SetStartConst();
    // The objects and values of a new game, after SetStartConst.
    void NewGame();
};

// Every occurrence of `pattern`, left to right; inserted text is not searched
// again.
std::string ReplaceAll(std::string_view text, std::string_view pattern, std::string_view replacement);

}  // namespace zelgara
