#include "TestHost.h"
#include "game/production/ProductionLines.h"
#include "game/production/TBuilding.h"
#include "game/production/TIndikator.h"
#include "game/state/GameIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace zelgara;
using zelgara::testing::GameFixture;

namespace {

struct ProductionTest : ::testing::Test, GameFixture {
    ProductionTest() {
        state.GameScreen = Screen::Buildings;
        state.SoundVolume = 30;
    }
    ProductionController& Production() { return game.Production; }
    std::vector<TIndikator*> LinesOf(const TBuilding& b) {
        std::vector<TIndikator*> out;
        for (int k = 1; k <= 5; ++k)
            if (TIndikator* l = b.Line(k)) out.push_back(l);
        return out;
    }
    int Count(const std::vector<std::string>& log, const std::string& entry) {
        return int(std::count(log.begin(), log.end(), entry));
    }
};

// What each building does at each level: per line its seconds, its queue
// limit and the state variable the time is published in; and the price of
// the next level.
struct LineExpect {
    int line, seconds, capacity;
    std::int32_t GameState::*timeVar;
};
struct LevelCase {
    int kind, level;
    std::vector<LineExpect> lines;
    std::int32_t GameState::*priceVar;
    int price;
};

using S = GameState;
const LevelCase kLevelCases[] = {
    {Building::Elevator, 1, {{1, 5, 4, &S::ElevatorTime}}, &S::ElevatorUpgradePrice, 1000},
    {Building::Elevator, 2, {{1, 3, 6, &S::ElevatorTime}}, &S::ElevatorUpgradePrice, 2000},
    {Building::Elevator, 3, {{1, 1, 12, &S::ElevatorTime}}, &S::ElevatorUpgradePrice, 0},
    {Building::Melnica, 1, {{1, 7, 4, &S::MelnicaTime1}}, &S::MelnicaUpgradePrice, 2500},
    {Building::Melnica, 2, {{1, 4, 6, &S::MelnicaTime1}, {2, 10, 4, &S::MelnicaTime2}, {3, 8, 4, &S::MelnicaTime3}},
     &S::MelnicaUpgradePrice, 3000},
    {Building::Melnica, 3,
     {{1, 1, 12, &S::MelnicaTime1}, {2, 5, 6, &S::MelnicaTime2}, {3, 4, 6, &S::MelnicaTime3},
      {4, 5, 4, &S::MelnicaTime4}, {5, 7, 4, &S::MelnicaTime5}},
     &S::MelnicaUpgradePrice, 0},
    {Building::Pekarnya, 1, {{1, 5, 4, &S::PekarnyaTime1}}, &S::PekarnyaUpgradePrice, 2500},
    {Building::Pekarnya, 2, {{1, 3, 6, &S::PekarnyaTime1}, {2, 5, 4, &S::PekarnyaTime2}}, &S::PekarnyaUpgradePrice,
     3000},
    {Building::Pekarnya, 3,
     {{1, 1, 12, &S::PekarnyaTime1}, {2, 3, 6, &S::PekarnyaTime2}, {3, 5, 4, &S::PekarnyaTime3}},
     &S::PekarnyaUpgradePrice, 0},
    {Building::Makaron, 1, {{1, 5, 4, &S::MakaronTime1}}, &S::MakaronUpgradePrice, 3000},
    {Building::Makaron, 2, {{1, 3, 6, &S::MakaronTime1}, {2, 5, 4, &S::MakaronTime2}}, &S::MakaronUpgradePrice,
     4000},
    {Building::Makaron, 3, {{1, 1, 12, &S::MakaronTime1}, {2, 3, 6, &S::MakaronTime2}, {3, 5, 4, &S::MakaronTime3}},
     &S::MakaronUpgradePrice, 0},
};

TEST_F(ProductionTest, EachLevelSetsItsLinesTimesLimitsAndNextPrice) {
    for (const LevelCase& c : kLevelCases) {
        GameFixture f;
        TBuilding& b = f.game.Production.RestoreBuilding(c.kind, c.level);
        f.Tick();
        SCOPED_TRACE(std::string(b.ClassName()) + " level " + std::to_string(c.level));
        EXPECT_EQ(LinesOf(b).size(), c.lines.size());
        for (const LineExpect& e : c.lines) {
            TIndikator* line = b.Line(e.line);
            ASSERT_NE(line, nullptr) << "line " << e.line;
            EXPECT_EQ(f.state.*e.timeVar, e.seconds) << "line " << e.line;
            EXPECT_EQ(line->Capacity(), e.capacity) << "line " << e.line;
            // Every widget lies on its building, where the pointer shows it.
            const RectI& r = b.Info().rect;
            EXPECT_TRUE(r.Contains(int(line->X), int(line->Y)) &&
                        r.Contains(int(line->X) + TIndikator::kWidth - 1, int(line->Y) + TIndikator::kHeight - 1))
                << "line " << e.line;
        }
        // At the top level nothing is left to buy: the price is not written.
        EXPECT_EQ(f.state.*c.priceVar, c.price);
    }
}

TEST_F(ProductionTest, LinesCarryTheirProductsAndCodes) {
    struct Row {
        int kind, line, code;
        const char* in;
        const char* out;
    };
    const Row rows[] = {
        {Building::Elevator, 1, 1, "ico_pshenica.image", "ico_zerno.image"},
        {Building::Melnica, 3, 4, "ico_zerno.image", "ico_psort.image"},
        {Building::Melnica, 5, 6, "ico_zerno.image", "ico_elita.image"},
        {Building::Pekarnya, 2, 8, "ico_psort.image", "ico_lepeshka.image"},
        {Building::Pekarnya, 3, 9, "ico_vsort.image", "ico_bulochki.image"},
        {Building::Makaron, 3, 12, "ico_elita.image", "ico_zhayma.image"},
    };
    for (const Row& r : rows) {
        GameFixture f;
        TIndikator* line = f.game.Production.RestoreBuilding(r.kind, 3).Line(r.line);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->InIco->Kind, r.code);
        EXPECT_EQ(line->OutIco->Kind, r.code + 100);
        EXPECT_EQ(line->InIco->ImageName(), r.in);
        EXPECT_EQ(line->OutIco->ImageName(), r.out);
    }
    EXPECT_STREQ(TIndIco::Label(8), "Первый сорт");
    EXPECT_STREQ(TIndIco::Label(108), "Лепешка");
    EXPECT_STREQ(TIndIco::Label(105), "Мука пельменная");
}

