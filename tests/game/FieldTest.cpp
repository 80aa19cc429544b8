/*
 * Plays the field through a fresh game with mouse input and ticks: tilling, sowing, growth,
 * reaping, unloading into the warehouse, bags in hand, the seed shop and the upgrade buttons. Each
 * test checks GameState fields, the host's cursor and sound calls, and sprite state. Click sends a
 * move, a press and a release at one point, so clicks go through input handling rather than
 * calling handlers. Table tests build their own GameFixture per case so nothing carries over; the
 * rest use the fixture's game, which starts new and ticks once.
 */
#include "TestHost.h"
#include "game/field/FieldController.h"
#include "game/field/TActRect.h"
#include "game/field/TBag.h"
#include "game/field/TObrab.h"
#include "game/field/TObrabotka.h"
#include "game/field/TPole.h"
#include "game/field/TPshenica.h"
#include "game/field/TSbor.h"
#include "game/field/TSborka.h"
#include "game/field/TSemena.h"
#include "game/field/TSklad.h"
#include "game/messages/TGameMessage.h"
#include "game/production/TUpgrade.h"
#include "game/screens/TShopMenu.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace zelgara;
using zelgara::testing::GameFixture;

namespace {

struct FieldTest : ::testing::Test, GameFixture {
    FieldTest() {
        game.NewGame();
        state.GameScreen = 7;
        Tick();
    }
    TPole* Plot(int index) { return All<TPole>().at(std::size_t(index)); }
    // Clicks at the sprite's position plus an offset, 5,5 unless given, with move, press and
    // release all at the same point.
    void Click(const TSpriteEx& s, int dx = 5, int dy = 5) {
        const int x = int(s.X) + dx, y = int(s.Y) + dy;
        Mouse(InputType::MouseMove, x, y);
        Mouse(InputType::LeftDown, x, y);
        Mouse(InputType::LeftUp, x, y);
    }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) Tick();
    }
    // Runs the frame loop's own bookkeeping as well (the warehouse total).
    void TickWithTotal() {
        Tick();
        int total = 0;
        // Sums every stock slot, whatever its kind.
        for (int v : state.Stock) total += v;
        state.StockTotal = total;
    }
    // A sown plot whose wheat is ripe.
    static void MakeRipe(TPole* plot) {
        // States are set by hand and Ripe is forced, so no growth ticks are needed.
        plot->GroundState = 1;
        plot->CropState = 2;
        plot->PlantWheat();
        plot->Wheat->Ripe = true;
    }
    // A tilled plot, ready to sow.
    static void MakeTilled(TPole* plot) {
        plot->GroundState = 1;
        plot->CropState = 1;
    }
    // Raises TopZ before creating the bag, so each bag made here takes a Z above any bag made
    // before it.
    template <class Bag>
    Bag* Buy(float x, float y) {
        state.TopZ += 1;
        return &engine.Create<Bag>(services, game.Field, x, y, state.TopZ);
    }
};

// A new game creates nine plots, Kind 1 to 9, from X 419 to 543 and Z 10 to 20. It sets the first
// enlargement price to 400 and places that button at X 615.
TEST_F(FieldTest, NewGameLaysOutTheFirstNinePlots) {
    auto plots = All<TPole>();
    ASSERT_EQ(plots.size(), 9u);
    EXPECT_EQ(state.PlotCount, 0);  // set back after the plots took ids 1-9
    EXPECT_EQ(plots[0]->Kind, 1);
    EXPECT_EQ(plots[8]->Kind, 9);
    EXPECT_FLOAT_EQ(plots[0]->X, 419);
    EXPECT_FLOAT_EQ(plots[0]->Y, 260);
    EXPECT_EQ(plots[0]->Z(), 10);
    EXPECT_FLOAT_EQ(plots[8]->X, 543);
    EXPECT_EQ(plots[8]->Z(), 20);
    EXPECT_EQ(state.PoleUpgradePrice, 400);
    ASSERT_TRUE(game.Field.PoleUpgrade);
    EXPECT_FLOAT_EQ(game.Field.PoleUpgrade->X, 615);
}

