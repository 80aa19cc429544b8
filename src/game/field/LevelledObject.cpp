/*
 * Shared behaviour of the levelled field objects: a raise clamps the level, adds one and hands it
 * to the subclass's ApplyLevel at once. Hovering swaps in the tint and turns on the info flag, and
 * DrawInfo stacks the info lines upward from a fixed last line.
 */
#include "game/field/LevelledObject.h"

#include "game/GameServices.h"

namespace zelgara {

LevelledObject::LevelledObject(TSprite* parent, GameServices& services, FieldController& field, Color hoverTint)
    : TSpriteEx(parent), svc_(services), field_(field), hoverTint_(hoverTint) {}

void LevelledObject::RaiseLevel() {
    // ClampedLevel makes an out-of-range level such as 0 rise to 2, not 1.
    if (Level >= 3) return;
    Level = std::uint8_t(ClampedLevel() + 1);
    ApplyLevel();
}

void LevelledObject::OnMouseEnter() {
    SetColor(hoverTint_.r, hoverTint_.g, hoverTint_.b, hoverTint_.a);
    ShowInfo = true;
}

void LevelledObject::OnMouseLeave() {
    // White at full alpha undoes the hover tint.
    SetColor(255, 255, 255, 255);
    ShowInfo = false;
}

void LevelledObject::DrawInfo(std::initializer_list<std::string> lines, float x, float lastY) {
    // The last line stays where it always was; the others above it.
    constexpr float kStep = 12;
    // The first line is lifted by one step per extra line: three lines with lastY 100 start at 100
    // - 12 * 2 = 76.
    svc_.DrawHint(std::vector<std::string>(lines), x, lastY - kStep * float(lines.size() - 1), 1, kStep);
}

void LevelledObject::Fields(FieldVisitor& out) {
    TSpriteEx::Fields(out);
    out.Field("Level", Level);
    out.Field("ShowInfo", ShowInfo);
}

}  // namespace zelgara
