// What a saved game must not change in the farm's economy: the bags paid
// for, the production bars, the market's demand and money at its limit.
#include "../game/TestHost.h"
#include "game/field/FieldController.h"
#include "game/field/TBag.h"
#include "game/market/TRCell.h"
#include "game/production/TBuilding.h"
#include "game/production/TIndikator.h"
#include "save/SaveGame.h"
#include "save/SaveRecord.h"

#include <gtest/gtest.h>

#include <limits>

using namespace zelgara;
using zelgara::testing::GameFixture;

namespace {

struct SaveEconomyTest : ::testing::Test, GameFixture {
    SaveEconomyTest() {
        game.NewGame();
        state.GameScreen = 7;
        state.TutorialStep = 19;
        Tick();
    }
    // The game written to a record and read back, as continuing it does.
    void Continue(GameFixture& into) {
        const auto bytes = EncodeSaveRecord(CaptureGame(game));
        ASSERT_TRUE(bytes);
        const auto record = DecodeSaveRecord(*bytes);
        ASSERT_TRUE(record);
        RestoreGame(into.game, *record);
    }
};

// Every bag the shop sells is kept by the save: the shop stops where the
// record stops.
TEST_F(SaveEconomyTest, EveryBagPaidForComesBack) {
    for (int i = 1; i < FieldController::kMaxBagsOfAKind; ++i) game.Field.AddBag(BagKind::BigFertiliser, 150, 300, 40);
    state.Money = 1000;
    for (int purchase = 0; purchase < 2; ++purchase) {
        state.ShopMenuOpen = true;
        game.Screens.ShopMenuShow();
        Tick();
        All<TShopItem>().at(std::size_t(BagKind::BigFertiliser))->OnLMouseDown();
    }
    EXPECT_EQ(state.Money, 1000 - 70) << "one bag paid for, the next refused";
    GameFixture other;
    Continue(other);
    EXPECT_EQ(other.All<TUdobBig>().size(), std::size_t(FieldController::kMaxBagsOfAKind));
    EXPECT_EQ(other.state.Money, 1000 - 70);
}

// A line of an upgraded building continues with the step of its capacity:
// 3 units of 6 fill the bar to 0.51 from the first tick, and an autosave on
// that tick writes 0.51.
TEST_F(SaveEconomyTest, ALinesBarKeepsItsStepAfterContinuing) {
    state.MelnicaBuilt = state.MelnicaUpgrade1 = true;
    TBuilding& mill = game.Production.RestoreBuilding(2, 2);
    TIndikator& line = *mill.Line(1);
    line.SetQueue(3);
    Tick();
    ASSERT_DOUBLE_EQ(line.Fill, 0.51);

    GameFixture other;
    Continue(other);
    TIndikator& restored = *other.game.Production.GetBuilding(2)->Line(1);
    EXPECT_EQ(restored.Capacity(), 6);
    EXPECT_DOUBLE_EQ(restored.FillStep, 0.17) << "restored with the capacity";
    other.Tick();
    EXPECT_DOUBLE_EQ(restored.Fill, 0.51);
    EXPECT_NEAR(restored.FillShown, 0.51, 1e-9);
    const SaveRecord autosave = CaptureGame(other.game);
    EXPECT_DOUBLE_EQ(autosave.Buildings[1].Lines[0].Fill, 0.51);
}

// The record keeps a stall's demand and its period but not when the demand
// was drawn: a continued stall keeps its demand for a whole period from the
// moment the game goes on, and is redrawn then, not on a round number of
// the clock.
TEST_F(SaveEconomyTest, AContinuedStallKeepsItsDemandForAWholePeriod) {
    TRCell& wheat = *game.Market.Cells[0];
    state.GameTicks = 5000;  // 7200 would be the next round number of a 40 s clock
    wheat.Demand = 17;
    wheat.DemandPeriod = 40;
    wheat.DemandDrawnTick = 5000 - 39 * 60;  // here it would go in a second

    GameFixture other;
    Continue(other);
    TRCell& restored = *other.game.Market.Cells[0];
    ASSERT_EQ(restored.Demand, 17);
    ASSERT_EQ(restored.DemandPeriod, 40);
    const std::int64_t continued = other.state.GameTicks;
    while (other.state.GameTicks < continued + 40 * 60) {
        other.Tick();
        ASSERT_EQ(restored.Demand, 17) << "redrawn " << other.state.GameTicks - continued << " ticks after continuing";
    }
    other.Tick();
    EXPECT_EQ(restored.DemandDrawnTick, continued + 40 * 60) << "drawn again when the period is over";
}

// Money at the top of its range stays there: a sale does not turn it into a
// debt, and the save writes it as it is.
TEST_F(SaveEconomyTest, MoneyAtItsLimitIsSavedAtItsLimit) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    TRCell& wheat = *game.Market.Cells[0];
    state.Money = kMax - 5;
    wheat.OnSale = 1;
    wheat.Demand = 50;
    wheat.DemandPeriod = 1000;
    wheat.Spinner->Price = 40;
    wheat.LastSaleTick = state.GameTicks - 3600;
    Tick();
    ASSERT_EQ(wheat.OnSale, 0);
    EXPECT_EQ(state.Money, kMax);
    EXPECT_EQ(CaptureGame(game).Money, kMax);
}

}  // namespace
