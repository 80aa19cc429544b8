#pragma once

#include "scene/TSpriteEx.h"

#include <string>

namespace zelgara {

struct GameServices;

// A short text that drifts towards a point and fades out in 50 ticks: how
// the game refuses an action or announces an outcome.
class TGameMessage : public TSpriteEx {
public:
    static constexpr const char* kDefaultText = "Недостаточно денег!";
    // Ticks from its start until it has faded out.
    static constexpr int kLifeTicks = 50;

    TGameMessage(TSprite* parent, GameServices& services);

    int TargetX = 0;
    int TargetY = 0;
    std::string Text = kDefaultText;
    Color TextColor{255, 66, 0, 255};
    double Opacity = 1.0;
    std::uint8_t FontIndex = 0;
    // Ticks the message stands still and whole before it drifts and fades:
    // a sentence needs a few seconds to be read.
    int HoldTicks = 0;
    // A ring of this colour around the letters (none while transparent),
    // for a message that must read over a busy picture.
    Color OutlineColor{0, 0, 0, 0};

    void DoMove(double moveCount) override;
    void DoDraw() override;
    const char* ClassName() const override { return "TGameMessage"; }
    void Fields(FieldVisitor& out) override;

private:
    GameServices& svc_;
};

}  // namespace zelgara
