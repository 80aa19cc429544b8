#pragma once

#include "scene/TSpriteEx.h"

namespace zelgara {

class Game;

// The hoe standing on the field; a click takes it into the hand.
class TObrab : public TSpriteEx {
public:
    TObrab(TSprite* parent, Game& game);

    std::uint8_t Level = 1;
    bool ShowInfo = false;

    void DoMove(double moveCount) override;
    void DoDraw() override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void OnLMouseDown() override;
    const char* ClassName() const override { return "TObrab"; }
    void DumpFields(FieldSink& out) const override;

private:
    Game& game_;
};

}  // namespace zelgara