TEST_F(FieldTest, TillingTakesTheHoeTimeAndBlocksOtherPlots) {
    Click(*game.Field.Obrab);
    EXPECT_EQ(state.CurrentTool, 1);
    EXPECT_EQ(host.cursor, 4);
    TPole* plot = Plot(0);
    // The till lasts 300 ticks from here. Two more ticks pass before the plot changes: one for the
    // action to see its time is up, one for the plot to see the finished action.
    const std::int64_t start = state.GameTicks;
    Click(*plot);
    EXPECT_FALSE(state.InputReady);
    EXPECT_TRUE(plot->IsTilling);
    ASSERT_TRUE(plot->TillAnim);
    EXPECT_EQ(state.ParticleLayerZ, plot->Z() + 1);
    Click(*Plot(1));  // ignored while an action runs
    EXPECT_FALSE(Plot(1)->TillAnim);
    while (state.GameTicks < start + 300) Tick();
    Tick();  // the action sees its time is up
    EXPECT_EQ(plot->CropState, 0);
    Tick();  // the plot sees the finished action
    EXPECT_EQ(plot->CropState, 1);
    EXPECT_EQ(plot->GroundState, 1);
    EXPECT_TRUE(state.InputReady);
    EXPECT_FALSE(plot->IsTilling);
    // One more tick lets the plot take its tilled image and removes the action sprite.
    Tick();
    EXPECT_EQ(plot->ImageName(), "pole1.image");
    EXPECT_TRUE(All<TObrabotka>().empty());
    // A tilled plot is not tilled again.
    Click(*plot);
    EXPECT_TRUE(state.InputReady);
}

// The tilling sound starts once per action and follows SoundVolume changes while it plays. It
// restarts only when the host no longer reports it playing, and the end of the action stops it.
TEST_F(FieldTest, ATillingSoundStartsOnceAndAgainOnlyWhenItEnded) {
    Click(*game.Field.Obrab);
    state.SoundVolume = 70;
    // Keeps only host calls whose name starts with obrabotka (rfind at 0 is a prefix test), so
    // other sounds don't disturb the lists.
    auto only = [](const std::vector<std::string>& calls) {
        std::vector<std::string> out;
        for (const std::string& c : calls)
            if (c.rfind("obrabotka", 0) == 0) out.push_back(c);
        return out;
    };
    Click(*Plot(0));
    Ticks(60);
    EXPECT_EQ(only(host.played), std::vector<std::string>{"obrabotka_1.mp3"});
    EXPECT_EQ(only(host.volumes), std::vector<std::string>{"obrabotka_1.mp3=70"});
    // The player turns the sound down mid-action: the running sound follows.
    state.SoundVolume = 30;
    Ticks(10);
    EXPECT_EQ(only(host.volumes), (std::vector<std::string>{"obrabotka_1.mp3=70", "obrabotka_1.mp3=30"}));
    // The sound is shorter than the action: when it ends, it starts again.
    host.playing.erase("obrabotka_1.mp3");
    Ticks(10);
    EXPECT_EQ(only(host.played), (std::vector<std::string>{"obrabotka_1.mp3", "obrabotka_1.mp3"}));
    // The restart adds no volume call: the list still holds only the 70 and the 30.
    EXPECT_EQ(only(host.volumes).size(), 2u);
    // The action's end stops it.
    Ticks(300);
    EXPECT_EQ(Plot(0)->GroundState, 1);
    EXPECT_EQ(only(host.played).size(), 2u);
    EXPECT_EQ(host.playing.count("obrabotka_1.mp3"), 0u);
}

