/*
 * Tests the reward system: each condition checked by the rewards tick grants its reward once,
 * opens a window with a fanfare that hides the game frame, and the window's OK closes it. The
 * gallery lists earned rewards as icons that reopen their windows without granting again. The
 * fixture starts a new game on screen 7 and ticks once. OpenWindows skips dead windows, because a
 * dead sprite stays listed until a later tick removes it.
 */
#include "TestHost.h"
#include "game/rewards/TRewardWindow.h"
#include "game/screens/TGameBtn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace zelgara;
using zelgara::testing::GameFixture;

namespace {

struct RewardsTest : ::testing::Test, GameFixture {
    RewardsTest() {
        game.NewGame();
        state.InGame = true;
        state.GameScreen = 7;
        Tick();
    }
    std::vector<TRewardWindow*> OpenWindows() {
        std::vector<TRewardWindow*> out;
        for (TRewardWindow* w : All<TRewardWindow>())
            if (!w->Dead()) out.push_back(w);
        return out;
    }
    void ClickOk() {
        TRewardWindow* w = OpenWindows().front();
        // The point 230,530 from the front window's corner is where the click lands on its OK. A
        // move, a press and a release are sent there, as a real click would send them.
        const int x = int(w->X) + 230, y = int(w->Y) + 530;
        Mouse(InputType::MouseMove, x, y);
        Mouse(InputType::LeftDown, x, y);
        Mouse(InputType::LeftUp, x, y);
    }
};

// Each case builds its own fixture, so rewards granted by earlier cases do not carry over.
// Rewards.Tick is called directly, without the rest of the world's step.
TEST_F(RewardsTest, EachConditionGrantsItsRewardOnce) {
    struct Case {
        int reward;
        std::function<void(GameState&)> meet;
    };
    // Each entry pairs a reward number with a change to the state that should meet its condition.
    // For example, money of 10000 must set RewardGot[2].
    const Case cases[] = {
        {3, [](GameState& s) { s.Money = 1000; }},          {2, [](GameState& s) { s.Money = 10000; }},
        {4, [](GameState& s) { s.QuestsDone = 1; }},        {8, [](GameState& s) { s.QuestsDone = 300; }},
        {9, [](GameState& s) { s.WheatHarvested = 1000; }}, {12, [](GameState& s) { s.BakeryMade = 800; }},
        {14, [](GameState& s) { s.UpgradesDone = 16; }},    {17, [](GameState& s) { s.PlaySeconds = 28800; }},
    };
    for (const Case& c : cases) {
        GameFixture f;
        f.game.NewGame();
        f.state.InGame = true;
        c.meet(f.state);
        f.game.Rewards.Tick();
        EXPECT_TRUE(f.state.RewardGot[c.reward]) << c.reward;
        // A condition may meet several rewards at once (money of 10000 also passes 1000), so only
        // a lower bound on the count is checked.
        EXPECT_GE(f.state.RewardsCount, 1) << c.reward;
        const int count = f.state.RewardsCount;
        // A second check with the same state must not grant anything again.
        f.game.Rewards.Tick();
        EXPECT_EQ(f.state.RewardsCount, count) << c.reward << " is granted once";
    }
    // Equality tests: passing 10 contracts at once does not give "10".
    GameFixture f;
    f.game.NewGame();
    f.state.InGame = true;
    f.state.QuestsDone = 11;
    f.game.Rewards.Tick();
    EXPECT_FALSE(f.state.RewardGot[5]);
    // Outside a game nothing is tested.
    f.state.InGame = false;
    // The money is far above every money condition, yet with InGame false reward 1 stays unearned.
    f.state.Money = 60000;
    f.game.Rewards.Tick();
    EXPECT_FALSE(f.state.RewardGot[1]);
}

TEST_F(RewardsTest, ThreeRewardsInOneTickShareOneClick) {
    // Money of 50000 meets rewards 1, 2 and 3 in a single tick. Clearing the played list first
    // makes the fanfare count cover only this tick.
    state.Money = 50000;
    host.played.clear();
    Tick();
    EXPECT_TRUE(state.RewardGot[1] && state.RewardGot[2] && state.RewardGot[3]);
    EXPECT_EQ(state.RewardsCount, 3);
    ASSERT_EQ(OpenWindows().size(), 3u);
    EXPECT_TRUE(state.RewardWindowOpen);
    EXPECT_EQ(std::count(host.played.begin(), host.played.end(), "reward.mp3"), 3);
    // The window is centred, its picture centred in it and above it.
    TRewardWindow* w = OpenWindows()[0];
    EXPECT_FLOAT_EQ(w->X, 280);
    EXPECT_EQ(w->Z(), state.TopZ + 20);
    EXPECT_EQ(w->Picture->Z(), w->Z() + 1);
    EXPECT_EQ(w->Picture->ImageName(), "reward1.image");
    // The particle layer is raised to the window's picture level while a window is open. Closing
    // the windows returns it to 1.
    EXPECT_EQ(state.ParticleLayerZ, w->Z() + 1);
    // The game frame is hidden behind it.
    EXPECT_FALSE(game.Screens.GameButton(TGameBtn::Options)->Visible);
    // The tick lets the new windows publish their hit rectangles before the click. The tick after
    // the click removes the dead windows.
    Tick();
    ClickOk();
    Tick();
    EXPECT_TRUE(OpenWindows().empty());
    EXPECT_FALSE(state.RewardWindowOpen);
    EXPECT_EQ(state.GameScreen, 7);
    EXPECT_EQ(state.ParticleLayerZ, 1);
    // During the tutorial only the menu button returns.
    EXPECT_TRUE(game.Screens.GameButton(TGameBtn::Options)->Visible);
    EXPECT_FALSE(game.Screens.GameButton(TGameBtn::Rewards)->Visible);
}

TEST_F(RewardsTest, TheSeventeenthBringsTheLastInTheSameTick) {
    // With 16 rewards already earned, play time meets reward 17. Earning it brings 18 in the same
    // tick, so the count goes from 16 to 18 and two windows open.
    for (int n = 1; n <= 16; ++n) state.RewardGot[n] = true;
    state.RewardsCount = 16;
    state.PlaySeconds = 28800;
    Tick();
    EXPECT_TRUE(state.RewardGot[17]);
    EXPECT_TRUE(state.RewardGot[18]);
    EXPECT_EQ(state.RewardsCount, 18);
    EXPECT_EQ(OpenWindows().size(), 2u);
}

TEST_F(RewardsTest, TheGalleryShowsEarnedRewardsAndReshowsWithoutGranting) {
    state.TutorialStep = 19;
    state.RewardGot[3] = state.RewardGot[15] = true;
    // RewardsCount is set by hand to match the two flags.
    state.RewardsCount = 2;
    game.Screens.ShowRewardsScreen();
    Tick();
    auto icons = All<TReward>();
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_EQ(icons[0]->ImageName(), "reward3mini.image");
    EXPECT_FLOAT_EQ(icons[1]->X, 33);
    EXPECT_FLOAT_EQ(icons[1]->Y, 478);
    // Clicking an icon shows its window again; the gallery's OK waits, locked.
    const int x = int(icons[0]->X) + 5, y = int(icons[0]->Y) + 5;
    // With no pictures loaded the icon has no size, so it is given a 50 by 50 area and publishes
    // it before the click.
    icons[0]->Width = icons[0]->Height = 50;
    icons[0]->PublishHitRect();
    Mouse(InputType::LeftDown, x, y);
    ASSERT_EQ(OpenWindows().size(), 1u);
    EXPECT_EQ(OpenWindows()[0]->RewardIndex, 3);
    // Reshowing a window grants nothing, so the count stays at 2.
    EXPECT_EQ(state.RewardsCount, 2);
    EXPECT_TRUE(game.Screens.GameButton(TGameBtn::GalleryOk)->Locked);
    Tick();
    ClickOk();
    Tick();
    // After OK the gallery (screen 6) is still shown and both icons are still alive.
    EXPECT_EQ(state.GameScreen, 6);
    EXPECT_FALSE(game.Screens.GameButton(TGameBtn::GalleryOk)->Locked);
    auto after = All<TReward>();
    EXPECT_EQ(std::count_if(after.begin(), after.end(), [](TReward* r) { return !r->Dead(); }), 2);
}

// Clicks that land in one frame, before the gallery's icons are gone, open
// one window: a second on the same icon, or on another, does nothing.
TEST_F(RewardsTest, ClicksInOneFrameOnTheGalleryOpenOneWindow) {
    state.TutorialStep = 19;
    state.RewardGot[3] = state.RewardGot[15] = true;
    state.RewardsCount = 2;
    game.Screens.ShowRewardsScreen();
    Tick();
    auto icons = All<TReward>();
    ASSERT_EQ(icons.size(), 2u);
    // Both icons get a 50 by 50 area, since without pictures they have no size to be hit.
    for (TReward* icon : icons) {
        icon->Width = icon->Height = 50;
        icon->PublishHitRect();
    }
    auto click = [&](TReward* icon) {
        const int x = int(icon->X) + 5, y = int(icon->Y) + 5;
        Mouse(InputType::LeftDown, x, y);
        Mouse(InputType::LeftUp, x, y);
    };
    // Three clicks with no tick between them. Only the first opens a window, and it plays the one
    // fanfare.
    click(icons[0]);
    click(icons[0]);
    click(icons[1]);
    ASSERT_EQ(OpenWindows().size(), 1u);
    EXPECT_EQ(OpenWindows()[0]->RewardIndex, 3);
    EXPECT_EQ(std::count(host.played.begin(), host.played.end(), std::string("reward.mp3")), 1) << "one fanfare";
    Tick();
    ClickOk();
    Tick();
    EXPECT_TRUE(OpenWindows().empty());
    EXPECT_EQ(state.GameScreen, 6);
    EXPECT_FALSE(state.RewardWindowOpen);
}

}  // namespace
