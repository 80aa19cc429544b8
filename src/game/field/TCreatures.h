#pragma once

#include "scene/TAnimatedSprite.h"

namespace zelgara {

struct GameServices;

// The farm's ambient creatures: they come and go on their own and take no
// clicks.
class TCreature : public TAnimatedSprite {
protected:
    TCreature(TSprite* parent, GameServices& services, const char* image, int frames, int width, int height, int z);
    GameServices& svc_;
};

// A gopher that pops out of a hole beside the field and ducks back.
class TSuslik : public TCreature {
public:
    TSuslik(TSprite* parent, GameServices& services, float x, float y);
    void DoMove(double moveCount) override;
    const char* ClassName() const override { return "TSuslik"; }
};

// A butterfly that wanders over the farm from point to point and leaves
// after ten of them.
class TButterfly : public TCreature {
public:
    TButterfly(TSprite* parent, GameServices& services);
    int Waypoints = 0;
    double TargetX = 0;
    double TargetY = 0;
    void DoMove(double moveCount) override;
    const char* ClassName() const override { return "TButterfly"; }
    void Fields(FieldVisitor& out) override;
};

// A bee that flies up across the farm.
class TBee : public TCreature {
public:
    TBee(TSprite* parent, GameServices& services);
    double TargetX = 0;
    double TargetY = 0;
    void DoMove(double moveCount) override;
    const char* ClassName() const override { return "TBee"; }
    void Fields(FieldVisitor& out) override;
};

// A mouse that runs across the farm along one of two lanes.
class TMouse : public TCreature {
public:
    TMouse(TSprite* parent, GameServices& services);
    std::uint8_t Lane = 0;
    double TargetX = 0;
    double TargetY = 0;
    void DoMove(double moveCount) override;
    const char* ClassName() const override { return "TMouse"; }
    void Fields(FieldVisitor& out) override;
};

// The "+N" token of a market sale: rises to the money counter and fades.
class TCoin : public TSpriteEx {
public:
    TCoin(TSprite* parent, GameServices& services, int amount);
    int Fade = 255;
    int Amount = 0;
    void DoMove(double moveCount) override;
    void DoDraw() override;
    const char* ClassName() const override { return "TCoin"; }
    void Fields(FieldVisitor& out) override;

private:
    GameServices& svc_;
};

}  // namespace zelgara
