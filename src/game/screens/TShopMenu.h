#pragma once

#include "scene/TSpriteEx.h"

namespace zelgara {

struct GameServices;
class ScreenController;

// The background of a pop-up shop menu: kind 1 the seed shop, kind 2 the
// construction shop (which closes itself when the pointer leaves it).
class TShopMenu : public TSpriteEx {
public:
    enum Kinds { SeedShop = 1, BuildShop = 2 };

    TShopMenu(TSprite* parent, GameServices& services, ScreenController& screens, int kind);
    void DoMove(double moveCount) override;
    void OnMouseLeave() override;
    const char* ClassName() const override { return "TShopMenu"; }

private:
    GameServices& svc_;
    ScreenController& screens_;
};

}  // namespace zelgara
