#pragma once

#include "game/field/LevelledObject.h"

namespace zelgara {

class Game;

// The warehouse: the scythe unloads here, its level sets the capacity, and
// the particle effects are drawn from its draw hook at its depth.
class TSklad : public LevelledObject {
public:
    TSklad(TSprite* parent, Game& game);

    void DoMove(double moveCount) override;
    void DoDraw() override;
    void OnLMouseDown() override;
    const char* ClassName() const override { return "TSklad"; }
};

// The warehouse's fill bar: a frame and a strip scaled to the fill.
class TProgressBar : public TSpriteEx {
public:
    TProgressBar(TSprite* parent, Game& game);

    double Fill = 0;
    TSprite* Frame = nullptr;  // children: freed with the bar
    TSprite* Strip = nullptr;

    void DoMove(double moveCount) override;
    const char* ClassName() const override { return "TProgressBar"; }
    void DumpFields(FieldSink& out) const override;

private:
    Game& game_;
};

}  // namespace zelgara
