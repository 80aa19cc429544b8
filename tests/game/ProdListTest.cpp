#include "TestHost.h"
#include "game/production/TProdList.h"

#include <gtest/gtest.h>

using namespace zelgara;
using zelgara::testing::GameFixture;

namespace {

TEST(ProdList, SlidesOutWhileHoveredAndCarriesItsTiles) {
    GameFixture f;
    f.state.TopZ = 10;  // the depth base when the game's objects are made
    f.game.NewGame();
    f.state.GameScreen = 7;
    TProdList* list = f.game.Production.ProdList.Get();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Z(), 10 + 55);
    auto tiles = f.All<TProdName>();
    ASSERT_EQ(tiles.size(), 13u);
    f.Tick();
    // Closed: it rests at the edge and its tiles sit at their places on it.
    EXPECT_FLOAT_EQ(list->X, -120);
    EXPECT_FLOAT_EQ(tiles[12]->X, -120 + 64);
    EXPECT_FLOAT_EQ(tiles[12]->Y, 80 + 327);
    EXPECT_EQ(tiles[5]->StockIndex(), 9);  // the buns tile
    EXPECT_EQ(tiles[6]->StockIndex(), 4);  // first-grade flour in the second column
    // The visible edge takes the pointer; it slides out 7 pixels a tick and
    // stops within 8 of x 0.
    f.Mouse(InputType::MouseMove, 5, 200);
    ASSERT_TRUE(list->Hovered);
    for (int i = 0; i < 30; ++i) f.Tick();
    EXPECT_GE(list->X, -8);
    EXPECT_LE(list->X, 0);
    EXPECT_FLOAT_EQ(tiles[0]->X, list->X + 10);
    // A tile lies on the panel: pointing at it keeps the panel open.
    f.Mouse(InputType::MouseMove, int(tiles[3]->X) + 10, int(tiles[3]->Y) + 10);
    EXPECT_TRUE(list->Hovered);
    EXPECT_TRUE(tiles[3]->Hovered);
    f.Mouse(InputType::MouseMove, 600, 600);
    for (int i = 0; i < 30; ++i) f.Tick();
    EXPECT_LT(list->X, -112);
}

}  // namespace
