#pragma once

#include "scene/TSpriteEx.h"

namespace zelgara {

class TfrmMain;

// The greeting above the main menu, with "СМЕНИТЬ ИМЯ" to choose another
// player.
class TChangePlayer : public TSpriteEx {
public:
    TChangePlayer(TSprite* parent, TfrmMain& main);

    bool Hover = false;

    void DoMove(double moveCount) override;
    void DoDraw() override;
    void OnMouseEnter() override { Hover = true; }
    void OnMouseLeave() override { Hover = false; }
    void OnLMouseDown() override;
    const char* ClassName() const override { return "TChangePlayer"; }
    void Fields(FieldVisitor& out) override {
        TSpriteEx::Fields(out);
        out.Field("Hover", Hover);
    }

private:
    TfrmMain& main_;
};

}  // namespace zelgara
