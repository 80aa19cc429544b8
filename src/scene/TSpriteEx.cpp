#include "scene/TSpriteEx.h"

#include <cmath>

namespace zelgara {

void TSpriteEx::PublishHitRect() {
    if (Visible && !Locked)
        HitRect = {int(std::lrint(X)), int(std::lrint(Y)), int(std::lrint(X + float(Width))),
                   int(std::lrint(Y + float(Height)))};
    else
        HitRect = {};
}

}  // namespace zelgara
