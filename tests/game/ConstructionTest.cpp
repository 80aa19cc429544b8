#include "TestHost.h"
#include "game/production/ProductionLines.h"
#include "game/production/TBtnBuild.h"
#include "game/production/TBuilding.h"
#include "game/production/TIndikator.h"
#include "game/production/TUpgrade.h"
#include "game/market/TRCell.h"
#include "game/screens/TShopMenu.h"
#include "game/state/GameIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace zelgara;
using zelgara::testing::GameFixture;

namespace {

// A new game on the buildings screen; the market stalls that open are noted.
struct ConstructionTest : ::testing::Test, GameFixture {
    ConstructionTest() {
        game.NewGame();
        game.Production.UnlockCell = [this](int stockIndex) { unlocked.push_back(stockIndex); };
        game.Screens.ShowBuildingsScreen();
        Tick();
    }
    void OpenShop() {
        state.BuildMenuOpen = true;
        game.Screens.ShopBuildMenuShow();
        Tick();
    }
    TBtnBuild* Card(int kind) { return game.Production.BuildButtons[kind - 1].Get(); }
    void ClickCard(int kind) {
        TBtnBuild* card = Card(kind);
        ASSERT_NE(card, nullptr);
        const int x = int(card->X) + 85, y = int(card->Y) + 120;
        Mouse(InputType::MouseMove, x, y);
        Mouse(InputType::LeftDown, x, y);
        Mouse(InputType::LeftUp, x, y);
    }
    bool Played(const std::string& key) { return std::count(host.played.begin(), host.played.end(), key) > 0; }
    TUpgrade* UpgradeButton(int kind) {
        for (TUpgrade* u : All<TUpgrade>())
            if (!u->Dead() && u->Kind == kind) return u;
        return nullptr;
    }
    std::vector<int> unlocked;
};

TEST_F(ConstructionTest, ExactlyEnoughMoneyBuysTheElevator) {
    state.Money = 800;
    OpenShop();
    EXPECT_EQ(Card(1)->Red, 255);  // affordable
    EXPECT_EQ(Card(2)->Red, 180);  // the mill costs 1000
    EXPECT_EQ(Card(2)->Blue, 180);
    ClickCard(1);
    EXPECT_EQ(state.Money, 0);
    EXPECT_TRUE(state.ElevatorBuilt);
    EXPECT_EQ(state.GameStage, 2);
    TBuilding* elevator = game.Production.GetBuilding(Building::Elevator);
    ASSERT_NE(elevator, nullptr);
    EXPECT_STREQ(elevator->ClassName(), "TElevator");
    EXPECT_EQ(elevator->Level, 1);
    EXPECT_FALSE(elevator->Line(1)->Visible);  // shown when the pointer comes
    TUpgrade* upgrade = game.Production.ElevatorUpgradeBtn.Get();
    ASSERT_NE(upgrade, nullptr);
    EXPECT_EQ(upgrade->Kind, 5);
    EXPECT_EQ(upgrade->Group, "build");
    EXPECT_FLOAT_EQ(upgrade->X, 100);
    EXPECT_EQ(unlocked, (std::vector<int>{1}));  // the grain stall
    EXPECT_TRUE(Played("build.mp3"));
    // The shop has closed with its cards.
    EXPECT_FALSE(state.BuildMenuOpen);
    EXPECT_FALSE(game.Screens.ShopBuildMenu);
    Tick();
    EXPECT_TRUE(All<TBtnBuild>().empty());
    EXPECT_TRUE(All<TShopMenu>().empty());
    EXPECT_EQ(state.ElevatorUpgradePrice, 1000);
}

// Under the pointer an upgrade button and its hint lie above the crops and
// tools beside it (their depths grow as bags and crops are made), and go
// back to their own depth when the pointer leaves.
TEST_F(ConstructionTest, AHoveredUpgradeLiesAboveTheCropsBesideIt) {
    game.Screens.ShowFieldScreen();
    Tick();
    TUpgrade* field = UpgradeButton(TUpgrade::Field);
    ASSERT_NE(field, nullptr);
    state.TopZ += 40;  // crops and bags made since
    const int rest = field->Z();
    const int x = int(field->X) + 5, y = int(field->Y) + 5;
    Mouse(InputType::MouseMove, x, y);
    Tick();
    EXPECT_GT(field->Z(), state.TopZ);
    EXPECT_LT(field->Z(), state.TopZ + 10);  // still under the tutorial's bubble
    Mouse(InputType::MouseMove, x + 200, y + 200);
    Tick();
    EXPECT_EQ(field->Z(), rest);
}

TEST_F(ConstructionTest, ARefusedPurchaseOnlyClosesTheShop) {
    state.Money = 799;
    OpenShop();
    EXPECT_EQ(Card(1)->Red, 180);
    host.played.clear();
    ClickCard(1);
    EXPECT_EQ(state.Money, 799);
    EXPECT_FALSE(state.ElevatorBuilt);
    EXPECT_EQ(state.GameStage, 1);
    EXPECT_EQ(game.Production.GetBuilding(Building::Elevator), nullptr);
    EXPECT_TRUE(unlocked.empty());
    EXPECT_FALSE(Played("build.mp3"));
    EXPECT_FALSE(state.BuildMenuOpen);
    Tick();
    EXPECT_TRUE(All<TBtnBuild>().empty());
}

TEST_F(ConstructionTest, ABuildingIsBoughtOnce) {
    state.Money = 5000;
    OpenShop();
    ClickCard(2);
    EXPECT_EQ(state.Money, 4000);
    OpenShop();
    ClickCard(2);
    EXPECT_EQ(state.Money, 4000);
    EXPECT_FALSE(state.BuildMenuOpen);
    EXPECT_EQ(All<TMelnica>().size(), 1u);
    EXPECT_EQ(All<TUpgrade>().size(), 4u + 1u);  // the field's four and the mill's
}

TEST_F(ConstructionTest, EveryUpgradeCountsUntilSixteen) {
    state.Money = 1000000;
    for (int kind = Building::Elevator; kind <= Building::Makaron; ++kind) game.Production.BuyBuilding(kind);
    EXPECT_EQ(unlocked, (std::vector<int>{1, 2, 7, 10}));
    unlocked.clear();
    // Click every live upgrade button once a tick until none is left.
    for (int round = 0; round < 6; ++round) {
        for (TUpgrade* u : All<TUpgrade>())
            if (!u->Dead()) u->OnLMouseDown();
        Tick();
    }
    EXPECT_EQ(state.UpgradesDone, 16);
    EXPECT_TRUE(All<TUpgrade>().empty());
    EXPECT_EQ(state.PoleLevel, 3);
    for (int kind = Building::Elevator; kind <= Building::Makaron; ++kind)
        EXPECT_EQ(game.Production.GetBuilding(kind)->Level, 3) << kind;
    EXPECT_TRUE(state.MelnicaUpgrade1 && state.MelnicaUpgrade2 && state.PekarnyaUpgrade1 && state.PekarnyaUpgrade2 &&
                state.MakaronUpgrade1 && state.MakaronUpgrade2);
    // Each product's stall opened once, when its line came.
    std::sort(unlocked.begin(), unlocked.end());
    EXPECT_EQ(unlocked, (std::vector<int>{3, 4, 5, 6, 8, 9, 11, 12}));
    EXPECT_EQ(All<TIndikator>().size(), 12u);
    // The building prices stop at their level-2 values.
    EXPECT_EQ(state.ElevatorUpgradePrice, 2000);
    EXPECT_EQ(state.MakaronUpgradePrice, 4000);
}

TEST_F(ConstructionTest, UpgradingTheMillOpensTwoFloursAtOnce) {
    state.Money = 1000 + 2500;
    game.Production.BuyBuilding(Building::Melnica);
    Tick();
    unlocked.clear();
    TUpgrade* button = UpgradeButton(TUpgrade::Melnica);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Price(), 2500);
    button->OnLMouseDown();
    EXPECT_EQ(state.Money, 0);
    EXPECT_TRUE(state.MelnicaUpgrade1);
    EXPECT_EQ(unlocked, (std::vector<int>{3, 4}));  // premium, then first-grade flour
    TBuilding& mill = *game.Production.GetBuilding(Building::Melnica);
    EXPECT_TRUE(mill.Line(2)->Visible);
    EXPECT_TRUE(mill.Line(3)->Visible);
    EXPECT_EQ(mill.Line(2)->Capacity(), 4);
    EXPECT_EQ(state.MelnicaTime2, 10);
    EXPECT_EQ(state.MelnicaTime3, 8);
    EXPECT_TRUE(Played("upgrade.mp3"));
    EXPECT_EQ(state.UpgradesDone, 1);
}

