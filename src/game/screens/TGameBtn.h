#pragma once

#include "scene/TSpriteEx.h"

namespace zelgara {

struct GameServices;
class ScreenController;

// The game buttons of the top and bottom bars (options, seed shop, screens,
// construction shop, notepad, rewards gallery and its OK button).
class TGameBtn : public TSpriteEx {
public:
    enum Kinds { Options = 1, SeedShop, Buildings, Field, Market, BuildShop, Notepad, Rewards, GalleryOk };

    TGameBtn(TSprite* parent, GameServices& services, ScreenController& screens, int kind);

    bool Blinking = false;
    bool BlinkPhase = false;
    bool ShowCaption = false;

    void DoMove(double moveCount) override;
    void DoDraw() override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void OnLMouseDown() override;

    const char* ClassName() const override { return "TGameBtn"; }
    void Fields(FieldVisitor& out) override;

private:
    void SetOn(bool on);
    GameServices& svc_;
    ScreenController& screens_;
};

}  // namespace zelgara
