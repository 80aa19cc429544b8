/*
 * A shelf area with no picture of its own. A click first gives the held bag a new home at the
 * cursor, then drops the tool, so the bag is put down on this shelf.
 */
#include "game/field/TActRect.h"

#include "game/field/FieldController.h"
#include "game/field/TBag.h"
#include "scene/TSpriteEngine.h"

namespace zelgara {

TActRect::TActRect(TSprite* parent, FieldController& field, float x, float y, int width, int height)
    : TSpriteEx(parent), field_(field) {
    SetImageName("nill");
    X = x;
    Y = y;
    Width = width;
    Height = height;
    SetZ(0);
}

void TActRect::OnLMouseDown() {
    if (TBag* bag = field_.FirstBagInHand()) {
        bag->HomeX = float(Engine().CursorX());
        bag->HomeY = float(Engine().CursorY());
    }
    field_.DropTool();
}

}  // namespace zelgara
