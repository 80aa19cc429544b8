#include "game/field/TPlotAction.h"

#include "game/GameServices.h"

#include <string>

namespace zelgara {

TTimedPlotAction::TTimedPlotAction(TSprite* parent, GameServices& services, FieldController& field,
                                   const char* const (&sounds)[3])
    : TAnimatedSprite(parent), svc_(services), field_(field), sounds_(sounds) {
    Width = Height = 62;
    Group = "pole";
    StartTick = services.State.GameTicks;
}

void TTimedPlotAction::DoMove(double moveCount) {
    // A finished action waits to be freed; it must not start its sound again.
    if (Dead()) return;
    TAnimatedSprite::DoMove(moveCount);
    PublishHitRect();
    GameState& s = svc_.State;
    const int level = ToolLevel();
    const char* sound = sounds_[level >= 1 && level <= 3 ? level - 1 : 0];
    // The sound runs for the whole action: started when the action starts
    // (or the tool's level changes), again only if it ended before the
    // action did; its volume follows the player's setting.
    if (sound != sound_ || !svc_.Host.SoundPlaying(sound)) {
        const std::string key = sound;
        svc_.Host.PlaySound(key, false);
        if (sound != sound_) volume_ = -1;
        sound_ = sound;
    }
    if (s.SoundVolume != volume_) {
        svc_.Host.SetSoundVolume(sound, s.SoundVolume);
        volume_ = s.SoundVolume;
    }
    if (IntervalElapsed(StartTick, DurationSeconds(), s.GameTicks)) {
        for (const char* each : sounds_) svc_.Host.StopSound(each);
        Done = true;
    }
}

void TTimedPlotAction::Fields(FieldVisitor& out) {
    TAnimatedSprite::Fields(out);
    out.Field("StartTick", StartTick);
    out.Field("Done", Done);
}

void TBagPlotAction::DoMove(double moveCount) {
    if (Dead()) return;
    TAnimatedSprite::DoMove(moveCount);
    if (PatternIndex >= AnimStart + AnimCount - 1) Done = true;
}

}  // namespace zelgara
