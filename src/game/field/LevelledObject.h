#pragma once

#include "scene/TSpriteEx.h"

#include <initializer_list>
#include <string>

namespace zelgara {

struct GameServices;
class FieldController;

// What the hoe, the scythe and the warehouse share: a level of 1-3, a tint
// and a few lines of information while the pointer rests on them.
class LevelledObject : public TSpriteEx {
public:
    std::uint8_t Level = 1;
    bool ShowInfo = false;

    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void Fields(FieldVisitor& out) override;

    // The level kept within 1-3.
    int ClampedLevel() const { return Level < 1 ? 1 : Level > 3 ? 3 : Level; }
    // What the next level costs, from the level itself, so a second
    // purchase before the next tick pays the right price (at the top level
    // the last price, as nothing is left to buy).
    virtual int UpgradePrice() const = 0;
    // One level up, with the picture and the values that follow from the
    // level (capacity, times, price) set at once rather than on the next
    // tick. Nothing happens at the top level.
    void RaiseLevel();

protected:
    LevelledObject(TSprite* parent, GameServices& services, FieldController& field, Color hoverTint);
    // Sets the picture and the game values that follow from the level.
    virtual void ApplyLevel() = 0;
    // The information lines, 10 pixels apart, the last one at `lastY`, in
    // the small font from white to grey.
    void DrawInfo(std::initializer_list<std::string> lines, float x, float lastY);
    GameServices& svc_;
    FieldController& field_;

private:
    Color hoverTint_;
};

}  // namespace zelgara
