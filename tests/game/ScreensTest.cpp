/*
 * Tests the game screen's buttons against a recording host: hover sounds and images, the seed and
 * construction menus, screen switching with group visibility and music, options, the notepad, the
 * gallery, floating messages, the logo's timing and the buttons shown after a new game. The
 * fixture creates the buttons, shows them, and sets screen 7, volume 40 and TopZ 35. It then ticks
 * so the buttons publish their hit rectangles. ClickButton moves, presses and releases 5 pixels
 * inside a button's corner.
 */
#include "TestHost.h"
#include "game/messages/TForceForm.h"
#include "game/messages/TGameMessage.h"
#include "game/screens/TGameBtn.h"
#include "game/screens/TLogo.h"
#include "game/screens/TShopMenu.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace zelgara;
using zelgara::testing::GameFixture;

namespace {

struct ScreensTest : ::testing::Test, GameFixture {
    ScreensTest() {
        game.Screens.GameButtonsCreate();
        game.Screens.GameButtonsVisible();
        state.GameScreen = 7;
        state.SoundVolume = 40;
        state.TopZ = 35;
        Tick();  // buttons publish their rectangles
    }
    TGameBtn* Button(int kind) { return game.Screens.GameButton(kind); }
    void ClickButton(int kind) {
        TGameBtn* b = Button(kind);
        Mouse(InputType::MouseMove, int(b->X) + 5, int(b->Y) + 5);
        Mouse(InputType::LeftDown, int(b->X) + 5, int(b->Y) + 5);
        Mouse(InputType::LeftUp, int(b->X) + 5, int(b->Y) + 5);
    }
};

TEST_F(ScreensTest, ButtonsStartWithTheirGroupsAndVisibility) {
    // Kinds 6 and 9 are the only ones from 1 to 9 that start hidden.
    const int visible[] = {1, 2, 3, 4, 5, 7, 8};
    for (int kind = 1; kind <= 9; ++kind) {
        bool shouldShow = std::find(std::begin(visible), std::end(visible), kind) != std::end(visible);
        EXPECT_EQ(Button(kind)->Visible, shouldShow) << kind;
    }
    EXPECT_EQ(Button(2)->Group, "pole");
    EXPECT_EQ(Button(6)->Group, "build");
    // Button 9 has an empty group, so switching groups never hides or shows it.
    EXPECT_EQ(Button(9)->Group, "");
    EXPECT_EQ(Button(4)->ImageName(), "game_btn_pole_off.image");
}

TEST_F(ScreensTest, HoverPlaysTheTickAndShowsTheCaption) {
    TGameBtn* field = Button(TGameBtn::Field);
    // The point 270,690 lies on the Field button. Entering it stops and then replays the tick
    // sound at the SoundVolume of 40, and swaps the image to its lit version.
    Mouse(InputType::MouseMove, 270, 690);
    EXPECT_EQ(host.stopped.back(), "button_1.mp3");
    EXPECT_EQ(host.played.back(), "button_1.mp3");
    EXPECT_EQ(host.volumes.back(), "button_1.mp3=40");
    EXPECT_EQ(field->ImageName(), "game_btn_pole_on.image");
    EXPECT_TRUE(field->ShowCaption);
    Mouse(InputType::MouseMove, 600, 300);
    EXPECT_EQ(field->ImageName(), "game_btn_pole_off.image");
    EXPECT_FALSE(field->ShowCaption);
}

TEST_F(ScreensTest, SeedShopButtonShowsNoCaptionWhileItsMenuIsOpen) {
    ClickButton(TGameBtn::SeedShop);
    EXPECT_TRUE(state.ShopMenuOpen);
    ASSERT_TRUE(game.Screens.ShopMenu);
    // Opening the menu raises TopZ from 35 to 36 and places the menu there.
    EXPECT_EQ(game.Screens.ShopMenu->Z(), 36);  // TopZ went up by one
    Mouse(InputType::MouseMove, 600, 300);
    const auto soundsBefore = host.played.size();
    Mouse(InputType::MouseMove, 30, 700);  // below the menu, on the button
    // Re-entering the button still plays the hover sound, but no caption is shown while the menu
    // is open.
    EXPECT_EQ(host.played.size(), soundsBefore + 1);
    EXPECT_FALSE(Button(TGameBtn::SeedShop)->ShowCaption);
    ClickButton(TGameBtn::SeedShop);
    EXPECT_FALSE(state.ShopMenuOpen);
    // The menu pointer is cleared at once, while the sprite itself is gone only after the next
    // tick.
    EXPECT_FALSE(game.Screens.ShopMenu);
    Tick();
    EXPECT_TRUE(All<TShopMenu>().empty());
}

TEST_F(ScreensTest, ScreenButtonsSwitchGroupsAndFade) {
    // Two plain sprites stand in for screen content. Only their group decides whether a screen
    // switch shows or hides them.
    auto* fieldThing = &engine.Create<TSpriteEx>();
    fieldThing->Group = "pole";
    auto* marketThing = &engine.Create<TSpriteEx>();
    marketThing->Group = "rinok";
    marketThing->Visible = false;
    ClickButton(TGameBtn::Market);
    EXPECT_EQ(state.GameScreen, 8);
    // Switching to the market (screen 8) starts a fade, shows the "rinok" group and hides "pole".
    // It also plays the market tune and hides the main menu once.
    EXPECT_EQ(state.FadeState, 1);
    EXPECT_TRUE(marketThing->Visible);
    EXPECT_FALSE(fieldThing->Visible);
    EXPECT_NE(std::find(host.played.begin(), host.played.end(), "rinok.mp3"), host.played.end());
    EXPECT_EQ(host.mainMenuHidden, 1);
    Tick();
    ClickButton(TGameBtn::Buildings);
    EXPECT_EQ(state.GameScreen, 9);
    // Leaving for the buildings does not stop the market's tune...
    EXPECT_EQ(std::count(host.stopped.begin(), host.stopped.end(), "rinok.mp3"), 1);  // (only its replay)
    Tick();
    ClickButton(TGameBtn::Field);
    EXPECT_EQ(state.GameScreen, 7);
    EXPECT_TRUE(fieldThing->Visible);
    EXPECT_FALSE(marketThing->Visible);
    // ...but hiding the buildings silences their machines.
    EXPECT_NE(std::find(host.stopped.begin(), host.stopped.end(), "melnica.mp3"), host.stopped.end());
}

TEST_F(ScreensTest, OptionsButtonPausesAndRemembersTheScreen) {
    // Options from the market must remember screen 8, switch to screen 2, pause, mute the music,
    // ask the host for its dialog and reset the cursor to 1.
    state.GameScreen = 8;
    ClickButton(TGameBtn::Options);
    EXPECT_TRUE(state.Paused);
    EXPECT_EQ(state.PrevGameScreen, 8);
    EXPECT_EQ(state.GameScreen, 2);
    EXPECT_EQ(host.volumes.back(), "music_01.mp3=0");
    EXPECT_EQ(host.optionsShown, 1);
    EXPECT_EQ(host.cursor, 1);  // whatever was in hand was dropped first
}

TEST_F(ScreensTest, NotepadShowsTheLastEventWhileHovered) {
    TGameBtn* notepad = Button(TGameBtn::Notepad);
    // Blinking is set by hand so the test can check that hovering stops it.
    notepad->Blinking = true;
    // The point 330,10 lies on the notepad. With no event recorded, the note falls back to a
    // default text. Once LastEventText is set, that text is shown instead.
    Mouse(InputType::MouseMove, 330, 10);
    ASSERT_TRUE(game.Messages.ForceForm);
    EXPECT_EQ(game.Messages.ForceForm->Note, "Пока ещё ничего не произошло...");
    EXPECT_FALSE(notepad->Blinking);
    EXPECT_EQ(notepad->Red, 150);
    Mouse(InputType::MouseMove, 600, 300);
    EXPECT_EQ(notepad->Red, 255);
    Tick();
    // The note is gone after one tick once the pointer has left.
    EXPECT_FALSE(game.Messages.ForceForm);
    state.LastEventText = "Саранча съела часть Вашего урожая!";
    Mouse(InputType::MouseMove, 330, 10);
    EXPECT_EQ(game.Messages.ForceForm->Note, "Саранча съела часть Вашего урожая!");
}

TEST_F(ScreensTest, NotepadBlinksEverySecondUntilHovered) {
    TGameBtn* notepad = Button(TGameBtn::Notepad);
    notepad->Blinking = true;
    while (state.GameTicks % 60 != 59) Tick();
    // The blink phase changes only on ticks where GameTicks is a multiple of 60, so after 60 more
    // ticks the tint must have flipped. While tinted, red is 250 and green 115. Otherwise both are
    // 255.
    Tick();  // sees GameTicks a multiple of 60 next tick
    Tick();
    const bool tinted = notepad->Red == 250;
    for (int i = 0; i < 60; ++i) Tick();
    EXPECT_NE(notepad->Red == 250, tinted);
    EXPECT_EQ(notepad->Green, notepad->Red == 250 ? 115 : 255);
}

TEST_F(ScreensTest, GalleryHidesTheGameAndOkBringsTheFieldBack) {
    ClickButton(TGameBtn::Rewards);
    EXPECT_EQ(state.GameScreen, 6);
    EXPECT_FALSE(Button(TGameBtn::Options)->Visible);
    EXPECT_TRUE(Button(TGameBtn::GalleryOk)->Visible);
    // The buttons it hid take no click queued in the same frame: the
    // options would otherwise open over the gallery and return to it.
    ClickButton(TGameBtn::Options);
    ClickButton(TGameBtn::Market);
    EXPECT_EQ(state.GameScreen, 6);
    EXPECT_FALSE(state.Paused);
    EXPECT_EQ(host.optionsShown, 0);
    Tick();
    // OK returns to the field (screen 7) and restores the hidden buttons.
    ClickButton(TGameBtn::GalleryOk);
    EXPECT_EQ(state.GameScreen, 7);
    EXPECT_FALSE(Button(TGameBtn::GalleryOk)->Visible);
    EXPECT_TRUE(Button(TGameBtn::Options)->Visible);
    EXPECT_TRUE(Button(TGameBtn::SeedShop)->Visible);
}

TEST_F(ScreensTest, ConstructionMenuClosesWhenThePointerLeavesIt) {
    state.GameScreen = 9;
    game.Screens.ShowGroup("build");
    Tick();
    // The construction menu's button is only hit once the "build" group is shown and a tick has
    // published its rectangle.
    ClickButton(TGameBtn::BuildShop);
    EXPECT_TRUE(state.BuildMenuOpen);
    ASSERT_TRUE(game.Screens.ShopBuildMenu);
    Mouse(InputType::MouseMove, 600, 300);  // inside the menu
    EXPECT_TRUE(game.Screens.ShopBuildMenu);
    Mouse(InputType::MouseMove, 100, 300);  // out of it
    EXPECT_FALSE(game.Screens.ShopBuildMenu);
    EXPECT_FALSE(state.BuildMenuOpen);
}

TEST_F(ScreensTest, MessageDriftsFadesAndDiesIn50Ticks) {
    // Two messages made together: the messages holder keeps only the newer one, and each fades on
    // its own timer.
    auto* m = &game.Messages.ShowMessage(340, 50, 340, 10, TGameMessage::kDefaultText);
    auto* second = &game.Messages.ShowMessage(340, 50, 340, 10, "Склад заполнен!");
    EXPECT_EQ(game.Messages.GameMessage.Get(), second);
    EXPECT_EQ(m->Text, "Недостаточно денег!");
    EXPECT_EQ(m->TextColor, (Color{255, 66, 0, 255}));
    EXPECT_EQ(m->FontIndex, 0);
    // Messages sit 100 levels above TopZ, over every menu.
    EXPECT_EQ(m->Z(), state.TopZ + 100);
    SpriteRef<TGameMessage> first = m;
    for (int i = 0; i < 49; ++i) Tick();
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->Dead());
    // After 49 ticks the first message has drifted up from y 50 but not past y 10.
    EXPECT_LT(first->Y, 50);
    EXPECT_GE(first->Y, 10);
    Tick();  // the 50th tick
    EXPECT_TRUE(first->Dead());
    EXPECT_TRUE(second->Dead());  // each fades on its own, both made together
    Tick();
    // The SpriteRef turns false once the tick after its death removes the sprite.
    EXPECT_FALSE(first);
}

