#pragma once

#include "scene/TAnimatedSprite.h"

namespace zelgara {

class Game;

// The farm's ambient creatures: they come and go on their own and take no
// clicks.
class TCreature : public TAnimatedSprite {
protected:
    TCreature(TSprite* parent, Game& game, const char* image, int frames, int width, int height, int z);
    Game& game_;
};

// A gopher that pops out of a hole beside the field and ducks back.
class TSuslik : public TCreature {
public:
    TSuslik(TSprite* parent, Game& game, float x, float y);
    void DoMove(double moveCount) override;
    const char* ClassName() const override { return "TSuslik"; }
};

// A butterfly that wanders over the farm from point to point and leaves
// after ten of them.
class TButterfly : public TCreature {
public:
    TButterfly(TSprite* parent, Game& game);
    int Waypoints = 0;
    double TargetX = 0;
    double TargetY = 0;
    void DoMove(double moveCount) override;
    const char* ClassName() const override { return "TButterfly"; }
    void DumpFields(FieldSink& out) const override;
};

// A bee that flies up across the farm.
class TBee : public TCreature {
public:
    TBee(TSprite* parent, Game& game);
    double TargetX = 0;
    double TargetY = 0;
    void DoMove(double moveCount) override;
    const char* ClassName() const override { return "TBee"; }
    void DumpFields(FieldSink& out) const override;
};

// A mouse that runs across the farm along one of two lanes.
class TMouse : public TCreature {
public:
    TMouse(TSprite* parent, Game& game);
    std::uint8_t Lane = 0;
    double TargetX = 0;
    double TargetY = 0;
    void DoMove(double moveCount) override;
    const char* ClassName() const override { return "TMouse"; }
    void DumpFields(FieldSink& out) const override;
};

// The "+N" token of a market sale: rises to the money counter and fades.
class TCoin : public TSpriteEx {
public:
    TCoin(TSprite* parent, Game& game, int amount);
    int Fade = 255;
    int Amount = 0;
    void DoMove(double moveCount) override;
    void DoDraw() override;
    const char* ClassName() const override { return "TCoin"; }
    void DumpFields(FieldSink& out) const override;

private:
    Game& game_;
};

}  // namespace zelgara
