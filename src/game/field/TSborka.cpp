/*
 * Builds the scythe-at-work animation for one plot. The image and frame count come from the scythe
 * level, the three sounds go to TTimedPlotAction, and the action lasts the state's current
 * HarvestTime.
 */
#include "game/field/TSborka.h"

#include "game/GameServices.h"
#include "game/field/FieldController.h"

#include <string>

namespace zelgara {

namespace {
// Indexed by scythe level 1 to 3; entry 0 is unused.
constexpr int kFrames[] = {0, 19, 20, 20};
const char* const kSounds[3] = {"sborka_1.mp3", "sborka_2.mp3", "sborka_3.mp3"};
}

TSborka::TSborka(TSprite* parent, GameServices& services, FieldController& field, float x, float y, int z, int plotId)
    : TTimedPlotAction(parent, services, field, kSounds) {
    const int level = field.SborLevel();
    SetAnim("sborka" + std::to_string(level) + ".image", 0, kFrames[level], 0.3f, true, false, true, Forward);
    X = x;
    Y = y;
    SetZ(z);
    Kind = plotId;
}

int TSborka::ToolLevel() const { return field_.SborLevel(); }
int TSborka::DurationSeconds() const { return svc_.State.HarvestTime; }

}  // namespace zelgara