TEST_F(ScreensTest, LogoReplaysEveryTenSeconds) {
    game.Screens.CreateLogo();
    TLogo* logo = game.Screens.Logo.Get();
    ASSERT_NE(logo, nullptr);
    EXPECT_FALSE(logo->DoAnimate);
    while (state.GameTicks % 600 != 0 || state.GameTicks == 0) Tick();
    Tick();  // DoMove sees a multiple of 600
    EXPECT_TRUE(logo->DoAnimate);
    for (int i = 0; i < 100; ++i) Tick();  // 23 frames at 0.3 a tick take 77 ticks
    EXPECT_FALSE(logo->DoAnimate);
    EXPECT_EQ(logo->PatternIndex, 22);
}

TEST_F(ScreensTest, NewGameHidesTheScreenButtonsUntilTheTutorialShowsThem) {
    // A second fixture is used because this test's own constructor already made every button
    // visible. NewGame must leave only options, the seed shop and the notepad shown.
    GameFixture fresh;
    fresh.game.NewGame();
    EXPECT_TRUE(fresh.game.Screens.GameButton(TGameBtn::Options)->Visible);
    EXPECT_TRUE(fresh.game.Screens.GameButton(TGameBtn::SeedShop)->Visible);
    EXPECT_TRUE(fresh.game.Screens.GameButton(TGameBtn::Notepad)->Visible);
    for (int kind : {TGameBtn::Field, TGameBtn::Market, TGameBtn::Buildings, TGameBtn::Rewards})
        EXPECT_FALSE(fresh.game.Screens.GameButton(kind)->Visible) << kind;
}

}  // namespace
