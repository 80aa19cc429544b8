#pragma once

#include "game/field/TPlotAction.h"

namespace zelgara {

// The hoe at work on a plot.
class TObrabotka : public TTimedPlotAction {
public:
    TObrabotka(TSprite* parent, GameServices& services, FieldController& field, float x, float y, int z, int plotId);
    const char* ClassName() const override { return "TObrabotka"; }

protected:
    int ToolLevel() const override;
    int DurationSeconds() const override;
};

}  // namespace zelgara
