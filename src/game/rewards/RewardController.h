#pragma once

#include "scene/SpriteRef.h"

namespace zelgara {

struct GameServices;
class ScreenController;
class TRewardWindow;

// The eighteen rewards: their conditions, tested on every tick of a game,
// the window that announces one, and the gallery icons of those earned.
class RewardController {
public:
    static constexpr int kRewardCount = 18;

    RewardController(GameServices& services, ScreenController& screens);

    // The world's step: grants every reward whose condition now holds, in
    // order 1 to 18 (so the last, for all the others, can follow the 17th
    // in the same tick).
    void Tick();
    // Whether reward n's condition holds now.
    bool ConditionMet(int n) const;
    // Grants reward n and shows its window.
    void ShowReward(int n);
    // The window of reward n, granted or re-shown from the gallery.
    void ShowRewardWindow(int n);
    // The icons of the rewards earned so far, on the rewards screen.
    void CreateGalleryIcons();

    SpriteRef<TRewardWindow> RewardWindow;

    GameServices& Services() const { return svc_; }
    ScreenController& Screens() const { return screens_; }

private:
    GameServices& svc_;
    ScreenController& screens_;
};

// Titles and descriptions by reward number (1-18).
const char* RewardTitle(int n);
const char* RewardDescription(int n);

}  // namespace zelgara
