#pragma once

#include "scene/TAnimatedSprite.h"

#include <string>

namespace zelgara {

struct GameServices;
class FieldController;

// A timed action over a plot (tilling or reaping): the tool at work for a
// number of seconds read on every tick, with its looping sound.
class TTimedPlotAction : public TAnimatedSprite {
public:
    std::int64_t StartTick = 0;
    bool Done = false;

    void DoMove(double moveCount) override;
    void Fields(FieldVisitor& out) override;

protected:
    // The action's sound for each tool level 1-3; the level picks one.
    TTimedPlotAction(TSprite* parent, GameServices& services, FieldController& field, const char* const (&sounds)[3]);
    virtual int ToolLevel() const = 0;
    virtual int DurationSeconds() const = 0;
    GameServices& svc_;
    FieldController& field_;

private:
    const char* const (&sounds_)[3];
    // The sound this action started and the volume it last gave it: a
    // sound that is still going is neither started nor set again.
    const char* sound_ = nullptr;
    int volume_ = -1;
};

// A bag tipping over a plot (sowing or fertilising): done once the
// animation shows its last frame.
class TBagPlotAction : public TAnimatedSprite {
public:
    bool Done = false;
    void DoMove(double moveCount) override;
    void Fields(FieldVisitor& out) override {
        TAnimatedSprite::Fields(out);
        out.Field("Done", Done);
    }

protected:
    explicit TBagPlotAction(TSprite* parent) : TAnimatedSprite(parent) {}
};

}  // namespace zelgara