TEST_F(ProductionTest, TheMillStacksItsLinesOneThreeTwoFourFive) {
    auto order = [](TBuilding& b) {
        std::vector<std::pair<float, int>> byY;
        for (int k = 1; k <= 5; ++k)
            if (TIndikator* l = b.Line(k)) byY.push_back({l->Y, k});
        std::sort(byY.begin(), byY.end());
        std::vector<int> out;
        for (auto& [y, k] : byY) out.push_back(k);
        return out;
    };
    state.Money = 100000;
    Production().BuyBuilding(Building::Melnica);
    TBuilding& mill = *Production().GetBuilding(Building::Melnica);
    EXPECT_EQ(order(mill), (std::vector<int>{1}));
    Production().UpgradeBuilding(mill);
    EXPECT_EQ(order(mill), (std::vector<int>{1, 3, 2}));
    Production().UpgradeBuilding(mill);
    EXPECT_EQ(order(mill), (std::vector<int>{1, 3, 2, 4, 5}));
    Production().UpgradeBuilding(mill);  // nothing above level 3
    EXPECT_EQ(mill.Level, 3);
    EXPECT_EQ(LinesOf(mill).size(), 5u);
}

// Three wheat into the elevator at level 1 (5 s a unit): each unit takes
// 300 ticks and the next starts on the tick after, so the third grain comes
// 902 ticks after the tick that started the first.
TEST_F(ProductionTest, ALineMakesOneUnitEveryTimePlusOneTick) {
    state.Stock[0] = 5;
    TBuilding& elevator = Production().CreateBuilding(Building::Elevator, 1);
    TIndikator& line = *elevator.Line(1);
    for (int i = 0; i < 3; ++i) Production().LoadUnit(line);
    EXPECT_EQ(line.Queue(), 3);
    EXPECT_EQ(state.Stock[0], 2);
    Tick();  // the first unit starts
    ASSERT_TRUE(line.Running);
    const std::int64_t start = line.StartTick;
    EXPECT_EQ(start, state.GameTicks - 1);
    EXPECT_TRUE(elevator.Working);
    auto tickUntil = [&](std::int64_t seen) {
        while (state.GameTicks <= seen) Tick();
    };
    tickUntil(start + 299);
    EXPECT_EQ(state.Stock[1], 0);
    tickUntil(start + 300);
    EXPECT_EQ(state.Stock[1], 1);
    EXPECT_FALSE(line.Running);
    tickUntil(start + 901);
    EXPECT_EQ(state.Stock[1], 2);
    EXPECT_EQ(line.Queue(), 1);
    tickUntil(start + 902);
    EXPECT_EQ(state.Stock[1], 3);
    EXPECT_EQ(state.GrainMade, 3);
    EXPECT_EQ(line.Queue(), 0);
    Tick();
    EXPECT_FALSE(line.Running);
    EXPECT_FALSE(elevator.Working);
    EXPECT_EQ(state.Stock[0], 2);
    // The input icon shows the warehouse's wheat, as a 16-bit count.
    state.Stock[0] = 65536 + 7;
    Tick();
    EXPECT_EQ(line.InIco->Count, 7);
}

