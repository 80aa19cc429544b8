#pragma once

#include <cstdint>

#include "game/field/LevelledObject.h"

namespace zelgara {

struct GameServices;
class FieldController;

// The warehouse: the scythe unloads here, its level sets the capacity, and
// the particle effects are drawn from its draw hook at its depth.
class TSklad : public LevelledObject {
public:
    TSklad(TSprite* parent, GameServices& services, FieldController& field);

    void DoMove(double moveCount) override;
    void DoDraw() override;
    void OnLMouseDown() override;
    const char* ClassName() const override { return "TSklad"; }
    int UpgradePrice() const override;
    // Whether the level and capacity show now: under the pointer, except
    // while "Склад заполнен!" rises over the same place.
    bool InfoShown() const;

protected:
    void ApplyLevel() override;

private:
    std::int64_t fullSaidAt_ = -1000;  // GameTicks when the warehouse last said it was full
};

// The warehouse's fill bar: a frame and a strip scaled to the fill.
class TProgressBar : public TSpriteEx {
public:
    TProgressBar(TSprite* parent, GameServices& services);
    // The strip's least scale while the warehouse holds anything.
    static constexpr float kLeastShown = 5.0f;

    double Fill = 0;
    TSprite* Frame = nullptr;  // children: freed with the bar
    TSprite* Strip = nullptr;

    void DoMove(double moveCount) override;
    const char* ClassName() const override { return "TProgressBar"; }
    void Fields(FieldVisitor& out) override;

private:
    GameServices& svc_;
};

}  // namespace zelgara
