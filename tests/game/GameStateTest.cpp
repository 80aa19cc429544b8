/*
 * Tests for how Game starts a new game and builds its texts, and for the helpers these rely on:
 * ReplaceAll, IntervalElapsed and the saturating sums. Each test makes a fresh GameFixture, sets
 * fields on its GameState, calls one entry point such as NewGame, SetStartConst, Tick or a
 * controller method, and checks the fields that step writes. The last tests push values to the
 * ends of their type and check that the game's own steps clamp them instead of wrapping.
 */
#include "TestHost.h"
#include "game/Game.h"
#include "game/field/TBag.h"
#include "game/field/TPole.h"
#include "game/field/TPshenica.h"
#include "game/messages/TGameMessage.h"
#include "game/production/TBuilding.h"
#include "game/production/TIndikator.h"
#include "game/state/GameIds.h"
#include "game/state/Saturating.h"
#include "platform/GameRandom.h"
#include "platform/Text1251.h"

#include <gtest/gtest.h>

#include <limits>

using namespace zelgara;

namespace {

// Counts non-overlapping matches, because each search resumes just past the previous hit: "aaa"
// holds "aa" once. Callers pass a non-empty pattern.
std::size_t Occurrences(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + what.size())) ++n;
    return n;
}

TEST(NewGame, StartingValues) {
    zelgara::testing::GameFixture f;
    Game& game = f.game;
    GameState& s = game.State;
    // Each value here differs from its starting value, so every check below shows that NewGame
    // reset the field rather than left it as it was.
    s.Money = 12345;
    s.Stock[4] = 9;
    s.GameTicks = 777;
    s.RewardGot[18] = true;
    s.WheatHarvested = 40;
    s.PlaySeconds = 99;
    s.PlayerName = "Маша";
    game.NewGame();
    EXPECT_EQ(s.Money, 300);
    for (int v : s.Stock) EXPECT_EQ(v, 0);
    EXPECT_EQ(s.GameTicks, 0);
    EXPECT_EQ(s.PoleLevel, 1);
    EXPECT_EQ(s.PlotCount, 0);
    EXPECT_EQ(s.TopZ, 35);
    EXPECT_EQ(s.TutorialStep, 1);
    EXPECT_EQ(s.GameStage, 1);
    EXPECT_EQ(s.SkladCapacity, 18);
    EXPECT_EQ(s.ScytheCapacity, 3);
    EXPECT_EQ(s.TillTime, 5);
    EXPECT_EQ(s.HarvestTime, 5);
    EXPECT_TRUE(s.InputReady);
    EXPECT_FALSE(s.RewardGot[18]);
    EXPECT_EQ(s.WheatHarvested, 0);
    EXPECT_EQ(s.PlaySeconds, 0);
    EXPECT_EQ(s.LastEventText, "Пока ещё ничего не произошло...");
    // The intervals are drawn at random, so only their half-open ranges are checked.
    EXPECT_GE(s.DogovorInterval, 60);
    EXPECT_LT(s.DogovorInterval, 130);
    EXPECT_GE(s.EvilInterval, 600);
    EXPECT_LT(s.EvilInterval, 1200);
    // The creature timers start from the previous game's clock, before it
    // is set back to 0.
    EXPECT_EQ(s.BeeTimerStart, 777);
    EXPECT_EQ(s.MouseTimerStart, 777);
    EXPECT_GE(s.BeeInterval, 30);
    EXPECT_LT(s.BeeInterval, 60);
    // NewGame puts the player's name into the tutorial texts, so the name set above must show up
    // in them.
    EXPECT_EQ(s.TutorialTexts[0],
              "Добро пожаловать в режим обучения, Маша! Чтобы закрыть эту подсказку, просто кликните на неё.");
    EXPECT_EQ(s.TutorialTexts[17],
              "Торгуйте, выполняйте задания, получайте награды! Успехов и богатого Вам урожая, Маша!");
}

TEST(NewGame, TextsAreKeptExactly) {
    zelgara::testing::GameFixture f;
    Game& game = f.game;
    game.SetStartConst();
    const GameState& s = game.State;
    EXPECT_EQ(s.FirmNames[0], "Сеть магазинов \"Доступно!\"");
    EXPECT_EQ(s.FirmNames[21], "Компания \"TS - export\"");
    EXPECT_EQ(s.EventTexts[3], "Из-за  перебоев с горючим вы потеряли небольшую часть посевов!");
    EXPECT_EQ(s.TutorialTexts[9],
              "Это таймер сделки. Необходимо вовремя собрать товар для заказчика на складе, иначе "
              "контракт \"сгорит\" и Вы потеряете залог!");
    EXPECT_EQ(s.TutorialTexts[16], "Но будьте внимательны! Вы не сможете вернуть товар с рынка обратно на склад!");
}

