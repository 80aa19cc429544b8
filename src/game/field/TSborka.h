#pragma once

#include "game/field/TPlotAction.h"

namespace zelgara {

// The scythe at work on a ripe plot.
class TSborka : public TTimedPlotAction {
public:
    TSborka(TSprite* parent, GameServices& services, FieldController& field, float x, float y, int z, int plotId);
    const char* ClassName() const override { return "TSborka"; }

protected:
    int ToolLevel() const override;
    int DurationSeconds() const override;
};

}  // namespace zelgara
