#include "game/field/TObrabotka.h"

#include "game/Game.h"

#include <string>

namespace zelgara {

namespace {
constexpr int kFrames[] = {0, 24, 20, 20};
const char* const kSounds[3] = {"obrabotka_1.mp3", "obrabotka_2.mp3", "obrabotka_3.mp3"};
}

TObrabotka::TObrabotka(TSprite* parent, Game& game, float x, float y, int z, int plotId)
    : TTimedPlotAction(parent, game, kSounds) {
    const int level = game.ObrabLevel();
    SetAnim("obrabotka" + std::to_string(level) + ".image", 0, kFrames[level], 0.3f, true, false, true, Forward);
    X = x;
    Y = y;
    SetZ(z);
    Kind = plotId;
}

int TObrabotka::ToolLevel() const { return game_.ObrabLevel(); }
int TObrabotka::DurationSeconds() const { return game_.State.TillTime; }

}  // namespace zelgara