TEST_F(ConstructionTest, FailedAndLateClicksNeitherPayNorCount) {
    state.Money = 800;
    game.Production.BuyBuilding(Building::Elevator);
    Tick();
    TUpgrade* button = UpgradeButton(TUpgrade::Elevator);
    ASSERT_NE(button, nullptr);
    host.played.clear();
    // Too little money: nothing, not even a sound.
    state.Money = 999;
    button->OnLMouseDown();
    EXPECT_EQ(game.Production.GetBuilding(Building::Elevator)->Level, 1);
    EXPECT_EQ(state.UpgradesDone, 0);
    EXPECT_FALSE(Played("upgrade.mp3"));
    // Two clicks before the button goes: only the first raises the level.
    state.Money = 1000 + 2000 + 5000;
    button->OnLMouseDown();
    Tick();
    button->OnLMouseDown();
    button->OnLMouseDown();
    EXPECT_EQ(game.Production.GetBuilding(Building::Elevator)->Level, 3);
    EXPECT_EQ(state.Money, 5000);
    EXPECT_EQ(state.UpgradesDone, 2);
    // The price shows until level 3; the button goes on the next tick.
    Tick();
    EXPECT_TRUE(button->Dead());
    button->OnLMouseDown();
    EXPECT_EQ(state.Money, 5000);
    Tick();
    EXPECT_EQ(UpgradeButton(TUpgrade::Elevator), nullptr);
}

// The game joins production to the market: what a building adds is sold.
TEST(ConstructionMarket, BuildingsOpenTheStallsOfWhatTheyMake) {
    GameFixture f;
    f.game.NewGame();
    f.state.Money = 100000;
    auto locked = [&](int stockIndex) { return f.game.Market.Cells[stockIndex]->Locked; };
    ASSERT_TRUE(locked(2));
    f.game.Production.BuyBuilding(Building::Melnica);
    EXPECT_FALSE(locked(2));
    EXPECT_TRUE(locked(3));
    f.game.Production.UpgradeBuilding(*f.game.Production.GetBuilding(Building::Melnica));
    EXPECT_FALSE(locked(3));
    EXPECT_FALSE(locked(4));
    EXPECT_TRUE(locked(5));
    EXPECT_TRUE(locked(1));  // grain comes with the elevator
}

}  // namespace
