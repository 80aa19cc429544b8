#pragma once

#include "scene/TSpriteEx.h"

namespace zelgara {

struct GameServices;
class ProductionController;

// A building's card in the construction shop: its picture and price, grey
// while the money does not reach; a click buys the building (Kind 1-4).
class TBtnBuild : public TSpriteEx {
public:
    TBtnBuild(TSprite* parent, GameServices& services, ProductionController& production, int kind);

    int Price() const;

    void DoMove(double moveCount) override;
    void DoDraw() override;
    void OnLMouseDown() override;
    const char* ClassName() const override { return "TBtnBuild"; }
    void Fields(FieldVisitor& out) override;

private:
    GameServices& svc_;
    ProductionController& production_;
};

}  // namespace zelgara
