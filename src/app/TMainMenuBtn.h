#pragma once

#include "scene/TSpriteEx.h"

namespace zelgara {

class TfrmMain;

// The five main-menu buttons: continue, play, settings, authors, exit.
class TMainMenuBtn : public TSpriteEx {
public:
    enum Kinds { Continue = 1, Play, Settings, Authors, Exit };

    TMainMenuBtn(TSprite* parent, TfrmMain& main, int kind);

    void DoMove(double moveCount) override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void OnLMouseDown() override;
    const char* ClassName() const override { return "TMainMenuBtn"; }

private:
    TfrmMain& main_;
};

}  // namespace zelgara
