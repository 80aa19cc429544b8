/*
 * Drives the field's disaster pass (doEvil), the creature timers and the lifetimes of creature and
 * coin sprites through a fresh game, then checks plot state, event text, timers and sprite counts
 * after each step. Every test starts from the fixture's NewGame followed by one Tick with
 * GameScreen 7. Tests set GameState fields by hand before calling the controller, so random draws
 * are only checked against their ranges.
 */
#include "TestHost.h"
#include "game/field/TCreatures.h"
#include "game/field/TObrabotka.h"
#include "game/field/TPole.h"
#include "game/field/TPshenica.h"
#include "game/screens/TGameBtn.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace zelgara;
using zelgara::testing::GameFixture;

namespace {

// Each test gets its own game: the constructor starts a new game and runs one tick before the test
// body sees it.
struct DisasterTest : ::testing::Test, GameFixture {
    DisasterTest() {
        game.NewGame();
        state.GameScreen = 7;
        Tick();
    }
    std::vector<TPole*> Plots() { return All<TPole>(); }
    // Puts wheat on a plot without the tilling and sowing actions. Both states are set by hand
    // first, then PlantWheat gives the plot its wheat, which the tests see through HasCrop and
    // Wheat.
    void Sow(TPole* plot) {
        plot->GroundState = 1;
        plot->CropState = 2;
        plot->PlantWheat();
    }
};

// With exactly five sown plots the pass takes one crop, the first in plot order. Losing it clears
// HasCrop, Wheat and both states but leaves Fertilised set.
TEST_F(DisasterTest, FiveCropsLoseExactlyTheFirst) {
    auto plots = Plots();
    // Plots 0 and 1 stay bare, so the expected loss at index 2 is the first sown plot rather than
    // the first plot.
    for (int i = 0; i < 5; ++i) Sow(plots[std::size_t(i + 2)]);
    plots[2]->Fertilised = true;
    // The pass restarts the disaster timer at the current GameTicks, so this value shows up as
    // EvilTimerStart.
    state.GameTicks = 5000;
    game.Field.doEvil();
    EXPECT_FALSE(plots[2]->HasCrop);
    EXPECT_FALSE(plots[2]->Wheat);
    EXPECT_EQ(plots[2]->CropState, 0);
    EXPECT_EQ(plots[2]->GroundState, 0);
    EXPECT_TRUE(plots[2]->Fertilised);  // the fertiliser stays
    for (int i = 3; i < 7; ++i) EXPECT_TRUE(plots[std::size_t(i)]->HasCrop) << i;
    const auto& texts = state.EventTexts;
    EXPECT_NE(std::find(texts.begin(), texts.end(), state.LastEventText), texts.end());
    EXPECT_EQ(state.EvilTimerStart, 5000);
    // The next interval is drawn from 600 up to but not including 1200.
    EXPECT_GE(state.EvilInterval, 600);
    EXPECT_LT(state.EvilInterval, 1200);
    EXPECT_TRUE(game.Screens.GameButton(TGameBtn::Notepad)->Blinking);
    EXPECT_EQ(host.played.back(), "popup.mp3");
    // The lost crop's wheat sprite is gone after the next tick: 5 sown minus 1 lost leaves 4.
    Tick();
    EXPECT_EQ(All<TPshenica>().size(), 4u);
}

// Four crops are too few: the pass changes no plot and moves neither the timer start nor the last
// event text.
TEST_F(DisasterTest, FourCropsWaitAndTheTimerIsNotRestarted) {
    auto plots = Plots();
    for (int i = 0; i < 4; ++i) Sow(plots[std::size_t(i)]);
    state.EvilTimerStart = 7;
    const std::string before = state.LastEventText;
    game.Field.doEvil();
    EXPECT_EQ(state.EvilTimerStart, 7);
    EXPECT_EQ(state.LastEventText, before);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(plots[std::size_t(i)]->HasCrop);
}

// Both enlargements give 49 plots (9, then 25, then 49). With every plot sown, one pass takes 16
// to 23 crops, far more than the single crop lost from five.
TEST_F(DisasterTest, ShareLostGrowsWithTheField) {
    game.Field.PoleCreate2();
    game.Field.PoleCreate3();
    auto plots = Plots();
    ASSERT_EQ(plots.size(), 49u);
    for (TPole* p : plots) Sow(p);
    game.Field.doEvil();
    int lost = 0;
    for (TPole* p : plots) lost += !p->HasCrop;
    EXPECT_GE(lost, 16);  // RandomRange(16, 24)
    EXPECT_LE(lost, 23);
}

// A plot with a TillAnim is passed over: the first of the five sown plots is being tilled, so the
// loss falls on plots[1].
TEST_F(DisasterTest, PlotsBeingTilledAreSkipped) {
    auto plots = Plots();
    for (int i = 0; i < 5; ++i) Sow(plots[std::size_t(i)]);
    plots[0]->TillAnim = &engine.Create<TObrabotka>(services, game.Field, 0, 0, 1, plots[0]->Kind);
    game.Field.doEvil();
    EXPECT_TRUE(plots[0]->HasCrop);
    EXPECT_FALSE(plots[1]->HasCrop);
}

TEST_F(DisasterTest, CreaturesComeAndGo) {
    // A bee straight up from 655 to 55 at 2 pixels a tick.
    auto* bee = &engine.Create<TBee>(services);
    bee->X = 500;
    bee->TargetX = 500;
    // A SpriteRef turns false once its sprite is gone, so the assert below checks that the bee is
    // still in the world.
    SpriteRef<TBee> beeRef = bee;
    // 600 pixels at 2 a tick take 300 ticks: after 299 the bee still lives, and the 300th ends it.
    for (int i = 0; i < 299; ++i) Tick();
    ASSERT_TRUE(beeRef);
    EXPECT_FALSE(bee->Dead());
    Tick();
    EXPECT_TRUE(bee->Dead());

    // A mouse in lane 1 dies at x 876, short of its target 885.
    TMouse* mouse = nullptr;
    // Lane is read right after creation, so mice are made, and each one in the wrong lane killed,
    // until one lands in lane 1.
    while (!mouse || mouse->Lane != 1) {
        if (mouse) mouse->Die();
        mouse = &engine.Create<TMouse>(services);
    }
    int ticks = 0;
    while (!mouse->Dead()) {
        Tick();
        ++ticks;
    }
    // It stops at 876 after 383 ticks, nine pixels short of 885.
    EXPECT_FLOAT_EQ(mouse->X, 876);
    EXPECT_EQ(ticks, 383);

    // A gopher shows its 40 frames once.
    auto* gopher = &engine.Create<TSuslik>(services, 100, 200);
    ticks = 0;
    while (!gopher->Dead()) {
        Tick();
        ++ticks;
    }
    // It dies on its last frame, so PatternIndex stays at 39, the 40th.
    EXPECT_EQ(gopher->PatternIndex, 39);
    EXPECT_NEAR(ticks, 130, 1);

    // A butterfly that starts on the top edge leaves on its first tick.
    auto* butterfly = &engine.Create<TButterfly>(services);
    butterfly->Y = 55;
    Tick();
    EXPECT_TRUE(butterfly->Dead());
}

// The expected values fit a fade of 15 a tick from 255: 255 - 16 × 15 = 15 after 16 ticks, and 0
// on the 17th, when the coin dies.
TEST_F(DisasterTest, CoinRisesFadesAndIsGoneIn17Ticks) {
    auto* coin = &engine.Create<TCoin>(services, 12);
    EXPECT_EQ(coin->Fade, 255);
    for (int i = 0; i < 16; ++i) Tick();
    EXPECT_FALSE(coin->Dead());
    EXPECT_EQ(coin->Alpha, 15);
    EXPECT_LT(coin->Y, 50);
    Tick();
    EXPECT_TRUE(coin->Dead());
    EXPECT_EQ(coin->Fade, 0);
}

// All four timers are made due: starts at 0, GameTicks 10000, intervals 100 (the gopher's 0). One
// call sends one of each kind and restarts each timer at 10000 with a fresh interval, the bee's
// from 30 to 59.
TEST_F(DisasterTest, CreatureTimersStartEachKindAndRestart) {
    state.GameTicks = 10000;
    state.SuslikTimerStart = state.ButterflyTimerStart = state.BeeTimerStart = state.MouseTimerStart = 0;
    state.SuslikInterval = 0;
    state.ButterflyInterval = state.BeeInterval = state.MouseInterval = 100;
    // The fixture's first world step on the field already sent a gopher:
    // its timer starts at zero in a new game.
    const std::size_t gophers = All<TSuslik>().size();
    EXPECT_EQ(gophers, 1u);
    game.Field.CreatureTimers();
    EXPECT_EQ(All<TSuslik>().size(), gophers + 1);
    EXPECT_EQ(All<TButterfly>().size(), 1u);
    EXPECT_EQ(All<TBee>().size(), 1u);
    EXPECT_EQ(All<TMouse>().size(), 1u);
    EXPECT_EQ(state.BeeTimerStart, 10000);
    EXPECT_GE(state.BeeInterval, 30);
    EXPECT_LT(state.BeeInterval, 60);
    const TSuslik* gopher = All<TSuslik>().back();
    // A new gopher lands in one of two boxes, left or right of the field.
    const bool left = gopher->X >= 85 && gopher->X < 120 && gopher->Y >= 185 && gopher->Y < 320;
    const bool right = gopher->X >= 700 && gopher->X < 800 && gopher->Y >= 140 && gopher->Y < 385;
    EXPECT_TRUE(left || right);
    game.Field.CreatureTimers();  // nothing is due again yet
    EXPECT_EQ(All<TBee>().size(), 1u);
}

}  // namespace
