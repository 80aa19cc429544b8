#pragma once

#include "scene/SpriteRef.h"
#include "scene/TSpriteEx.h"

#include <cstdint>

namespace zelgara {

struct GameServices;
class RewardController;

// The window that announces a reward: its picture, title and description,
// the "reward" effect, and an OK area that closes it.
class TRewardWindow : public TSpriteEx {
public:
    TRewardWindow(TSprite* parent, GameServices& services, RewardController& rewards);

    int RewardIndex = 0;
    SpriteRef<TSpriteEx> Picture;
    std::uint64_t Effect = 0;  // the running effect's id, 0 for none

    void DoMove(double moveCount) override;
    void DoDraw() override;
    void OnLMouseDown() override;
    const char* ClassName() const override { return "TRewardWindow"; }
    void Fields(FieldVisitor& out) override;

private:
    GameServices& svc_;
    RewardController& rewards_;
};

// A reward's icon in the gallery; a click shows its window again.
class TReward : public TSpriteEx {
public:
    TReward(TSprite* parent, RewardController& rewards, int n);
    int RewardIndex = 0;
    void OnLMouseDown() override;
    const char* ClassName() const override { return "TReward"; }
    void Fields(FieldVisitor& out) override;

private:
    RewardController& rewards_;
};

}  // namespace zelgara
