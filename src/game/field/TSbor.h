#pragma once

#include "game/field/LevelledObject.h"

namespace zelgara {

// The scythe standing on the field; a click takes it into the hand.
class TSbor : public LevelledObject {
public:
    TSbor(TSprite* parent, Game& game);

    void DoMove(double moveCount) override;
    void DoDraw() override;
    void OnLMouseDown() override;
    const char* ClassName() const override { return "TSbor"; }
};

}  // namespace zelgara