TEST_F(ProductionTest, AFinishedUnitGoesIntoAFullWarehouse) {
    // The capacity limits only what the scythe unloads; a line that has
    // taken its input in always delivers its output.
    state.SkladCapacity = 18;
    state.Stock[0] = 18;
    TBuilding& elevator = Production().CreateBuilding(Building::Elevator, 1);
    TIndikator& line = *elevator.Line(1);
    Production().LoadUnit(line);
    state.Stock[2] = 1;  // the room the loaded unit left is taken again
    Tick();
    ASSERT_EQ(state.StockTotal, state.SkladCapacity);
    const std::int64_t start = line.StartTick;
    while (state.GameTicks <= start + 300) Tick();
    EXPECT_EQ(state.Stock[1], 1);
    EXPECT_EQ(state.StockTotal, state.SkladCapacity + 1);
}

TEST_F(ProductionTest, LoadingAndUnloadingOnlyClickWhenNothingCanMove) {
    TBuilding& elevator = Production().CreateBuilding(Building::Elevator, 1);
    TIndikator& line = *elevator.Line(1);
    // Nothing in the warehouse.
    Production().LoadUnit(line);
    EXPECT_EQ(line.Queue(), 0);
    EXPECT_EQ(state.Stock[0], 0);
    // Nothing queued.
    Production().UnloadUnit(line);
    EXPECT_EQ(state.Stock[0], 0);
    // A full queue takes no more.
    state.Stock[0] = 10;
    for (int i = 0; i < 6; ++i) Production().LoadUnit(line);
    EXPECT_EQ(line.Queue(), 4);
    EXPECT_EQ(state.Stock[0], 6);
    EXPECT_EQ(Count(host.played, "button_2.mp3"), 8);
    // A higher level makes room at once.
    elevator.Level = 2;
    Tick();
    Production().LoadUnit(line);
    EXPECT_EQ(line.Queue(), 5);
}

TEST_F(ProductionTest, TakingBackTheLastUnitStopsTheLineWithoutOutput) {
    state.Stock[1] = 2;
    TBuilding& mill = Production().CreateBuilding(Building::Melnica, 1);
    TIndikator& line = *mill.Line(1);
    Production().LoadUnit(line);
    Production().LoadUnit(line);
    for (int i = 0; i < 100; ++i) Tick();
    ASSERT_TRUE(line.Running);
    // One back: the unit in progress keeps its start and finishes on time.
    const std::int64_t start = line.StartTick;
    Production().UnloadUnit(line);
    EXPECT_EQ(state.Stock[1], 1);
    while (state.GameTicks <= start + 7 * 60) Tick();
    EXPECT_EQ(state.Stock[2], 1);
    EXPECT_EQ(state.FlourMade, 1);
    // Loaded again and taken back mid-way: no flour, and the line is idle.
    Production().LoadUnit(line);
    for (int i = 0; i < 50; ++i) Tick();
    Production().UnloadUnit(line);
    Tick();
    EXPECT_FALSE(line.Running);
    EXPECT_FALSE(mill.Working);
    for (int i = 0; i < 600; ++i) Tick();
    EXPECT_EQ(state.Stock[2], 1);
    EXPECT_EQ(state.Stock[1], 1);
}

