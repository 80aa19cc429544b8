#pragma once

#include "scene/TSpriteEx.h"

namespace zelgara {

class Game;

// The scythe standing on the field; a click takes it into the hand.
class TSbor : public TSpriteEx {
public:
    TSbor(TSprite* parent, Game& game);

    std::uint8_t Level = 1;
    bool ShowInfo = false;

    void DoMove(double moveCount) override;
    void DoDraw() override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void OnLMouseDown() override;
    const char* ClassName() const override { return "TSbor"; }
    void DumpFields(FieldSink& out) const override;

private:
    Game& game_;
};

}  // namespace zelgara
