#pragma once

#include "scene/TSpriteEx.h"

namespace zelgara {

struct GameServices;
class FieldController;

// An upgrade button: raises its target (warehouse, hoe, scythe, field, and
// later the buildings) one level for its price, and goes away at level 3.
class TUpgrade : public TSpriteEx {
public:
    enum Kinds { Warehouse = 1, Hoe, Scythe, Field };

    TUpgrade(TSprite* parent, GameServices& services, FieldController& field, int kind, float x, float y);

    void DoMove(double moveCount) override;
    void DoDraw() override;
    void OnLMouseDown() override;
    const char* ClassName() const override { return "TUpgrade"; }

    // The target's level (1-3) and the price of its next level.
    int TargetLevel() const;
    int Price() const;

private:
    void PlayUpgradeSound();
    GameServices& svc_;
    FieldController& field_;
};

}  // namespace zelgara