TEST(SetStartConst, PlayerNameInGreetings) {
    struct Case {
        const char* name;
        int greeting;
        const char* want;  // nullptr: only the checks below
    };
    const Case cases[] = {
        {"Вася", 7, "Здравствуйте! Вася, выручайте! Срочно нужно:"},
        {"", 10, "Здравствуйте, ! Магазинам города срочно требуется:"},
        // A name that looks like the placeholder is put in once, not again.
        {"%playername%", 7, "Здравствуйте! %playername%, выручайте! Срочно нужно:"},
        {"%play%playername%name%", 4,
         "%play%playername%name%, доброго времени суток! В связи с хорошим спросом, закупаем продукт:"},
    };
    // A new fixture for each case keeps one case's name out of the next case's texts.
    for (const Case& c : cases) {
        zelgara::testing::GameFixture f;
        Game& game = f.game;
        game.State.PlayerName = c.name;
        game.SetStartConst();
        EXPECT_EQ(game.State.GreetingTexts[c.greeting], c.want) << c.name;
    }
}

TEST(SetStartConst, LongGreetingsAreCutTo255Characters) {
    zelgara::testing::GameFixture f;
    Game& game = f.game;
    std::string name;
    // With the 14-character "Здравствуйте! " prefix the greeting runs past 255 characters, so it
    // must be cut.
    for (int i = 0; i < 200; ++i) name += "Ж";  // two UTF-8 bytes each
    game.State.PlayerName = name;
    game.SetStartConst();
    const std::string& g = game.State.GreetingTexts[9];
    // The cut counts characters, not bytes. The UTF-8 string is longer than 255 bytes, but in
    // CP1251 each character is one byte, so both measures give 255.
    EXPECT_EQ(CountCodepoints(g), 255u);
    // rfind from position 0 only matches at the start, so this checks the prefix.
    EXPECT_EQ(g.rfind("Здравствуйте! ЖЖЖ", 0), 0u);
    EXPECT_EQ(Utf8ToCp1251(g).size(), 255u);
    // The tutorial texts are not short texts: they keep the whole name.
    EXPECT_EQ(Occurrences(game.State.TutorialTexts[0], name), 1u);
    // A greeting that fits is untouched.
    game.State.PlayerName = "Жанна";
    game.SetStartConst();
    EXPECT_EQ(game.State.GreetingTexts[8], "Здравствуйте! Жанна, в наш магазин срочно нужно:");
}

TEST(ReplaceAll, LeftToRightWithoutRescanning) {
    // The inserted "XX" is not scanned again, or the replacement would never end. "XXX" with "XX"
    // shows that matches are taken left to right: the first two X become Y and the last X stays.
    EXPECT_EQ(ReplaceAll("aXbXc", "X", "XX"), "aXXbXXc");
    EXPECT_EQ(ReplaceAll("%a%%a%", "%a%", "%"), "%%");
    EXPECT_EQ(ReplaceAll("none", "X", "Y"), "none");
    EXPECT_EQ(ReplaceAll("XXX", "XX", "Y"), "YX");
}

TEST(IntervalTimer, DueAtStartPlusSecondsTimesSixty) {
    // Due when now reaches start + seconds * 60: 100 + 2 * 60 = 220, so 219 is not yet due.
    EXPECT_FALSE(IntervalElapsed(100, 2, 219));
    EXPECT_TRUE(IntervalElapsed(100, 2, 220));
    EXPECT_TRUE(IntervalElapsed(0, 0, 0));
    // 64-bit: no overflow for long games.
    EXPECT_FALSE(IntervalElapsed(std::int64_t(1) << 40, 1200, (std::int64_t(1) << 40) + 71999));
    // A start or a length at the end of the range is never due, not due at once.
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    // kMax - 10 + 60 goes past the top of the range, so this start is never due.
    EXPECT_FALSE(IntervalElapsed(kMax - 10, 1, kMax - 1));
    // kMax - 60 + 60 lands exactly on kMax, so it is due there.
    EXPECT_TRUE(IntervalElapsed(kMax - 60, 1, kMax));
    EXPECT_FALSE(IntervalElapsed(0, kMax, kMax - 1));
    // A due time below the range counts as passed: min + (-5 * 60) is due at 0.
    EXPECT_TRUE(IntervalElapsed(std::numeric_limits<std::int64_t>::min(), -5, 0));
}