TEST_F(ProductionTest, AnUpgradeShortensTheUnitInProgress) {
    state.Stock[2] = 1;
    TBuilding& bakery = Production().CreateBuilding(Building::Pekarnya, 1);
    Production().LoadUnit(*bakery.Line(1));
    Tick();
    const std::int64_t start = bakery.Line(1)->StartTick;
    while (state.GameTicks < start + 100) Tick();
    EXPECT_EQ(state.Stock[7], 0);
    bakery.Level = 3;  // one second a loaf
    Tick();
    EXPECT_EQ(state.Stock[7], 1);
    EXPECT_EQ(state.BakeryMade, 1);
}

// The bar shows the queue in whole units of the capacity.
TEST_F(ProductionTest, TheBarFillsInStepsOfOneUnit) {
    struct Case {
        int level, queue;
        double step, shown, scale;
    };
    const Case cases[] = {
        {1, 0, 0.25, 0, 0},         {1, 1, 0.25, 0.25, 11.875}, {1, 4, 0.25, 1.0, 47.5},
        {2, 6, 0.17, 1.02, 48.45},  {3, 12, 0.08, 0.96, 45.6},  {3, 5, 0.08, 0.4, 19.0},
    };
    for (const Case& c : cases) {
        GameFixture f;
        TBuilding& b = f.game.Production.RestoreBuilding(Building::Elevator, c.level);
        TIndikator& line = *b.Line(1);
        line.Visible = true;
        f.Tick();  // the limit of the level, then its step
        line.SetQueue(c.queue);
        line.Running = true;
        line.StartTick = f.state.GameTicks;
        f.Tick();
        SCOPED_TRACE("level " + std::to_string(c.level) + " queue " + std::to_string(c.queue));
        EXPECT_DOUBLE_EQ(line.FillStep, c.step);
        EXPECT_NEAR(line.FillShown, c.shown, 1e-9);
        EXPECT_NEAR(line.BarStrip->ScaleX, c.scale, 1e-4);
        EXPECT_FLOAT_EQ(line.BarStrip->X, line.X + 52 + 2);
        EXPECT_FLOAT_EQ(line.OutIco->X, line.X + 152);
        EXPECT_TRUE(line.BarStrip->Visible);
    }
}

// An upgrade changes a line's capacity and its bar's step together, at the
// click: the next tick fills the bar by the new step, not the old one.
TEST_F(ProductionTest, AnUpgradeStepsTheBarByTheNewCapacityAtOnce) {
    state.Stock[1] = 10;
    TBuilding& mill = Production().CreateBuilding(Building::Melnica, 1);
    TIndikator& line = *mill.Line(1);
    for (int i = 0; i < 3; ++i) Production().LoadUnit(line);
    Tick();
    EXPECT_DOUBLE_EQ(line.Fill, 0.75);  // 3 of 4
    Production().UpgradeBuilding(mill);
    EXPECT_EQ(line.Capacity(), 6);
    EXPECT_DOUBLE_EQ(line.FillStep, 0.17);
    Tick();
    EXPECT_DOUBLE_EQ(line.Fill, 3 * 0.17);
    EXPECT_NEAR(line.FillShown, 0.51, 1e-9);
    EXPECT_DOUBLE_EQ(mill.Line(3)->FillStep, 0.25) << "the new line's own capacity, 4";
}

// The plate is drawn first, the icons and the frame on it, the strip last.
TEST_F(ProductionTest, TheWidgetDrawsItsPlateUnderItsParts) {
    TIndikator& line = *Production().CreateBuilding(Building::Pekarnya, 1).Line(1);
    const auto& order = line.DrawList();
    ASSERT_EQ(order.size(), 5u);
    EXPECT_EQ(order.front(), line.Back);
    EXPECT_EQ(order.back(), line.BarStrip);
    auto at = [&](const TSprite* part) { return std::find(order.begin(), order.end(), part) - order.begin(); };
    EXPECT_LT(at(line.BarFrame), at(line.BarStrip));
    EXPECT_LT(at(line.Back), at(line.InIco));
    EXPECT_LT(at(line.Back), at(line.OutIco));
    // Above its building and the upgrade buttons, under the construction shop.
    TBuilding& bakery = *Production().GetBuilding(Building::Pekarnya);
    EXPECT_LT(bakery.Z(), ProductionController::kUpgradeZ);
    EXPECT_EQ(line.Z(), ProductionController::kLineZ);
    EXPECT_LT(line.Z(), ProductionController::kBuildMenuZ);
}

