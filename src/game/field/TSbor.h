#pragma once

#include "game/field/LevelledObject.h"

namespace zelgara {

// The scythe standing on the field; a click takes it into the hand.
class TSbor : public LevelledObject {
public:
    TSbor(TSprite* parent, GameServices& services, FieldController& field);

    void DoMove(double moveCount) override;
    void DoDraw() override;
    void OnLMouseDown() override;
    const char* ClassName() const override { return "TSbor"; }
    int UpgradePrice() const override;

protected:
    void ApplyLevel() override;
};

}  // namespace zelgara
