#include "TestHost.h"
#include "game/field/TCreatures.h"
#include "game/market/TRCell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace zelgara;
using zelgara::testing::GameFixture;

namespace {

struct MarketTest : ::testing::Test, GameFixture {
    MarketTest() {
        game.Market.CellsCreate();
        state.GameScreen = 8;
        state.SoundVolume = 40;
        state.GameTicks = 1;  // the open stalls' demand periods count from here
        Tick();
    }
    TRCell& Cell(int stockIndex) { return *game.Market.Cells[stockIndex]; }
    void Click(int x, int y) {
        Mouse(InputType::MouseMove, x, y);
        Mouse(InputType::LeftDown, x, y);
        Mouse(InputType::LeftUp, x, y);
    }
    // A click on the stall's one, ten or all button (0, 1, 2).
    void ClickQuantity(TRCell& cell, int button) { Click(int(cell.X) + 98 + 40 * button + 5, int(cell.Y) + 10); }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) Tick();
    }
    int Played(const std::string& key) { return int(std::count(host.played.begin(), host.played.end(), key)); }
};

TEST_F(MarketTest, ThirteenStallsInStockOrderOnlyWheatOpen) {
    auto cells = All<TRCell>();
    ASSERT_EQ(cells.size(), 13u);
    const struct {
        int index;
        float x, y;
        const char* icon;
    } expected[] = {{0, 5, 120, "ico_pshenica.image"}, {6, 5, 450, "ico_elita.image"},
                    {7, 515, 120, "ico_hleb.image"},  {12, 515, 395, "ico_zhayma.image"}};
    for (const auto& e : expected) {
        TRCell& c = Cell(e.index);
        EXPECT_EQ(cells[std::size_t(e.index)], &c);
        EXPECT_EQ(c.Kind, e.index + 1);
        EXPECT_FLOAT_EQ(c.X, e.x);
        EXPECT_FLOAT_EQ(c.Y, e.y);
        EXPECT_EQ(c.Icon->ImageName(), e.icon);
        EXPECT_EQ(c.Locked, e.index != 0);
        // The parts ride on the stall, above its picture.
        EXPECT_FLOAT_EQ(c.Spinner->X, c.X + 290);
        EXPECT_FLOAT_EQ(c.Mood->X, c.X + 400);
        EXPECT_GT(c.Button10->Z(), c.Z());
    }
    // An open stall's buttons open with it; a closed one stays grey and deaf.
    EXPECT_FALSE(Cell(0).Button1->Locked);
    EXPECT_TRUE(Cell(1).Button1->Locked);
    // Plainly out of use: dark and faded, its buttons too, and no price mood.
    EXPECT_EQ(Cell(1).Red, 110);
    EXPECT_EQ(Cell(1).Alpha, 150);
    EXPECT_EQ(Cell(1).Button1->Red, 110);
    EXPECT_EQ(Cell(1).Mood->Alpha, 0);
    EXPECT_EQ(Cell(0).Mood->Alpha, 255);
    EXPECT_TRUE(Cell(1).HitRect.Empty());
    state.Stock[1] = 5;
    ClickQuantity(Cell(1), 2);
    EXPECT_EQ(state.Stock[1], 5);
    EXPECT_EQ(Cell(1).OnSale, 0);
}

TEST_F(MarketTest, QuantityButtonsMoveStockOntoTheStall) {
    TRCell& wheat = Cell(0);
    struct Case {
        int stock, button, stockAfter, onSaleAfter;
    };
    const Case cases[] = {{5, 0, 4, 1}, {25, 1, 15, 10}, {7, 1, 0, 7}, {13, 2, 0, 13}, {0, 2, 0, 0}};
    for (const Case& c : cases) {
        state.Stock[0] = c.stock;
        wheat.OnSale = 0;
        host.played.clear();
        ClickQuantity(wheat, c.button);
        EXPECT_EQ(state.Stock[0], c.stockAfter) << c.stock << " " << c.button;
        EXPECT_EQ(wheat.OnSale, c.onSaleAfter) << c.stock << " " << c.button;
        EXPECT_EQ(Played("button_2.mp3"), c.stock > 0 ? 1 : 0);
    }
    // Outside the three buttons nothing moves.
    state.Stock[0] = 3;
    Click(int(wheat.X) + 60, int(wheat.Y) + 10);
    EXPECT_EQ(state.Stock[0], 3);
}