// One plot goes through its whole cycle: tilled by hand, then sown from a small bag (tool 3,
// cursor 3), which drops to two uses, with the wheat three Z above the plot. Times count from the
// sowing click: stage 1 by 301 ticks, ripe on the tick after 1500.
TEST_F(FieldTest, SowGrowRipenReapUnload) {
    TPole* plot = Plot(4);
    MakeTilled(plot);
    auto* bag = Buy<TSemenaSmall>(150, 300);
    Tick();
    Click(*bag);
    EXPECT_EQ(state.CurrentTool, 3);
    EXPECT_EQ(host.cursor, 3);
    const std::int64_t sown = state.GameTicks;
    Click(*plot);
    EXPECT_EQ(bag->Uses, 2);
    ASSERT_TRUE(plot->Wheat);
    TPshenica* wheat = plot->Wheat.Get();
    EXPECT_EQ(wheat->Z(), plot->Z() + 3);
    while (!state.InputReady) Tick();  // the bag finishes tipping
    EXPECT_EQ(plot->CropState, 2);
    while (state.GameTicks < sown + 301) Tick();
    EXPECT_EQ(wheat->Stage, 1);
    EXPECT_FLOAT_EQ(wheat->Y, plot->Y - 4);
    while (state.GameTicks < sown + 1500) Tick();
    // At exactly sown + 1500 it is not yet ripe; ripening takes the next tick.
    EXPECT_FALSE(wheat->Ripe);
    Tick();
    EXPECT_TRUE(wheat->Ripe);
    EXPECT_EQ(wheat->ImageName(), "pshenica6.image");
    EXPECT_FLOAT_EQ(wheat->X, plot->X - 19);

    Click(*game.Field.Sbor);
    EXPECT_EQ(host.cursor, 10);
    // Reaping brings the plot back to ground and crop state 0 and adds one to both the scythe load
    // and WheatHarvested.
    Click(*plot);
    EXPECT_TRUE(plot->IsHarvesting);
    while (!state.InputReady) Tick();
    EXPECT_EQ(state.ScytheLoad, 1);
    EXPECT_EQ(state.WheatHarvested, 1);
    EXPECT_EQ(host.cursor, 11);  // the scythe in hand shows its load
    EXPECT_EQ(plot->GroundState, 0);
    EXPECT_EQ(plot->CropState, 0);
    EXPECT_FALSE(plot->HasCrop);
    // Refreshes StockTotal before the warehouse click, since Tick alone leaves it as it was.
    TickWithTotal();
    // Unloading moves the scythe load into Stock[0], empties the scythe and puts the tool down
    // (tool 0, cursor 1).
    Click(*game.Field.Sklad, 40, 40);
    EXPECT_EQ(state.Stock[0], 1);
    EXPECT_EQ(state.ScytheLoad, 0);
    EXPECT_EQ(state.CurrentTool, 0);
    EXPECT_EQ(host.cursor, 1);
}

// Fertiliser (tool 4) goes on a bare plot once, and a second click on it is ignored. Reaping a
// fertilised plot leaves it tilled (ground and crop 1) and clears Fertilised. A crop lost to a
// disaster instead keeps Fertilised and goes to ground 0.
TEST_F(FieldTest, FertilisedPlotIsTilledAfterReaping) {
    TPole* plot = Plot(0);
    auto* fert = Buy<TUdobSmall>(150, 300);
    Tick();
    Click(*fert);
    EXPECT_EQ(state.CurrentTool, 4);
    Click(*plot);  // a bare plot can be fertilised
    EXPECT_TRUE(plot->Fertilised);
    while (!state.InputReady) Tick();
    Click(*plot);  // already fertilised: ignored
    EXPECT_TRUE(state.InputReady);
    EXPECT_EQ(fert->Uses, 2);
    // Make it ripe and reap it.
    MakeRipe(plot);
    Click(*game.Field.Sbor);
    Click(*plot);
    while (!state.InputReady) Tick();
    EXPECT_EQ(plot->GroundState, 1);
    EXPECT_EQ(plot->CropState, 1);
    EXPECT_FALSE(plot->Fertilised);
}

// A full scythe refuses to reap: at level 2 it holds 9, and with load 9 the click leaves input
// ready and the plot unharvested. With load 3, a reap brings the load to 4 and the cursor to 24,
// five below the full cursor 29, as 4 is five below 9.
TEST_F(FieldTest, FullScytheCannotReap) {
    TPole* plot = Plot(0);
    MakeRipe(plot);
    game.Field.Sbor->Level = 2;
    // This tick sets ScytheCapacity from the new level.
    Tick();
    state.ScytheLoad = state.ScytheCapacity;  // 9 at level 2
    Click(*game.Field.Sbor);
    EXPECT_EQ(host.cursor, 29);
    Click(*plot);
    EXPECT_TRUE(state.InputReady);
    EXPECT_FALSE(plot->IsHarvesting);
    // With room for one more the cursor counts up: level 2 with 4 carried.
    state.ScytheLoad = 3;
    Click(*game.Field.Sbor);
    Click(*plot);
    while (!state.InputReady) Tick();
    EXPECT_EQ(host.cursor, 24);
}

