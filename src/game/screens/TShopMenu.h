#pragma once

#include "scene/TSpriteEx.h"

namespace zelgara {

class Game;

// The background of a pop-up shop menu: kind 1 the seed shop, kind 2 the
// construction shop (which closes itself when the pointer leaves it).
class TShopMenu : public TSpriteEx {
public:
    TShopMenu(TSprite* parent, Game& game, int kind);
    void DoMove(double moveCount) override;
    void OnMouseLeave() override;
    const char* ClassName() const override { return "TShopMenu"; }

private:
    Game& game_;
};

}  // namespace zelgara
