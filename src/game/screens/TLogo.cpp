/*
 * The emblem's animation stays still after its run; every 600 game ticks it is rewound to frame 0
 * and started again, after the base step has moved it.
 */
#include "game/screens/TLogo.h"

#include "game/GameServices.h"

namespace zelgara {

TLogo::TLogo(TSprite* parent, GameServices& services) : TAnimatedSprite(parent), svc_(services) {
    SetAnim("logo.image", 0, 23, 0.3f, false, Forward);
    X = 444;
    Y = 616;
    Width = 136;
    Height = 132;
    Group = "neutral";
    DoAnimate = false;
}

void TLogo::DoMove(double moveCount) {
    TAnimatedSprite::DoMove(moveCount);
    // Tick 0 counts too, so a new game plays it at once.
    if (svc_.State.GameTicks % 600 == 0) {
        AnimStart = 0;
        AnimPos = 0;
        DoAnimate = true;
    }
}

}  // namespace zelgara
