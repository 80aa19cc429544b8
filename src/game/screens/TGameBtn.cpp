#include "game/screens/TGameBtn.h"

#include "game/GameServices.h"
#include "game/field/FieldController.h"
#include "game/messages/MessageController.h"
#include "game/screens/ScreenController.h"
#include "scene/TSpriteEngine.h"

namespace zelgara {

namespace {

struct ButtonLook {
    const char* off;
    const char* on;  // nullptr: never swapped
    float x, y;
    int width, height;
    const char* group;
    const char* caption;  // nullptr: none
};

// Indexed by kind.
const ButtonLook kButtons[] = {
    {},
    {"game_top_btn_menu_off.image", "game_top_btn_menu_on.image", 16, 4, 129, 44, "neutral", nullptr},
    {"game_btn_shop_off.image", "game_btn_shop_on.image", 22, 610, 126, 129, "pole", "Магазин"},
    {"game_btn_build_off.image", "game_btn_build_on.image", 172, 680, 75, 78, "neutral", "Постройки"},
    {"game_btn_pole_off.image", "game_btn_pole_on.image", 264, 680, 75, 78, "neutral", "Поле"},
    {"game_btn_rinok_off.image", "game_btn_rinok_on.image", 356, 680, 75, 78, "neutral", "Рынок"},
    {"btn_shopbuild_off.image", "btn_shopbuild_on.image", 850, 612, 125, 129, "build", "Магазин построек"},
    {"game_top_btn_notepad_off.image", nullptr, 324, 4, 63, 44, "pole", nullptr},
    {"rewards_btn_off.image", "rewards_btn_on.image", 455, 4, 129, 42, "neutral", nullptr},
    {"rewards_btn_ok_off.image", "rewards_btn_ok_on.image", 448, 701, 127, 46, "", nullptr},
};

}  // namespace

TGameBtn::TGameBtn(TSprite* parent, GameServices& services, ScreenController& screens, int kind)
    : TSpriteEx(parent), svc_(services), screens_(screens) {
    const ButtonLook& look = kButtons[kind];
    Kind = kind;
    SetImageName(look.off);
    X = look.x;
    Y = look.y;
    Width = look.width;
    Height = look.height;
    Group = look.group;
    Visible = false;
}

void TGameBtn::SetOn(bool on) {
    const ButtonLook& look = kButtons[Kind];
    if (look.on) SetImageName(on ? look.on : look.off);
}

void TGameBtn::DoMove(double) {
    PublishHitRect();
    if (Kind == Notepad && Blinking && svc_.State.GameTicks % 60 == 0) {
        BlinkPhase = !BlinkPhase;
        if (BlinkPhase)
            SetColor(250, 115, 75, 255);
        else
            SetColor(255, 255, 255, 255);
    }
}

void TGameBtn::DoDraw() {
    TSpriteEx::DoDraw();
    const char* caption = kButtons[Kind].caption;
    if (ShowCaption && caption) svc_.DrawText(1, caption, X, Y - 5, Color::White(), {0xAC, 0xAC, 0xAC, 0xFF});
}

void TGameBtn::OnMouseEnter() {
    const GameState& s = svc_.State;
    svc_.PlayEffect("button_1.mp3");
    switch (Kind) {
        case Options:
        case Rewards:
        case GalleryOk:
            SetOn(true);
            break;
        case SeedShop:
            SetOn(true);
            if (!s.ShopMenuOpen) ShowCaption = true;
            break;
        case BuildShop:
            SetOn(true);
            if (!s.BuildMenuOpen) ShowCaption = true;
            break;
        case Buildings:
        case Field:
        case Market:
            SetOn(true);
            ShowCaption = true;
            break;
        case Notepad: {
            SetColor(150, 220, 255, 255);
            Blinking = false;
            screens_.Messages().ShowEventNote();
            break;
        }
        default:
            break;
    }
}

void TGameBtn::OnMouseLeave() {
    switch (Kind) {
        case Notepad:
            SetColor(255, 255, 255, 255);
            screens_.Messages().HideEventNote();
            break;
        case Options:
        case Rewards:
        case GalleryOk:
            SetOn(false);
            break;
        default:
            SetOn(false);
            ShowCaption = false;
            break;
    }
}

void TGameBtn::OnLMouseDown() {
    GameState& s = svc_.State;
    // While the options are open the world is paused and nothing under them
    // may switch screens or reopen them (their hit rectangles stay as they
    // were, since paused ticks do not move the scene). Nor may a button of
    // a game just left for the menu, which lives until the next tick: a
    // click queued in that frame would reopen the options without a game.
    // Nor a button hidden in this frame, whose rectangle is cleared only on
    // its next tick: a contract's letter hides the screen buttons, and a
    // screen switched under the open letter could not be left again.
    if (s.Paused || Dead() || !Visible) return;
    screens_.Field().DropTool();
    switch (Kind) {
        case Options:
            screens_.OpenOptions();
            break;
        case SeedShop:
            ShowCaption = false;
            if (s.ShopMenuOpen) {
                s.ShopMenuOpen = false;
                screens_.ShopMenuHide();
            } else {
                s.ShopMenuOpen = true;
                screens_.ShopMenuShow();
            }
            break;
        case Buildings:
            screens_.ShowBuildingsScreen();
            break;
        case Field:
            screens_.ShowFieldScreen();
            break;
        case Market:
            screens_.ShowMarketScreen();
            break;
        case BuildShop:
            ShowCaption = false;
            if (s.BuildMenuOpen) {
                s.BuildMenuOpen = false;
                screens_.ShopBuildMenuHide();
            } else {
                s.BuildMenuOpen = true;
                screens_.ShopBuildMenuShow();
            }
            break;
        case Rewards:
            screens_.ShowRewardsScreen();
            break;
        case GalleryOk:
            screens_.LeaveRewardsScreen();
            break;
        default:
            break;
    }
}

void TGameBtn::Fields(FieldVisitor& out) {
    TSpriteEx::Fields(out);
    out.Field("Blinking", Blinking);
    out.Field("BlinkPhase", BlinkPhase);
    out.Field("ShowCaption", ShowCaption);
}

}  // namespace zelgara
