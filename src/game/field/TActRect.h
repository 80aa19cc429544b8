#pragma once

#include "scene/TSpriteEx.h"

namespace zelgara {

class FieldController;

// A shelf beside the field: a click puts the bag in hand down there.
class TActRect : public TSpriteEx {
public:
    TActRect(TSprite* parent, FieldController& field, float x, float y, int width, int height);
    void DoMove(double) override { PublishHitRect(); }
    void OnLMouseDown() override;
    const char* ClassName() const override { return "TActRect"; }

private:
    FieldController& field_;
};

}  // namespace zelgara
