#include "game/field/TSborka.h"

#include "game/Game.h"

#include <string>

namespace zelgara {

namespace {
constexpr int kFrames[] = {0, 19, 20, 20};
const char* const kSounds[3] = {"sborka_1.mp3", "sborka_2.mp3", "sborka_3.mp3"};
}

TSborka::TSborka(TSprite* parent, Game& game, float x, float y, int z, int plotId)
    : TTimedPlotAction(parent, game, kSounds) {
    const int level = game.SborLevel();
    SetAnim("sborka" + std::to_string(level) + ".image", 0, kFrames[level], 0.3f, true, false, true, Forward);
    X = x;
    Y = y;
    SetZ(z);
    Kind = plotId;
}

int TSborka::ToolLevel() const { return game_.SborLevel(); }
int TSborka::DurationSeconds() const { return game_.State.HarvestTime; }

}  // namespace zelgara
