#include "TestHost.h"
#include "game/contracts/ContractController.h"
#include "game/contracts/TQDogovor.h"
#include "game/contracts/TQForm.h"
#include "game/field/TBag.h"
#include "game/field/TPole.h"
#include "game/field/TPshenica.h"
#include "game/rewards/TRewardWindow.h"
#include "game/screens/TGameBtn.h"
#include "game/state/GameIds.h"
#include "game/tutorial/Ttutorial.h"
#include "game/tutorial/TutorialController.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace zelgara;
using zelgara::testing::GameFixture;

namespace {

// The four game buttons the tutorial hides and shows, as letters: Field,
// Buildings, Market, Rewards ("" when all four are hidden).
std::string VisibleButtons(ScreenController& screens) {
    std::string out;
    const std::pair<int, char> buttons[] = {
        {TGameBtn::Field, 'F'}, {TGameBtn::Buildings, 'B'}, {TGameBtn::Market, 'M'}, {TGameBtn::Rewards, 'R'}};
    for (auto [kind, letter] : buttons)
        if (TGameBtn* b = screens.GameButton(kind); b && b->Visible) out += letter;
    return out;
}

struct TutorialTest : ::testing::Test, GameFixture {
    TutorialTest() {
        state.PlayerName = "Маша";
        game.NewGame();
        // The loading screen ends on the field, and the game's first tick
        // puts everything in place.
        state.GameScreen = Screen::Field;
        Tick();
    }

    Ttutorial* Hint() { return game.Tutorial.Tutorial.Get(); }
    // A click in the middle of the bubble, as the mouse delivers it.
    void ClickHint() {
        Ttutorial* hint = Hint();
        ASSERT_NE(hint, nullptr);
        const int x = int(hint->X) + Ttutorial::kWidth / 2, y = int(hint->Y) + 100;
        Mouse(InputType::LeftDown, x, y);
        Mouse(InputType::LeftUp, x, y);
    }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) Tick();
    }
    TPole& Plot() { return *All<TPole>().front(); }
    TQDogovor& Offer() { return *All<TQDogovor>().front(); }
};

