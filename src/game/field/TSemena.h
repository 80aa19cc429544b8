#pragma once

#include "game/field/TPlotAction.h"

#include <string>

namespace zelgara {

// A seed bag tipping over a plot.
class TSemena : public TBagPlotAction {
public:
    TSemena(TSprite* parent, const std::string& image, float x, float y, int z);
    const char* ClassName() const override { return "TSemena"; }
};

}  // namespace zelgara