// LoseCrop during a reap gives no load and no harvest count. During a sow it means no wheat grows,
// even 2000 ticks on. Either way the plot ends at CropState 0 and can be tilled again.
TEST_F(FieldTest, LostCropGivesNothingAndLeavesThePlotUsable) {
    // Lost while it is being reaped.
    TPole* plot = Plot(0);
    MakeRipe(plot);
    Click(*game.Field.Sbor);
    Click(*plot);
    ASSERT_TRUE(plot->IsHarvesting);
    plot->LoseCrop();
    while (!state.InputReady) Tick();
    EXPECT_EQ(state.ScytheLoad, 0);
    EXPECT_EQ(state.WheatHarvested, 0);
    EXPECT_EQ(plot->CropState, 0);
    // Lost while it is being sown.
    TPole* other = Plot(1);
    MakeTilled(other);
    auto* bag = Buy<TSemenaSmall>(150, 300);
    Tick();
    Click(*bag);
    Click(*other);
    other->LoseCrop();
    while (!state.InputReady) Tick();
    EXPECT_EQ(other->CropState, 0);
    EXPECT_FALSE(other->HasCrop);
    Ticks(2000);
    EXPECT_TRUE(All<TPshenica>().empty());
    // And it can be tilled again.
    Click(*game.Field.Obrab);
    Click(*other);
    EXPECT_TRUE(other->IsTilling);
}

// Each case gives a level, stock total, scythe load and tool. Level 1 holds 18 and level 2 holds
// 36. A stock of 16 plus 3 carried takes 2 and keeps 1; at 18 or more nothing moves and the full
// message appears; at level 2, 30 plus 3 fits. In every case the tool goes down.
TEST_F(FieldTest, WarehouseUnloading) {
    struct Case {
        const char* what;
        int level, total, load, tool;
        int stock0After, loadAfter;
        bool message, effect;
    };
    const Case cases[] = {
        {"partly free takes what fits", 1, 16, 3, 2, 2 + 16, 1, false, true},
        {"full refuses with a message", 1, 18, 3, 2, 18, 3, true, false},
        {"over full refuses too", 1, 20, 3, 2, 20, 3, true, false},
        {"empty scythe: nothing", 1, 5, 0, 2, 5, 0, false, false},
        {"level 2 holds 36", 2, 30, 3, 2, 33, 0, false, true},
        {"any other tool only drops it", 1, 0, 3, 1, 0, 3, false, false},
    };
    for (const Case& c : cases) {
        // A fresh fixture per case, so no stock, level or message from another case carries over.
        GameFixture f;
        f.game.NewGame();
        f.state.GameScreen = 7;
        f.game.Field.Sklad->Level = std::uint8_t(c.level);
        f.Tick();
        f.state.Stock[0] = c.total;
        f.state.StockTotal = c.total;
        f.state.ScytheLoad = c.load;
        f.state.CurrentTool = std::uint8_t(c.tool);
        // Calls the handler directly, so no pointer position or hit test is involved.
        f.game.Field.Sklad->OnLMouseDown();
        EXPECT_EQ(f.state.Stock[0], c.stock0After) << c.what;
        EXPECT_EQ(f.state.ScytheLoad, c.loadAfter) << c.what;
        EXPECT_EQ(f.state.CurrentTool, 0) << c.what;
        EXPECT_EQ(f.host.cursor, 1) << c.what;
        auto messages = f.All<TGameMessage>();
        EXPECT_EQ(!messages.empty(), c.message) << c.what;
        if (c.message) {
            EXPECT_EQ(messages[0]->Text, "Склад заполнен!");
        }
    }
}

// "Склад заполнен!" rises where the warehouse's level and capacity show
// under the pointer: the info steps aside while the message lives.
TEST_F(FieldTest, TheFullMessageDoesNotLieOverTheWarehouseInfo) {
    // The hover info stays hidden for each of the message's kLifeTicks ticks and shows again
    // afterwards, while the pointer is still over the warehouse.
    TSklad& sklad = *game.Field.Sklad;
    state.GameScreen = 7;
    Tick();
    sklad.OnMouseEnter();
    EXPECT_TRUE(sklad.InfoShown());
    // Stock at capacity, with a scythe carrying load in hand, makes the click refuse with the
    // message.
    state.Stock[0] = state.SkladCapacity;
    state.StockTotal = state.SkladCapacity;
    state.ScytheLoad = 2;
    state.CurrentTool = 2;
    sklad.OnLMouseDown();
    ASSERT_EQ(All<TGameMessage>().size(), 1u);
    for (int i = 0; i < TGameMessage::kLifeTicks; ++i) {
        EXPECT_FALSE(sklad.InfoShown()) << i;
        Tick();
    }
    EXPECT_TRUE(sklad.InfoShown());
    sklad.OnMouseLeave();
    EXPECT_FALSE(sklad.InfoShown());
}

