#include "game/field/TActRect.h"

#include "game/Game.h"
#include "game/field/TBag.h"
#include "scene/TSpriteEngine.h"

namespace zelgara {

TActRect::TActRect(TSprite* parent, Game& game, float x, float y, int width, int height)
    : TSpriteEx(parent), game_(game) {
    SetImageName("nill");
    X = x;
    Y = y;
    Width = width;
    Height = height;
    SetZ(0);
}

void TActRect::OnLMouseDown() {
    if (TBag* bag = game_.FirstBagInHand()) {
        bag->HomeX = float(Engine().CursorX());
        bag->HomeY = float(Engine().CursorY());
    }
    game_.DropTool();
}

}  // namespace zelgara
