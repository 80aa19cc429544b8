#pragma once

#include "scene/TAnimatedSprite.h"

namespace zelgara {

struct GameServices;

// The farm's emblem on the bottom bar: plays its 23 frames once every ten
// seconds and otherwise rests on the last one.
class TLogo : public TAnimatedSprite {
public:
    TLogo(TSprite* parent, GameServices& services);
    void DoMove(double moveCount) override;
    const char* ClassName() const override { return "TLogo"; }

private:
    GameServices& svc_;
};

}  // namespace zelgara
