/*
 * Sets up the fertiliser bag as a 62-pixel square animation at the plot's position and depth, in
 * the "pole" group.
 */
#include "game/field/TUdob.h"

namespace zelgara {

TUdob::TUdob(TSprite* parent, const std::string& image, float x, float y, int z) : TBagPlotAction(parent) {
    SetAnim(image, 0, 30, 0.3f, false, false, true, Forward);
    X = x;
    Y = y;
    Width = Height = 62;
    SetZ(z);
    Group = "pole";
}

}  // namespace zelgara
