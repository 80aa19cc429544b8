/*
 * Grows one plot's wheat by game time. Each DoMove checks whether kTicksPerStage ticks have passed
 * since StageStart; if so it advances one stage, shifts the picture by that stage's offset and
 * shows its image. Reaching stage 5 starts the looping ripe animation and sets Ripe, and growth
 * stops there. RestoreStage rebuilds the same look from a save by adding up the offsets of every
 * stage reached. The hit rect is republished on every move, so it follows the shifted picture.
 */
#include "game/field/TPshenica.h"

#include "game/GameServices.h"
#include "game/state/Saturating.h"

namespace zelgara {

namespace {

// The image and offset used when a stage is entered; entry 0 is the look shown at construction.
struct StageLook {
    const char* image;
    float dx, dy;
};
// By the stage just reached.
const StageLook kStages[] = {
    {"pshenica0.image", 0, 0},  {"pshenica1.image", 0, -4},  {"pshenica2.image", 0, -3},
    {"pshenica3.image", 0, -21}, {"pshenica4.image", 0, -16}, {"pshenica6.image", -19, -7},
};

}  // namespace

TPshenica::TPshenica(TSprite* parent, GameServices& services, float x, float y, int z, int plotId)
    : TAnimatedSprite(parent), svc_(services) {
    SetImageName("pshenica0.image");
    Width = 57;
    Height = 59;
    X = x;
    Y = y;
    SetZ(z);
    Kind = plotId;
    Group = "pole";
    // Growth counts from the creation tick, so a new crop reaches stage 1 after kTicksPerStage
    // ticks.
    StageStart = services.State.GameTicks;
    PublishHitRect();
}

void TPshenica::DoMove(double moveCount) {
    TAnimatedSprite::DoMove(moveCount);
    PublishHitRect();
    // Stage never passes 5, so indexing kStages, which has six entries, stays in range.
    if (Ripe || Stage >= 5) return;
    const GameState& s = svc_.State;
    // Example: StageStart 1000 means the next stage comes at tick 1300. The counter then restarts
    // from the tick the move saw, not from the deadline, so a late move pushes every later stage
    // back by the same delay.
    if (s.GameTicks < SatAdd(StageStart, kTicksPerStage)) return;
    ++Stage;
    StageStart = s.GameTicks;
    // Offsets are relative to the previous stage's place: after stage 3 the picture has moved up
    // 4, then 3, then 21.
    const StageLook& look = kStages[Stage];
    X += look.dx;
    Y += look.dy;
    if (Stage == 5) {
        // Only the final stage switches from a still image to an animation.
        SetAnim(look.image, 0, 20, 0.2f, true, false, true, Forward);
        Ripe = true;
    } else {
        SetImageName(look.image);
    }
}

void TPshenica::RestoreStage(std::uint8_t stage, bool ripe, std::int64_t stageStart) {
    // A saved stage above 5 is clamped so the loop and the table lookup stay in range.
    if (stage > 5) stage = 5;
    // Each stage moved the picture by its own offset; a restored crop takes
    // the sum of them.
    for (int i = 1; i <= stage; ++i) {
        // Example: a restored stage 3 moves Y by -4, -3 and -21, for -28 in all, the same place
        // DoMove would have reached.
        X += kStages[i].dx;
        Y += kStages[i].dy;
    }
    Stage = stage;
    Ripe = ripe;
    // The saved start is kept, so a restored crop only needs the rest of its stage time.
    StageStart = stageStart;
    if (stage == 5)
        SetAnim(kStages[5].image, 0, 20, 0.2f, true, false, true, Forward);
    else
        SetImageName(kStages[stage].image);
}

void TPshenica::Fields(FieldVisitor& out) {
    TAnimatedSprite::Fields(out);
    out.Field("Stage", Stage);
    out.Field("Ripe", Ripe);
    out.Field("StageStart", StageStart);
}

}  // namespace zelgara