TEST_F(FieldTest, FillBarStripFollowsTheStock) {
    AddImage("progress.frame", 20, 83);  // H = 83: the strip's largest scale is 39.5
    TProgressBar* bar = game.Field.SkladBar.Get();
    struct Case {
        int total;
        float scale;
    };
    // Even one unit shows: the strip never shrinks below a few pixels while
    // the warehouse holds anything.
    for (const Case& c : {Case{9, 19.75f}, Case{18, 39.5f}, Case{40, 39.5f}, Case{0, 0.0f}, Case{1, 5.0f},
                          Case{2, 5.0f}, Case{3, 39.5f / 6}}) {
        // Scale is 39.5 × total / 18, the level-1 capacity, capped at 39.5 and raised to 5 for any
        // nonzero total. So 9 gives 19.75 and 3 gives 39.5 / 6; 1 and 2 (2.19 and 4.39) both give
        // 5, and 40 gives 39.5.
        state.StockTotal = c.total;
        Tick();
        EXPECT_FLOAT_EQ(bar->Strip->ScaleY, c.scale) << c.total;
        // Y is 160 + 41.5 - scale - 2, so the strip's Y falls by as much as its scale rises.
        EXPECT_FLOAT_EQ(bar->Strip->Y, 160 + 41.5f - c.scale - 2) << c.total;
    }
}

// Bags away from the shelves (a click on a shelf puts the bag in hand down
// there first).
TEST_F(FieldTest, BagsInHand) {
    auto* fert = Buy<TUdobBig>(300, 620);
    auto* seeds = Buy<TSemenaSmall>(360, 620);
    Tick();
    Click(*fert);
    Tick();
    Click(*seeds);  // small seeds do not drop the fertiliser
    EXPECT_TRUE(fert->InHand);
    EXPECT_TRUE(seeds->InHand);
    EXPECT_EQ(state.CurrentTool, 3);
    // Both bags in hand follow the pointer.
    Mouse(InputType::MouseMove, 600, 500);
    Tick();
    EXPECT_FLOAT_EQ(seeds->X, 600);
    EXPECT_FLOAT_EQ(fert->Y, 500);
    Click(*seeds, 0, 0);  // in hand: takes no clicks (empty HitRect)
    EXPECT_TRUE(seeds->HitRect.Empty());
    // Sow three plots: the seed bag empties, dies and drops everything.
    SpriteRef<TSemenaSmall> seedsRef = seeds;
    for (int i = 0; i < 3; ++i) {
        TPole* plot = Plot(i);
        MakeTilled(plot);
        // StartSowing is called on the plot directly, and it draws on the seed bag in hand just as
        // a click would.
        plot->StartSowing();
        while (!state.InputReady) Tick();
    }
    // After three sowings the small bag has no uses left: this tick removes it, sends the
    // fertiliser back to its home X 300 and sets the cursor back to 1.
    Tick();
    EXPECT_FALSE(seedsRef) << "the empty bag is gone";
    EXPECT_FALSE(fert->InHand);
    EXPECT_FLOAT_EQ(fert->X, 300);  // back home
    EXPECT_EQ(host.cursor, 1);
}

TEST_F(FieldTest, BigBagCountsItsFifteenUses) {
    auto* big = Buy<TSemenaBig>(150, 300);
    Tick();
    Click(*big);
    big->Uses -= 1;
    Tick();
    EXPECT_EQ(big->ImageName(), "semena_big1.image");
    EXPECT_EQ(big->Uses, 14);
    // With one use left, one sowing empties the bag; the next tick removes it and puts the tool
    // down.
    big->Uses = 1;
    TPole* plot = Plot(0);
    MakeTilled(plot);
    plot->StartSowing();
    Tick();
    EXPECT_TRUE(big->Dead());
    EXPECT_EQ(state.CurrentTool, 0);
    EXPECT_EQ(host.cursor, 1);
}

