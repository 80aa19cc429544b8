/*
 * Builds one main-menu button from a table of per-kind image pairs and positions. The button swaps
 * between its off and on images as the pointer enters and leaves, playing a sound on entry, and on
 * a left click hands the action to the main form. Buttons start hidden; the main form shows and
 * hides them, and DoMove republishes each hit rectangle every tick.
 */
#include "app/TMainMenuBtn.h"

#include "game/state/GameIds.h"

#include "app/TfrmMain.h"

namespace zelgara {

namespace {

struct MenuLook {
    const char* off;
    const char* on;
    int dx;  // from the middle of the screen
    float y;
};

// Entry 0 is empty, so a Kinds value (1 to 5) indexes its own row.
const MenuLook kMenu[] = {
    {},
    {"btn_cont_off.image", "btn_cont_on.image", -115, 358},
    {"btn_play_off.image", "btn_play_on.image", -108, 431},
    {"btn_settings_off.image", "btn_settings_on.image", -108, 500},
    {"btn_authors_off.image", "btn_authors_on.image", -108, 569},
    {"btn_exit_off.image", "btn_exit_on.image", -108, 638},
};

}  // namespace

TMainMenuBtn::TMainMenuBtn(TSprite* parent, TfrmMain& main, int kind) : TSpriteEx(parent), main_(main) {
    const MenuLook& look = kMenu[kind];
    Kind = kind;
    SetImageName(look.off);
    // Continue stands at 512 - 115 = 397 and the others at 512 - 108 = 404, each 217 wide.
    X = float(1024 / 2 + look.dx);
    Y = look.y;
    Width = 217;
    Height = 67;
    if (kind == Continue) ScaleX = ScaleY = 1.05f;
    Group = "menu";
    Visible = false;
    // Clickable from the start, before its first tick.
    HitRect = {int(X), int(Y), int(X) + Width, int(Y) + Height};
}

void TMainMenuBtn::DoMove(double) { PublishHitRect(); }

void TMainMenuBtn::OnMouseEnter() {
    main_.GetGame().Services.PlayEffect("button_3.mp3");
    SetImageName(kMenu[Kind].on);
}

void TMainMenuBtn::OnMouseLeave() { SetImageName(kMenu[Kind].off); }

void TMainMenuBtn::OnLMouseDown() {
    // A hidden menu (loading, authors, the game) takes no clicks.
    if (!Visible) return;
    GameState& s = main_.State();
    switch (Kind) {
        case Continue:
        case Play:
            main_.HideMainMenu();
            // Only Play asks for a new game; Continue loads the saved one.
            main_.StartLoading(Kind == Play);
            break;
        case Settings:
            main_.HideMainMenu();
            main_.ShowSettingsDialog();
            break;
        case Authors:
            s.FadeState = 1;
            main_.HideMainMenu();
            s.GameScreen = Screen::Authors;
            break;
        case Exit:
            main_.RequestQuit();
            break;
        default:
            break;
    }
}

}  // namespace zelgara
