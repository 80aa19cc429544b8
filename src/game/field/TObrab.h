#pragma once

#include "game/field/LevelledObject.h"

namespace zelgara {

// The hoe standing on the field; a click takes it into the hand.
class TObrab : public LevelledObject {
public:
    TObrab(TSprite* parent, GameServices& services, FieldController& field);

    void DoMove(double moveCount) override;
    void DoDraw() override;
    void OnLMouseDown() override;
    const char* ClassName() const override { return "TObrab"; }
    int UpgradePrice() const override;

protected:
    void ApplyLevel() override;
};

}  // namespace zelgara