// Only one big bag is held at a time: taking the second sends the first back to its home X 300.
TEST_F(FieldTest, TakingABigBagPutsTheOtherBack) {
    auto* first = Buy<TSemenaBig>(300, 620);
    auto* second = Buy<TSemenaBig>(360, 620);
    Tick();
    Click(*first);
    // Held bags follow the pointer, so the first bag leaves X 300 here, and the later check shows
    // it went home.
    Mouse(InputType::MouseMove, 700, 600);
    Tick();
    Click(*second);
    EXPECT_FALSE(first->InHand);
    EXPECT_FLOAT_EQ(first->X, 300);
    EXPECT_TRUE(second->InHand);
}

TEST_F(FieldTest, ShelfTwoBecomesTheBagsHome) {
    auto* bag = Buy<TUdobSmall>(150, 300);
    Tick();
    Click(*bag);
    // Holding a bag, a press at 800,300 puts it down there and makes that its home. DropTool later
    // returns it to 800,300, not to where it was bought.
    Mouse(InputType::LeftDown, 800, 300);  // shelf 2
    EXPECT_FALSE(bag->InHand);
    EXPECT_FLOAT_EQ(bag->HomeX, 800);
    EXPECT_FLOAT_EQ(bag->X, 800);
    Tick();
    Click(*bag);
    game.Field.DropTool();
    EXPECT_FLOAT_EQ(bag->X, 800);
    EXPECT_FLOAT_EQ(bag->Y, 300);
}

// Each case gives money, an item and the money expected after. Small seeds cost 30, big seeds 140,
// item 2 costs 15 and item 3 costs 70 (500 to 430). An item shows red (Red 255, Green 0) only when
// it can't be bought. A bag that is bought lands within X 125–219 and Y 220–419, closes the menu
// and shows the hoe again.
TEST_F(FieldTest, SeedShopSellsOneBagPerOpening) {
    struct Case {
        int money;
        int item;  // 0 small seeds .. 3 big fertiliser
        bool bought;
        int moneyAfter;
    };
    const Case cases[] = {{29, 0, false, 29}, {30, 0, true, 0}, {15, 2, true, 0}, {139, 1, false, 139}, {500, 3, true, 430}};
    for (const Case& c : cases) {
        GameFixture f;
        f.game.NewGame();
        f.state.GameScreen = 7;
        f.state.Money = c.money;
        f.state.ShopMenuOpen = true;
        f.game.Screens.ShopMenuShow();
        f.Tick();
        auto items = f.All<TShopItem>();
        ASSERT_EQ(items.size(), 4u);
        EXPECT_EQ(items[std::size_t(c.item)]->Red == 255 && items[std::size_t(c.item)]->Green == 0, !c.bought)
            << "red when unaffordable";
        EXPECT_FALSE(f.game.Field.Obrab->Visible) << "the menu covers the hoe";
        items[std::size_t(c.item)]->OnLMouseDown();
        // Only one bag sells per opening: with 500, the money drops by 70 once, not twice.
        items[std::size_t(c.item)]->OnLMouseDown();  // a second click in the same moment
        EXPECT_EQ(f.state.Money, c.moneyAfter) << c.money;
        EXPECT_EQ(f.All<TBag>().size(), c.bought ? 1u : 0u) << c.money;
        if (c.bought) {
            TBag* bag = f.All<TBag>()[0];
            EXPECT_GE(bag->X, 125);
            EXPECT_LT(bag->X, 220);
            EXPECT_GE(bag->Y, 220);
            EXPECT_LT(bag->Y, 420);
            EXPECT_FALSE(f.state.ShopMenuOpen);
            EXPECT_TRUE(f.game.Field.Obrab->Visible);
        }
    }
}