TEST_F(MarketTest, SpinnerRaisesLowersAndWraps) {
    TbtnUpDown& spinner = *Cell(0).Spinner;
    const int x = int(spinner.X) + 10, y = int(spinner.Y);
    struct Case {
        int before, dy, after;
    };
    const Case cases[] = {{1, 5, 2}, {98, 5, 1}, {1, 40, 1}, {10, 40, 9}, {10, 25, 10}, {2, 26, 1}};
    for (const Case& c : cases) {
        spinner.Price = std::uint8_t(c.before);
        Click(x, y + c.dy);
        EXPECT_EQ(spinner.Price, c.after) << c.before << " at " << c.dy;
    }
    EXPECT_GE(Played("button_3.mp3"), 6);
}

// Quick clicks arrive as presses and double clicks, as the window system
// pairs them; every press is a step. Held down, a half repeats after a
// wait, and stops at the top price instead of wrapping.
TEST_F(MarketTest, EveryPressStepsOnceAndAHeldHalfRepeats) {
    TRCell& wheat = Cell(0);
    TbtnUpDown& spinner = *wheat.Spinner;
    const int x = int(spinner.X) + 10, up = int(spinner.Y) + 5, down = int(spinner.Y) + 40;
    // 19 quick clicks: press, release, then the second press of a double
    // click, and so on; ticks between them as a player's hand leaves.
    auto quickClicks = [&](int px, int py, int clicks) {
        Mouse(InputType::MouseMove, px, py);
        for (int i = 0; i < clicks; ++i) {
            Mouse(i % 2 == 0 ? InputType::LeftDown : InputType::DoubleClick, px, py);
            Tick();
            Mouse(InputType::LeftUp, px, py);
            Tick();
        }
    };
    spinner.Price = 10;
    quickClicks(x, up, 19);
    EXPECT_EQ(spinner.Price, 29);
    quickClicks(x, down, 19);
    EXPECT_EQ(spinner.Price, 10);
    // The quantity buttons count every press the same way.
    state.Stock[0] = 30;
    wheat.OnSale = 0;
    quickClicks(int(wheat.X) + 98 + 5, int(wheat.Y) + 10, 7);
    EXPECT_EQ(wheat.OnSale, 7);
    EXPECT_EQ(state.Stock[0], 23);

    // Held: one step at the press, none during the wait, then one every
    // few ticks while the pointer stays on the half.
    spinner.Price = 10;
    Mouse(InputType::MouseMove, x, up);
    Mouse(InputType::LeftDown, x, up);
    EXPECT_EQ(spinner.Price, 11);
    Ticks(TbtnUpDown::kRepeatDelay - 1);
    EXPECT_EQ(spinner.Price, 11);
    Ticks(1 + 4 * TbtnUpDown::kRepeatEvery);
    EXPECT_EQ(spinner.Price, 16);
    Mouse(InputType::MouseMove, x + 100, up);  // off the spinner: it stops
    Ticks(60);
    EXPECT_EQ(spinner.Price, 16);
    Mouse(InputType::MouseMove, x, up);
    Mouse(InputType::LeftUp, x, up);
    Ticks(60);
    EXPECT_EQ(spinner.Price, 16);
    // Held at the top, it stays at 98; a click still wraps.
    spinner.Price = 96;
    Mouse(InputType::LeftDown, x, up);
    Ticks(TbtnUpDown::kRepeatDelay + 20 * TbtnUpDown::kRepeatEvery);
    EXPECT_EQ(spinner.Price, 98);
    Mouse(InputType::LeftUp, x, up);
    Click(x, up);
    EXPECT_EQ(spinner.Price, 1);
    // Held down, the lower half runs down to 1.
    spinner.Price = 5;
    Mouse(InputType::MouseMove, x, down);
    Mouse(InputType::LeftDown, x, down);
    Ticks(TbtnUpDown::kRepeatDelay + 20 * TbtnUpDown::kRepeatEvery);
    Mouse(InputType::LeftUp, x, down);
    EXPECT_EQ(spinner.Price, 1);
}