// The whole tutorial, one step at a time: each step from the state the
// previous ones left, the player's action, then one tick; the step reached,
// where the bubble is and how it is turned, and which of the four game
// buttons the player can use.
TEST_F(TutorialTest, EveryStepMovesOnWithItsActionToItsPlace) {
    struct Row {
        int step;
        const char* action;
        std::function<void(TutorialTest&)> act;
        int next;
        float x, y;
        bool mirrorX, flipY;
        const char* group;
        bool visible;
        const char* buttons;
    };
    // The crop of step 4 grows on the first plot, at (419, 260): the bubble
    // goes 20 pixels right of it and half its width above.
    const Row rows[] = {
        {1, "click the welcome", [](TutorialTest& t) { t.ClickHint(); }, 2, 150, 280, true, false, "pole", true, ""},
        {2, "dig a plot", [](TutorialTest& t) { t.Plot().GroundState = 1; }, 3, 80, 390, true, false, "pole", true, ""},
        {3, "buy seeds",
         [](TutorialTest& t) { t.game.Field.AddBag(BagKind::SmallSeeds, 150, 300, t.state.TopZ); }, 4, 150, 150,
         true, false, "pole", true, ""},
        {4, "the wheat ripens",
         [](TutorialTest& t) {
             t.Plot().PlantWheat();
             t.Plot().Wheat->Ripe = true;
         },
         5, 439, 95.5f, true, false, "pole", true, ""},
        {5, "reap", [](TutorialTest& t) { t.state.ScytheLoad = 1; }, 6, 150, 150, true, true, "pole", true, ""},
        {6, "unload at the warehouse", [](TutorialTest& t) { t.state.Stock[0] = 1; }, 7, 635, 465, true, false,
         "pole", true, ""},
        {7, "open the letter", [](TutorialTest& t) { t.game.Contracts.OpenQuestForm(t.Offer()); }, 8, 425, 310,
         true, false, "pole", true, ""},
        // Accepting closes the letter, which brings back the field, buildings
        // and market buttons; the step's last tick hides them again.
        {8, "accept", [](TutorialTest& t) { t.game.Contracts.LeftButton(*t.game.Contracts.QuestForm); }, 9, 635,
         465, true, false, "pole", true, ""},
        {9, "click the first customer", [](TutorialTest& t) { t.ClickHint(); }, 10, 675, 25, true, true, "pole",
         true, ""},
        {10, "deliver", [](TutorialTest& t) { t.state.QuestsDone = 1; }, 11, 485, 25, true, true, "rewards", true,
         "R"},
        {11, "press Награды", [](TutorialTest& t) { t.game.Screens.ShowRewardsScreen(); }, 12, 510, 465, true,
         false, "pole", true, ""},
        {12, "back to the field", [](TutorialTest& t) { t.game.Screens.LeaveRewardsScreen(); }, 13, 205, 465, true,
         false, "build", true, "B"},
        {13, "press Строения", [](TutorialTest& t) { t.game.Screens.ShowBuildingsScreen(); }, 14, 640, 440, false,
         false, "rinok", true, ""},
        // Still on the buildings screen: the bubble turns to the market button.
        {14, "click the buildings menu", [](TutorialTest& t) { t.ClickHint(); }, 15, 395, 465, true, false,
         "build", true, "M"},
        {15, "press Рынок", [](TutorialTest& t) { t.game.Screens.ShowMarketScreen(); }, 16, 65, 170, true, true,
         "rinok", true, ""},
        {16, "click prices and sales", [](TutorialTest& t) { t.ClickHint(); }, 17, 65, 170, true, true, "rinok",
         true, ""},
        {17, "click the warning", [](TutorialTest& t) { t.ClickHint(); }, 18, 65, 170, true, true, "rinok", true,
         ""},
    };
    state.Money = 1000;  // for any deposit
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string("step ") + std::to_string(r.step) + ": " + r.action);
        ASSERT_EQ(state.TutorialStep, r.step);
        // Nothing moves on by itself.
        Tick();
        ASSERT_EQ(state.TutorialStep, r.step);
        r.act(*this);
        Tick();
        EXPECT_EQ(state.TutorialStep, r.next);
        Ttutorial* hint = Hint();
        ASSERT_NE(hint, nullptr);
        EXPECT_FALSE(hint->Dead());
        EXPECT_FLOAT_EQ(hint->X, r.x);
        EXPECT_FLOAT_EQ(hint->Y, r.y);
        EXPECT_EQ(hint->MirrorX, r.mirrorX);
        EXPECT_EQ(hint->FlipY, r.flipY);
        EXPECT_EQ(hint->Group, r.group);
        EXPECT_EQ(hint->Visible, r.visible);
        EXPECT_EQ(VisibleButtons(game.Screens), r.buttons);
        if (r.step == 6) {
            // The first offer comes at once; the offer timer runs on as it was.
            EXPECT_EQ(All<TQDogovor>().size(), 1u);
            EXPECT_EQ(state.DogovorTimerStart, 0);
        }
        if (r.step == 7) {
            EXPECT_EQ(hint->Z(), state.TopZ + 17);
        }
    }
    // The farewell's click ends the tutorial: the bubble hides at once, every
    // button is back on the next tick, when the bubble goes.
    ClickHint();
    EXPECT_EQ(state.TutorialStep, 19);
    EXPECT_FALSE(Hint()->Visible);
    Tick();
    EXPECT_EQ(VisibleButtons(game.Screens), "FBMR");
    EXPECT_TRUE(Hint()->Dead());
    Tick();
    EXPECT_EQ(Hint(), nullptr);
    EXPECT_EQ(state.TutorialStep, 19);
}

TEST_F(TutorialTest, ANewGameShowsTheWelcomeAndHidesTheScreenButtons) {
    Ttutorial* hint = Hint();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(state.TutorialStep, 1);
    EXPECT_FLOAT_EQ(hint->X, 150);
    EXPECT_FLOAT_EQ(hint->Y, 150);
    EXPECT_EQ(hint->Width, 329);
    EXPECT_EQ(hint->Height, 253);
    EXPECT_EQ(hint->Z(), state.TopZ + 10);
    EXPECT_EQ(hint->Group, "pole");
    EXPECT_TRUE(hint->Visible);
    EXPECT_FALSE(hint->MirrorX);
    EXPECT_FALSE(hint->FlipY);
    EXPECT_EQ(hint->ImageName(), "tutorial.image");
    EXPECT_EQ(VisibleButtons(game.Screens), "");
    // Welcome is a text of its own; the menu and the shop stay usable.
    Tick();
    EXPECT_TRUE(game.Screens.GameButton(TGameBtn::Options)->Visible);
    EXPECT_TRUE(game.Screens.GameButton(TGameBtn::SeedShop)->Visible);
}