// The delta is 64-bit and the int32 result is clamped: kMax - 5 + 17 gives kMax, and an int64
// extreme added to any value gives that end of int32.
TEST(Saturating, SumsStopAtTheEndsOfTheirType) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();
    constexpr long long kMinLL = std::numeric_limits<long long>::min();
    struct Case {
        std::int32_t value;
        long long delta;
        std::int32_t sum;
    };
    const Case cases[] = {
        {5, -7, -2},        {kMax - 5, 17, kMax}, {kMax, 1, kMax},          {kMin, -1, kMin},
        {kMin + 3, -4, kMin}, {0, kMax64, kMax},  {0, kMinLL, kMin},        {-1, kMinLL, kMin},
        {kMax, kMinLL, kMin}, {kMin, kMax64, kMax}, {100, 0, 100},
    };
    for (const Case& c : cases) EXPECT_EQ(SatAdd(c.value, c.delta), c.sum) << c.value << " + " << c.delta;
    EXPECT_EQ(SatSub(kMin + 1, 5), kMin);
    EXPECT_EQ(SatSub(std::int32_t(0), kMinLL), kMax);
    EXPECT_EQ(SatSub(std::int32_t(7), 10), -3);
    // The int64 overload clamps at the int64 ends in the same way.
    EXPECT_EQ(SatAdd(kMax64 - 1, 5), kMax64);
    EXPECT_EQ(SatAdd(std::int64_t(-2), kMinLL), std::numeric_limits<std::int64_t>::min());
    // SatInc and SatDec change the variable in place: kMax - 1 + 40 stops at kMax, then kMax -
    // kMax gives 0.
    std::int32_t money = kMax - 1;
    SatInc(money, 40);
    EXPECT_EQ(money, kMax);
    SatDec(money, kMax);
    EXPECT_EQ(money, 0);
}

// The game's own steps keep every value at its limit instead of wrapping
// it: the clock, the depth counter, the stock and the counters.
TEST(Saturating, GameValuesStopAtTheirLimits) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    using zelgara::testing::GameFixture;
    {
        GameFixture f;
        f.game.NewGame();
        // Two ticks from max - 1 would pass the top; the clock must stop at max.
        f.state.GameTicks = std::numeric_limits<std::int64_t>::max() - 1;
        f.Tick();
        f.Tick();
        EXPECT_EQ(f.state.GameTicks, std::numeric_limits<std::int64_t>::max());
        f.state.PlaySeconds = kMax;
        // Puts the clock one tick before 60, so the next tick lands on a whole second.
        f.state.GameTicks = 59;
        f.Tick();
        EXPECT_EQ(f.state.PlaySeconds, kMax);
    }
    {
        GameFixture f;
        f.game.NewGame();
        // The shop menu is opened on screen 7 with the depth counter already at its top, so every
        // item stacked above it must stay at kMax.
        f.state.GameScreen = 7;
        f.state.TopZ = kMax;
        f.state.ShopMenuOpen = true;
        f.game.Screens.ShopMenuShow();
        EXPECT_EQ(f.state.TopZ, kMax);
        for (TShopItem* item : f.All<TShopItem>()) EXPECT_EQ(item->Z(), kMax) << "above the menu, as far as it goes";
        f.game.Messages.ShowMessage(0, 0, 0, 0, "x");
        EXPECT_EQ(f.game.Messages.GameMessage->Z(), kMax);
    }
    {
        GameFixture f;
        f.game.NewGame();
        // The thirteen stocks together would pass the int32 top, so this checks that the total
        // stays at kMax.
        for (int i = 0; i <= 12; ++i) f.state.Stock[i] = kMax - i;
        f.game.Field.CountStock();
        EXPECT_EQ(f.state.StockTotal, kMax) << "a full warehouse, not a negative one";
        f.state.Stock[1] = kMax;
        // At level 3 the elevator takes 1 second a unit; 70 ticks cover the 60-tick unit and its
        // starting tick.
        TBuilding& elevator = f.game.Production.CreateBuilding(Building::Elevator, 3);
        f.state.GrainMade = kMax;
        elevator.Line(1)->SetQueue(1);
        for (int i = 0; i < 70; ++i) f.Tick();
        EXPECT_EQ(elevator.Line(1)->Queue(), 0) << "the unit was made";
        EXPECT_EQ(f.state.Stock[1], kMax);
        EXPECT_EQ(f.state.GrainMade, kMax);
    }
    {
        GameFixture f;
        f.game.NewGame();
        f.state.GameScreen = 7;
        f.Tick();
        TPole& plot = *f.All<TPole>().front();
        // Sets the ground and crop states that allow planting, then marks the wheat ripe so that
        // it can be reaped at once.
        plot.GroundState = 1;
        plot.CropState = 2;
        plot.PlantWheat();
        plot.Wheat->Ripe = true;
        f.state.WheatHarvested = kMax;
        // Selects the tool whose click on the plot reaps it, as the ScytheLoad check shows.
        f.state.CurrentTool = 2;
        plot.OnLMouseDown();
        // 6 seconds of ticks is longer than the 5-second HarvestTime that NewGame sets.
        for (int i = 0; i < 6 * 60; ++i) f.Tick();
        EXPECT_EQ(f.state.ScytheLoad, 1) << "reaped";
        EXPECT_EQ(f.state.WheatHarvested, kMax);
    }
}

}  // namespace
