#include "game/field/LevelledObject.h"

#include "game/Game.h"

namespace zelgara {

LevelledObject::LevelledObject(TSprite* parent, Game& game, Color hoverTint)
    : TSpriteEx(parent), game_(game), hoverTint_(hoverTint) {}

void LevelledObject::OnMouseEnter() {
    SetColor(hoverTint_.r, hoverTint_.g, hoverTint_.b, hoverTint_.a);
    ShowInfo = true;
}

void LevelledObject::OnMouseLeave() {
    SetColor(255, 255, 255, 255);
    ShowInfo = false;
}

void LevelledObject::DrawInfo(std::initializer_list<std::string> lines, float x, float lastY) {
    float y = lastY - 10.0f * float(lines.size() - 1);
    for (const std::string& line : lines) {
        game_.DrawText(1, line, x, y, Color::White(), {172, 172, 172, 255});
        y += 10;
    }
}

void LevelledObject::DumpFields(FieldSink& out) const {
    out.Field("Level", Level);
    out.Field("ShowInfo", ShowInfo);
}

}  // namespace zelgara