// A saved game keeps 200 bags of each kind: the shop sells none beyond,
// says so, and takes no money; the other kinds still sell, and a bag used
// up makes room again.
TEST_F(FieldTest, TheSeedShopSellsNoBagASaveCannotKeep) {
    // Fills the small seeds up to kMaxBagsOfAKind, 200, through AddBag, without buying.
    for (int i = 0; i < FieldController::kMaxBagsOfAKind; ++i) game.Field.AddBag(BagKind::SmallSeeds, 130, 250, 40);
    state.Money = 1000;
    auto openShop = [&] {
        state.ShopMenuOpen = true;
        game.Screens.ShopMenuShow();
        Tick();
    };
    // Shop items are indexed by BagKind.
    auto item = [&](BagKind kind) { return All<TShopItem>().at(std::size_t(kind)); };
    openShop();
    Click(*item(BagKind::SmallSeeds));
    EXPECT_EQ(state.Money, 1000) << "nothing charged";
    EXPECT_EQ(All<TSemenaSmall>().size(), 200u);
    ASSERT_TRUE(game.Messages.GameMessage);
    EXPECT_EQ(game.Messages.GameMessage->Text, "Больше мешков не поместится!");
    EXPECT_LT(game.Messages.GameMessage->Y, game.Screens.ShopMenu->Y) << "above the shop";
    Click(*item(BagKind::BigSeeds));
    EXPECT_EQ(state.Money, 1000 - 140) << "another kind still sells";
    EXPECT_EQ(All<TSemenaBig>().size(), 1u);

    // A bag with no uses left is removed on the next tick, leaving 199, so the next small-seed
    // purchase goes through and brings the count back to 200.
    All<TSemenaSmall>()[7]->Uses = 0;
    Tick();
    openShop();
    Click(*item(BagKind::SmallSeeds));
    EXPECT_EQ(state.Money, 1000 - 140 - 30);
    Tick();
    EXPECT_EQ(All<TSemenaSmall>().size(), 200u);
}

// Each upgrade button charges its first price and does nothing with less; from the next tick it
// shows the second price. Warehouse and hoe cost 350 then 1200, the scythe 600 then 1500. With
// both prices in hand two buys reach level 3. A further click at level 3 changes nothing, and the
// button dies on the next tick.
TEST_F(FieldTest, UpgradesByLevel) {
    struct Case {
        int kind;
        int priceAt1, priceAt2;
    };
    const Case cases[] = {{TUpgrade::Warehouse, 350, 1200}, {TUpgrade::Hoe, 350, 1200}, {TUpgrade::Scythe, 600, 1500}};
    for (const Case& c : cases) {
        GameFixture f;
        f.game.NewGame();
        f.state.GameScreen = 7;
        f.Tick();
        TUpgrade* button = c.kind == TUpgrade::Warehouse ? f.game.Field.SkladUpgrade.Get()
                           : c.kind == TUpgrade::Hoe     ? f.game.Field.ObrabUpgrade.Get()
                                                         : f.game.Field.SborUpgrade.Get();
        EXPECT_EQ(button->Price(), c.priceAt1) << c.kind;
        f.state.Money = c.priceAt1 - 1;
        button->OnLMouseDown();
        EXPECT_EQ(button->TargetLevel(), 1) << "too poor";
        EXPECT_EQ(f.state.UpgradesDone, 0);
        f.state.Money = c.priceAt1 + c.priceAt2;
        button->OnLMouseDown();
        EXPECT_EQ(button->TargetLevel(), 2);
        EXPECT_EQ(f.state.Money, c.priceAt2);
        f.Tick();
        EXPECT_EQ(button->Price(), c.priceAt2);
        button->OnLMouseDown();
        button->OnLMouseDown();  // a second quick click at level 3
        EXPECT_EQ(button->TargetLevel(), 3);
        EXPECT_EQ(f.state.Money, 0);
        EXPECT_EQ(f.state.UpgradesDone, 2);
        EXPECT_EQ(f.host.played.back(), "upgrade.mp3");
        f.Tick();
        EXPECT_TRUE(button->Dead());
    }
    // What the levels mean.
    GameFixture f;
    f.game.NewGame();
    f.game.Field.Sklad->Level = 3;
    f.game.Field.Obrab->Level = 2;
    f.game.Field.Sbor->Level = 3;
    f.Tick();
    // Warehouse capacity doubles with each level: 18, 36, 72.
    EXPECT_EQ(f.state.SkladCapacity, 72);
    EXPECT_EQ(f.state.TillTime, 3);
    EXPECT_EQ(f.state.HarvestTime, 1);
    EXPECT_EQ(f.state.ScytheCapacity, 18);
}

