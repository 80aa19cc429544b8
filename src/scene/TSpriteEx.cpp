/*
 * Turns a sprite's position and size into the rectangle the mouse is tested against, and reports
 * that rectangle and the mouse flags as fields.
 */
#include "scene/TSpriteEx.h"
#include "platform/Rounding.h"

#include <cmath>
#include <string>

namespace zelgara {

void TSpriteEx::PublishHitRect() {
    // Each edge is rounded on its own, so X = 10.4 and Width 20 give left 10 and right 30. A
    // hidden or locked object gets an empty rectangle.
    if (Visible && !Locked)
        HitRect = {RoundToInt(X), RoundToInt(Y), RoundToInt(X + float(Width)),
                   RoundToInt(Y + float(Height))};
    else
        HitRect = {};
}

void TSpriteEx::Fields(FieldVisitor& out) {
    TSprite::Fields(out);
    out.Constant("HitRect", std::to_string(HitRect.left) + "," + std::to_string(HitRect.top) + "," +
                                std::to_string(HitRect.right) + "," + std::to_string(HitRect.bottom));
    out.Field("Hovered", Hovered);
    out.Field("Pressed", Pressed);
    out.Field("Locked", Locked);
}

}  // namespace zelgara
