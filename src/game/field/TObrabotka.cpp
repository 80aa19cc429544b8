/*
 * The hoe's animation over a plot, chosen by the hoe's level when it is created. It hands the
 * three level sounds to the shared timed action, which runs for the game's till time.
 */
#include "game/field/TObrabotka.h"

#include "game/GameServices.h"
#include "game/field/FieldController.h"

#include <string>

namespace zelgara {

namespace {
// Indexed directly by the level, so level 1 plays 24 frames and levels 2 and 3 play 20.
constexpr int kFrames[] = {0, 24, 20, 20};
const char* const kSounds[3] = {"obrabotka_1.mp3", "obrabotka_2.mp3", "obrabotka_3.mp3"};
}

TObrabotka::TObrabotka(TSprite* parent, GameServices& services, FieldController& field, float x, float y, int z, int plotId)
    : TTimedPlotAction(parent, services, field, kSounds) {
    const int level = field.ObrabLevel();
    SetAnim("obrabotka" + std::to_string(level) + ".image", 0, kFrames[level], 0.3f, true, false, true, Forward);
    X = x;
    Y = y;
    SetZ(z);
    Kind = plotId;
}

int TObrabotka::ToolLevel() const { return field_.ObrabLevel(); }
int TObrabotka::DurationSeconds() const { return svc_.State.TillTime; }

}  // namespace zelgara
