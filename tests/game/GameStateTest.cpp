#include "TestHost.h"
#include "game/Game.h"
#include "platform/GameRandom.h"
#include "platform/Text1251.h"

#include <gtest/gtest.h>

using namespace zelgara;

namespace {

std::size_t Occurrences(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + what.size())) ++n;
    return n;
}

TEST(NewGame, StartingValues) {
    zelgara::testing::GameFixture f;
    Game& game = f.game;
    GameState& s = game.State;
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
    for (int i = 0; i < 200; ++i) name += "Ж";  // two UTF-8 bytes each
    game.State.PlayerName = name;
    game.SetStartConst();
    const std::string& g = game.State.GreetingTexts[9];
    EXPECT_EQ(CountCodepoints(g), 255u);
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
    EXPECT_EQ(ReplaceAll("aXbXc", "X", "XX"), "aXXbXXc");
    EXPECT_EQ(ReplaceAll("%a%%a%", "%a%", "%"), "%%");
    EXPECT_EQ(ReplaceAll("none", "X", "Y"), "none");
    EXPECT_EQ(ReplaceAll("XXX", "XX", "Y"), "YX");
}

TEST(IntervalTimer, DueAtStartPlusSecondsTimesSixty) {
    EXPECT_FALSE(IntervalElapsed(100, 2, 219));
    EXPECT_TRUE(IntervalElapsed(100, 2, 220));
    EXPECT_TRUE(IntervalElapsed(0, 0, 0));
    // 64-bit: no overflow for long games.
    EXPECT_FALSE(IntervalElapsed(std::int64_t(1) << 40, 1200, (std::int64_t(1) << 40) + 71999));
}

}  // namespace
