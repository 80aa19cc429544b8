#include "game/field/TPlotAction.h"

#include "game/Game.h"

#include <string>

namespace zelgara {

TTimedPlotAction::TTimedPlotAction(TSprite* parent, Game& game, const char* const (&sounds)[3])
    : TAnimatedSprite(parent), game_(game), sounds_(sounds) {
    Width = Height = 62;
    Group = "pole";
    StartTick = game.State.GameTicks;
}

void TTimedPlotAction::DoMove(double moveCount) {
    // A finished action waits to be freed; it must not start its sound again.
    if (Dead()) return;
    TAnimatedSprite::DoMove(moveCount);
    PublishHitRect();
    GameState& s = game_.State;
    const int level = ToolLevel();
    const std::string sound = sounds_[level >= 1 && level <= 3 ? level - 1 : 0];
    game_.Host().PlaySound(sound, false);
    game_.Host().SetSoundVolume(sound, s.SoundVolume);
    if (IntervalElapsed(StartTick, DurationSeconds(), s.GameTicks)) {
        for (const char* each : sounds_) game_.Host().StopSound(each);
        Done = true;
    }
}

void TTimedPlotAction::DumpFields(FieldSink& out) const {
    TAnimatedSprite::DumpFields(out);
    out.Field("StartTick", StartTick);
    out.Field("Done", Done);
}

void TBagPlotAction::DoMove(double moveCount) {
    if (Dead()) return;
    TAnimatedSprite::DoMove(moveCount);
    if (PatternIndex >= AnimStart + AnimCount - 1) Done = true;
}

}  // namespace zelgara