TEST_F(TutorialTest, OneTickPassesThroughEveryStepWhoseConditionAlreadyHolds) {
    ClickHint();
    // Seeds bought before any digging: the dig makes two steps at once.
    game.Field.AddBag(BagKind::SmallSeeds, 150, 300, state.TopZ);
    Tick();
    EXPECT_EQ(state.TutorialStep, 2);
    Plot().GroundState = 1;
    Tick();
    EXPECT_EQ(state.TutorialStep, 4);
    EXPECT_FLOAT_EQ(Hint()->X, 150);
    EXPECT_FLOAT_EQ(Hint()->Y, 150);
}

TEST_F(TutorialTest, ButtonsShownMeanwhileAreHiddenAgainOnTheStepsNextTick) {
    ClickHint();
    Tick();
    // Closing a letter shows the field, buildings and market buttons.
    for (int kind : {TGameBtn::Field, TGameBtn::Buildings, TGameBtn::Market})
        game.Screens.GameButton(kind)->Visible = true;
    Tick();
    EXPECT_EQ(VisibleButtons(game.Screens), "");
}

TEST_F(TutorialTest, TheRewardsButtonWaitsForTheRewardWindowToClose) {
    state.TutorialStep = 11;
    state.RewardWindowOpen = true;
    Tick();
    EXPECT_EQ(VisibleButtons(game.Screens), "");
    state.RewardWindowOpen = false;
    Tick();
    EXPECT_EQ(VisibleButtons(game.Screens), "R");
}

TEST_F(TutorialTest, ABubbleClickedAwayOverTheLetterStaysAwayEvenInTheNextGame) {
    state.Money = 1000;
    state.TutorialStep = 6;
    state.Stock[0] = 1;
    Tick();
    game.Contracts.OpenQuestForm(Offer());
    Tick();
    ASSERT_EQ(state.TutorialStep, 8);
    ASSERT_TRUE(Hint()->Visible);

    // Clicked away to read the terms.
    Tick();
    ClickHint();
    EXPECT_TRUE(state.TutorialHintClosed);
    Tick();
    EXPECT_FALSE(Hint()->Visible);
    // Wait, and the same letter again: the bubble stays away, the step too.
    game.Contracts.RightButton(*game.Contracts.QuestForm);
    Tick();
    game.Contracts.OpenQuestForm(Offer());
    Ticks(3);
    EXPECT_EQ(state.TutorialStep, 8);
    EXPECT_FALSE(Hint()->Visible);
    // Accepting moves on, and the next hint shows.
    game.Contracts.LeftButton(*game.Contracts.QuestForm);
    Tick();
    EXPECT_EQ(state.TutorialStep, 9);
    EXPECT_TRUE(Hint()->Visible);

    // A second new game in the same run remembers it.
    engine.FreeAll();
    game.NewGame();
    state.GameScreen = Screen::Field;
    EXPECT_TRUE(state.TutorialHintClosed);
    state.TutorialStep = 6;
    state.Stock[0] = 1;
    Tick();
    game.Contracts.OpenQuestForm(Offer());
    Tick();
    EXPECT_EQ(state.TutorialStep, 8);
    EXPECT_FALSE(Hint()->Visible);
}

TEST_F(TutorialTest, ClickingTheBubbleOnATaskStepOnlyHidesItUntilTheNextAdvance) {
    ClickHint();
    Tick();
    ClickHint();
    EXPECT_EQ(state.TutorialStep, 2);
    Ticks(5);
    EXPECT_FALSE(Hint()->Visible);
    EXPECT_FALSE(state.TutorialHintClosed);
    Plot().GroundState = 1;
    Tick();
    EXPECT_EQ(state.TutorialStep, 3);
    EXPECT_TRUE(Hint()->Visible);
}

TEST_F(TutorialTest, ARewardWhileTheBubblePointsAtTheRewardsButtonLeavesTheBubble) {
    state.InGame = true;
    state.TutorialStep = 10;
    state.QuestsDone = 1;
    Tick();
    ASSERT_EQ(state.TutorialStep, 11);
    ASSERT_EQ(Hint()->Group, "rewards");
    // The first hour of play is up: its reward's window hides the gallery.
    state.PlaySeconds = 3600;
    Tick();
    ASSERT_TRUE(state.RewardGot[15]);
    Tick();
    ASSERT_NE(Hint(), nullptr);
    EXPECT_FALSE(Hint()->Dead());
    // The window's OK, then the rewards button: the step moves on there.
    Mouse(InputType::LeftDown, 280 + 233, 100 + 530);
    Tick();
    EXPECT_FALSE(state.RewardWindowOpen);
    game.Screens.ShowRewardsScreen();
    Tick();
    EXPECT_EQ(state.TutorialStep, 12);
    EXPECT_EQ(All<TReward>().size(), 2u);
}

}  // namespace