// Two clicks that land in one frame pay each level its own price: the
// second buys level 3 only with the level-3 price in hand.
TEST_F(FieldTest, TwoUpgradeClicksInOneFramePayEachLevelsPrice) {
    struct Case {
        int kind;
        int priceAt1, priceAt2;
    };
    const Case cases[] = {{TUpgrade::Warehouse, 350, 1200}, {TUpgrade::Hoe, 350, 1200}, {TUpgrade::Scythe, 600, 1500}};
    for (const Case& c : cases) {
        for (const bool enough : {false, true}) {
            GameFixture f;
            f.game.NewGame();
            f.state.GameScreen = 7;
            f.Tick();
            TUpgrade* button = c.kind == TUpgrade::Warehouse ? f.game.Field.SkladUpgrade.Get()
                               : c.kind == TUpgrade::Hoe     ? f.game.Field.ObrabUpgrade.Get()
                                                             : f.game.Field.SborUpgrade.Get();
            // Twice the first price is less than both prices together.
            f.state.Money = enough ? c.priceAt1 + c.priceAt2 : 2 * c.priceAt1;
            // The first click raises the price at once, so the second click is judged against the
            // level-3 price. With 700 for the warehouse, 350 is left after level 2, short of 1200,
            // so only one level is bought.
            button->OnLMouseDown();
            EXPECT_EQ(button->Price(), c.priceAt2) << "the next level's price at once";
            button->OnLMouseDown();
            SCOPED_TRACE("kind " + std::to_string(c.kind) + (enough ? " with both prices" : " with twice the first"));
            EXPECT_EQ(button->TargetLevel(), enough ? 3 : 2);
            EXPECT_EQ(f.state.Money, enough ? 0 : c.priceAt1);
            EXPECT_EQ(f.state.UpgradesDone, enough ? 2 : 1);
        }
    }
    // What the new level means holds from the click, not from the next tick.
    TUpgrade* warehouse = game.Field.SkladUpgrade.Get();
    state.Money = 350;
    warehouse->OnLMouseDown();
    // 36 is the level-2 capacity, already in place before any tick.
    EXPECT_EQ(state.SkladCapacity, 36);
    EXPECT_EQ(game.Field.Sklad->ImageName(), "sklad2.image");
}

// The first enlargement (400) grows the field to 25 plots: the 16 new ones take Kind 1 to 16 and
// the first sits at X 357, Y 198, Z 5. A new button at X 670 sells the next for 900. That brings
// 49 plots whose Kind runs on to 40, with the first new one at Z 0. The double click buys only
// once, so 400 + 900 leaves exactly 0.
TEST_F(FieldTest, FieldEnlargementNumbersItsPlots) {
    TUpgrade* button = game.Field.PoleUpgrade.Get();
    state.Money = 400 + 900;
    button->OnLMouseDown();
    EXPECT_EQ(state.PoleLevel, 2);
    auto plots = All<TPole>();
    ASSERT_EQ(plots.size(), 25u);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(plots[std::size_t(9 + i)]->Kind, i + 1);
    EXPECT_FLOAT_EQ(plots[9]->X, 357);
    EXPECT_FLOAT_EQ(plots[9]->Y, 198);
    EXPECT_EQ(plots[9]->Z(), 5);
    EXPECT_TRUE(button->Dead());
    TUpgrade* second = game.Field.PoleUpgrade.Get();
    ASSERT_NE(second, button);
    EXPECT_FLOAT_EQ(second->X, 670);
    Tick();
    EXPECT_EQ(second->Price(), 900);
    second->OnLMouseDown();
    second->OnLMouseDown();
    EXPECT_EQ(state.PoleLevel, 3);
    plots = All<TPole>();
    ASSERT_EQ(plots.size(), 49u);
    EXPECT_EQ(plots.back()->Kind, 40);  // ids go on from 16: 17 .. 40
    EXPECT_EQ(plots[25]->Z(), 0);
    EXPECT_EQ(state.Money, 0);
    EXPECT_EQ(state.UpgradesDone, 2);
    Tick();
    EXPECT_TRUE(second->Dead());
}

// Hovering over the hoe shows its info and tints it to Red 210; moving away hides the info and
// sets Red back to 255.
TEST_F(FieldTest, ToolHoverShowsItsInfo) {
    Mouse(InputType::MouseMove, 100, 500);
    EXPECT_TRUE(game.Field.Obrab->ShowInfo);
    EXPECT_EQ(game.Field.Obrab->Red, 210);
    Mouse(InputType::MouseMove, 600, 100);
    EXPECT_FALSE(game.Field.Obrab->ShowInfo);
    EXPECT_EQ(game.Field.Obrab->Red, 255);
}

}  // namespace
