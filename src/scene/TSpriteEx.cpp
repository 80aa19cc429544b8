#include "scene/TSpriteEx.h"

#include <cmath>
#include <string>

namespace zelgara {

void TSpriteEx::PublishHitRect() {
    if (Visible && !Locked)
        HitRect = {int(std::lrint(X)), int(std::lrint(Y)), int(std::lrint(X + float(Width))),
                   int(std::lrint(Y + float(Height)))};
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