TEST_F(MarketTest, PriceAgainstDemandPicksTheBand) {
    TRCell& wheat = Cell(0);
    struct Case {
        int demand, price;
        const char* mood;  // nullptr: the previous band stays
        int minInterval, maxInterval;
    };
    const Case cases[] = {
        {10, 1, "cost_good.image", 3, 19},   {10, 9, "cost_good.image", 3, 19},  {10, 10, "cost_norm.image", 20, 49},
        {10, 15, "cost_norm.image", 20, 49}, {10, 16, nullptr, 0, 0},            {10, 17, nullptr, 0, 0},
        {10, 18, "cost_bad.image", 300, 300}, {34, 98, "cost_bad.image", 300, 300}, {1, 1, "cost_norm.image", 20, 49},
    };
    for (const Case& c : cases) {
        // Start from a band the case cannot give, to see what stays.
        wheat.Mood->SetImageName("previous");
        wheat.SaleInterval = 7777;
        wheat.Demand = c.demand;
        wheat.DemandPeriod = 1000;
        wheat.Spinner->Price = std::uint8_t(c.price);
        Tick();
        if (!c.mood) {
            EXPECT_EQ(wheat.Mood->ImageName(), "previous") << c.demand << "/" << c.price;
            EXPECT_EQ(wheat.SaleInterval, 7777);
            continue;
        }
        EXPECT_EQ(wheat.Mood->ImageName(), c.mood) << c.demand << "/" << c.price;
        EXPECT_GE(wheat.SaleInterval, c.minInterval);
        EXPECT_LE(wheat.SaleInterval, c.maxInterval);
    }
}

TEST_F(MarketTest, SalesComeOnTimeOnAnyScreenAndPayWithACoin) {
    TRCell& wheat = Cell(0);
    wheat.Demand = 1;
    wheat.DemandPeriod = 100000;
    wheat.Spinner->Price = 40;  // far above demand: one sale every 300 s
    state.Stock[0] = 2;
    ClickQuantity(wheat, 2);
    Tick();
    const std::int64_t emptySince = wheat.LastSaleTick;
    state.GameScreen = 7;  // the player goes back to the field
    const int money = state.Money;
    while (state.GameTicks < emptySince + 300 * 60) Tick();
    EXPECT_EQ(wheat.OnSale, 2);
    Tick();
    EXPECT_EQ(wheat.OnSale, 1);
    EXPECT_EQ(state.Money, money + 40);
    EXPECT_EQ(wheat.LastSaleTick, emptySince + 300 * 60);
    auto coins = All<TCoin>();
    ASSERT_EQ(coins.size(), 1u);
    EXPECT_EQ(coins[0]->Amount, 40);
    EXPECT_EQ(Played("coin_2.mp3"), 1);
    // Nothing goes back: the warehouse stays empty all along.
    EXPECT_EQ(state.Stock[0], 0);
}

TEST_F(MarketTest, UnlockingOpensTheButtonsOnTheStallsNextMove) {
    TRCell& grain = Cell(1);
    game.Market.UnlockCell(1);
    EXPECT_TRUE(grain.Button1->Locked);  // until the stall's next move
    Tick();
    EXPECT_FALSE(grain.Button1->Locked);
    EXPECT_FALSE(grain.Spinner->Locked);
    game.Market.UnlockCell(13);  // out of range: nothing
    game.Market.UnlockCell(-1);
}

// The hidden demand holds for the period drawn with it, counted from the
// draw, whatever the clock says: every gap between two draws is 30 to 59
// seconds (the first, a second after the stall opens, excepted), and a
// stall whose period runs from an odd tick is not redrawn on the clock's
// round numbers.
TEST_F(MarketTest, DemandIsRedrawnAPeriodAfterItsLastDraw) {
    TRCell& grain = Cell(1);
    state.GameTicks = 1000;  // not a multiple of any period
    game.Market.UnlockCell(1);
    Tick();
    const std::int64_t opened = state.GameTicks;
    // A demand out of the drawn range marks each draw.
    grain.Demand = 500;
    std::vector<std::int64_t> draws;
    std::vector<std::int64_t> periods;
    while (draws.size() < 12) {
        Tick();
        if (grain.Demand == 500) continue;
        EXPECT_GE(grain.Demand, 1);
        EXPECT_LE(grain.Demand, 34);
        EXPECT_GE(grain.DemandPeriod, 30);
        EXPECT_LE(grain.DemandPeriod, 59);
        draws.push_back(state.GameTicks);
        periods.push_back(grain.DemandPeriod);
        grain.Demand = 500;
    }
    EXPECT_EQ(draws[0], opened + 60) << "a new stall's first demand lasts its first second";
    for (std::size_t i = 1; i < draws.size(); ++i)
        EXPECT_EQ(draws[i] - draws[i - 1], periods[i - 1] * 60) << "draw " << i;
}

}  // namespace
