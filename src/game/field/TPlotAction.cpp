#include "game/field/TPlotAction.h"

#include "game/Game.h"

#include <string>

namespace zelgara {

TTimedPlotAction::TTimedPlotAction(TSprite* parent, Game& game, const char* soundStem)
    : TAnimatedSprite(parent), game_(game), soundStem_(soundStem) {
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
    const std::string sound = soundStem_ + std::to_string(ToolLevel()) + ".mp3";
    game_.Host().PlaySound(sound, false);
    game_.Host().SetSoundVolume(sound, s.SoundVolume);
    if (IntervalElapsed(StartTick, DurationSeconds(), s.GameTicks)) {
        for (int level = 1; level <= 3; ++level) game_.Host().StopSound(soundStem_ + std::to_string(level) + ".mp3");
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
