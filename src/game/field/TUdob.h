#pragma once

#include "game/field/TPlotAction.h"

#include <string>

namespace zelgara {

// A fertiliser bag tipping over a plot.
class TUdob : public TBagPlotAction {
public:
    TUdob(TSprite* parent, const std::string& image, float x, float y, int z);
    const char* ClassName() const override { return "TUdob"; }
};

}  // namespace zelgara
