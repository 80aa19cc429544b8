#pragma once

#include "game/state/GameState.h"

#include <string>
#include <string_view>

namespace zelgara {

class GameRandom;
class TSpriteEngine;

// The game's rules that are not inside one scene object: the state record,
// new-game set-up and the routines the scene objects call. The main window
// owns it; scene objects reach it through the scene.
class Game {
public:
    explicit Game(GameRandom& random);

    GameState State;

    // The scene the game's objects live in; attached once it exists.
    void AttachEngine(TSpriteEngine* engine) { engine_ = engine; }
    TSpriteEngine& Engine() { return *engine_; }
    GameRandom& Random() { return random_; }
    int RandomRange(int a, int b);

    // Fills the text tables, puts the player's name into the greetings and
    // the tutorial, and starts the butterfly, bee and mouse timers from the
    // current GameTicks.
    void SetStartConst();
    // The values of a new game, after SetStartConst.
    void NewGame();

private:
    TSpriteEngine* engine_ = nullptr;
    GameRandom& random_;
};

// Every occurrence of `pattern`, left to right; inserted text is not searched
// again.
std::string ReplaceAll(std::string_view text, std::string_view pattern, std::string_view replacement);

}  // namespace zelgara
