#pragma once

#include "scene/TSpriteEx.h"

namespace zelgara {

struct GameServices;
class FieldController;
class ProductionController;
class LevelledObject;
class TBuilding;

// An upgrade button: raises its target (warehouse, hoe, scythe, field or a
// processing building) one level for its price, and goes away at level 3.
class TUpgrade : public TSpriteEx {
public:
    enum Kinds { Warehouse = 1, Hoe, Scythe, Field, Elevator, Melnica, Pekarnya, Makaron };

    // The field's buttons (kinds 1-4).
    TUpgrade(TSprite* parent, GameServices& services, FieldController& field, int kind, float x, float y);
    // A building's button (kinds 5-8), on the buildings screen.
    TUpgrade(TSprite* parent, GameServices& services, FieldController& field, ProductionController& production,
             int kind, float x, float y);

    void DoMove(double moveCount) override;
    void DoDraw() override;
    void OnLMouseDown() override;
    const char* ClassName() const override { return "TUpgrade"; }
    void Fields(FieldVisitor& out) override;

    // The target's level (1-3; 0 for a building not bought) and the price of
    // its next level.
    int TargetLevel() const;
    int Price() const;
    // The building a button of kinds 5-8 raises, or nullptr.
    TBuilding* TargetBuilding() const;
    // The warehouse, hoe or scythe a button of kinds 1-3 raises, or nullptr.
    LevelledObject* TargetTool() const;

private:
    void PlayUpgradeSound();
    void DrawBuildingHints(int level);
    // The depth it had before the pointer came, while it is raised.
    static constexpr int kNotRaised = -(1 << 30);
    int restZ_ = kNotRaised;
    GameServices& svc_;
    FieldController& field_;
    ProductionController* production_ = nullptr;
};

}  // namespace zelgara