TEST_F(ProductionTest, LinesShowWhileThePointerIsOnTheirBuilding) {
    TBuilding& mill = Production().RestoreBuilding(Building::Melnica, 2);
    Tick();
    for (TIndikator* l : LinesOf(mill)) EXPECT_FALSE(l->Visible);
    Mouse(InputType::MouseMove, 500, 200);
    for (TIndikator* l : LinesOf(mill)) EXPECT_TRUE(l->Visible);
    Tick();
    EXPECT_TRUE(mill.Line(2)->OutIco->Visible);
    // A click on the output icon loads, on the input icon unloads.
    state.Stock[1] = 3;
    TIndIco& out = *mill.Line(2)->OutIco;
    Tick();
    Mouse(InputType::LeftDown, int(out.X) + 10, int(out.Y) + 10);
    Mouse(InputType::LeftUp, int(out.X) + 10, int(out.Y) + 10);
    EXPECT_EQ(mill.Line(2)->Queue(), 1);
    EXPECT_EQ(state.Stock[1], 2);
    TIndIco& in = *mill.Line(2)->InIco;
    Mouse(InputType::LeftDown, int(in.X) + 10, int(in.Y) + 10);
    EXPECT_EQ(mill.Line(2)->Queue(), 0);
    EXPECT_EQ(state.Stock[1], 3);
    Mouse(InputType::MouseMove, 900, 700);
    for (TIndikator* l : LinesOf(mill)) EXPECT_FALSE(l->Visible);
    // Coming back to the screen shows the buildings, not their lines.
    game.Screens.HideGroup(Group::Buildings);
    EXPECT_FALSE(mill.Visible);
    game.Screens.ShowGroup(Group::Buildings);
    EXPECT_TRUE(mill.Visible);
    for (TIndikator* l : LinesOf(mill)) EXPECT_FALSE(l->Visible);
    // Under the open construction shop the buildings take no pointer.
    state.BuildMenuOpen = true;
    Tick();
    Mouse(InputType::MouseMove, 500, 200);
    EXPECT_FALSE(mill.Hovered);
    EXPECT_FALSE(mill.Line(1)->Visible);
}

// The machine of line 1 is heard on the buildings screen while it has work,
// and goes quiet when the screen is left or the work runs out.
TEST_F(ProductionTest, LineOneSoundsOnlyOnTheBuildingsScreen) {
    state.Stock[2] = 2;
    TBuilding& bakery = Production().CreateBuilding(Building::Pekarnya, 1);
    Production().LoadUnit(*bakery.Line(1));
    Production().LoadUnit(*bakery.Line(1));
    Tick();
    EXPECT_EQ(host.played.back(), "pekarnya.mp3 (looped)");
    EXPECT_EQ(host.volumes.back(), "pekarnya.mp3=30");
    // To the field: silence, and none while there.
    game.Screens.ShowFieldScreen();
    EXPECT_EQ(Count(host.stopped, "pekarnya.mp3"), 1);
    host.played.clear();
    for (int i = 0; i < 10; ++i) Tick();
    EXPECT_EQ(Count(host.played, "pekarnya.mp3 (looped)"), 0);
    EXPECT_TRUE(bakery.Working);  // the work goes on unheard
    // Back: heard again.
    game.Screens.ShowBuildingsScreen();
    Tick();
    EXPECT_EQ(host.played.back(), "pekarnya.mp3 (looped)");
    // The work runs out: stopped once.
    host.stopped.clear();
    for (int i = 0; i < 700; ++i) Tick();
    EXPECT_EQ(state.Stock[7], 2);
    EXPECT_EQ(Count(host.stopped, "pekarnya.mp3"), 1);
}

TEST_F(ProductionTest, OnlyLineOneIsHeard) {
    state.Stock[1] = 1;
    TBuilding& mill = Production().RestoreBuilding(Building::Melnica, 2);
    Production().LoadUnit(*mill.Line(2));
    Tick();
    EXPECT_TRUE(mill.Working);
    EXPECT_EQ(Count(host.played, "melnica.mp3 (looped)"), 0);
    Tick();
    EXPECT_TRUE(mill.DoAnimate);  // the picture follows every line
    EXPECT_EQ(mill.ImageName(), "melnica2-1.image");
}

}  // namespace
