/*
 * Switches a game among its screens by showing and hiding named groups of scene objects, and keeps
 * GameScreen, PrevGameScreen, FadeState and the menu-open flags in step with what is shown.
 * Showing sets Visible on each object of the group; hiding goes through the scene, except the
 * buildings group, which is handed to the production controller. Buttons and pop-up menus are held
 * by SpriteRef handles, filled on creation and reset when their sprites are killed. The gallery is
 * built by RewardController, and FadeStep runs the fade that each screen switch starts.
 */
#include "game/screens/ScreenController.h"

#include "game/GameServices.h"
#include "game/field/FieldController.h"
#include "game/field/TBag.h"
#include "game/field/TObrab.h"
#include "game/production/ProductionController.h"
#include "game/rewards/RewardController.h"
#include "game/rewards/TRewardWindow.h"
#include "game/screens/TGameBtn.h"
#include "game/screens/TLogo.h"
#include "game/screens/TShopMenu.h"
#include "game/state/GameIds.h"
#include "game/state/Saturating.h"

namespace zelgara {

ScreenController::ScreenController(GameServices& services, FieldController& field, MessageController& messages,
                                   RewardController& rewards, ProductionController& production)
    : svc_(services), field_(field), messages_(messages), rewards_(rewards), production_(production) {}

// Every call scans every object in the scene and compares group names exactly.
void ScreenController::ShowGroup(const std::string& group) {
    TSpriteEngine& scene = svc_.Scene;
    for (int i = 0; i < scene.Count(); ++i) {
        TSprite* s = scene.Object(i);
        if (s->Group == group) s->Visible = true;
    }
    // A line widget appears only while the pointer is over its building.
    if (group == Group::Buildings) production_.HideLineWidgets();
}

void ScreenController::HideGroup(const std::string& group) {
    // Leaving the buildings also silences their machines.
    if (group == Group::Buildings) return production_.HideBuildingsPage();
    svc_.Scene.HideGroupNow(group);
}

// buttons_ is indexed by kind, so slot 0 stays empty; each button is created hidden by its own
// constructor.
void ScreenController::GameButtonsCreate() {
    for (int kind = TGameBtn::Options; kind <= TGameBtn::GalleryOk; ++kind)
        buttons_[kind] = &svc_.Scene.Create<TGameBtn>(svc_, *this, kind);
}

// The construction shop and the gallery's OK are left out; they appear with their own screens.
void ScreenController::GameButtonsVisible() {
    for (int kind : {TGameBtn::Options, TGameBtn::Notepad, TGameBtn::SeedShop, TGameBtn::Buildings, TGameBtn::Field,
                     TGameBtn::Market, TGameBtn::Rewards})
        if (TGameBtn* b = buttons_[kind].Get()) b->Visible = true;
}

TGameBtn* ScreenController::GameButton(int kind) const {
    // Kinds outside 1 to 9 give null, which every caller tests for.
    return kind >= 1 && kind <= 9 ? buttons_[kind].Get() : nullptr;
}

void ScreenController::CreateLogo() { Logo = &svc_.Scene.Create<TLogo>(svc_); }

// Each switch sets the screen, starts the fade with FadeState 1, shows the new group and hides the
// other two.
void ScreenController::ShowBuildingsScreen() {
    GameState& s = svc_.State;
    s.GameScreen = Screen::Buildings;
    s.FadeState = 1;
    ShowGroup(Group::Buildings);
    HideGroup(Group::Field);
    svc_.Host.HideMainMenu();
    HideGroup(Group::Market);
}

void ScreenController::ShowFieldScreen() {
    GameState& s = svc_.State;
    s.GameScreen = Screen::Field;
    s.FadeState = 1;
    ShowGroup(Group::Field);
    HideGroup(Group::Buildings);
    svc_.Host.HideMainMenu();
    HideGroup(Group::Market);
}

void ScreenController::ShowMarketScreen() {
    GameState& s = svc_.State;
    s.GameScreen = Screen::Market;
    s.FadeState = 1;
    ShowGroup(Group::Market);
    svc_.PlayEffect(Sound::Rinok);
    HideGroup(Group::Buildings);
    svc_.Host.HideMainMenu();
    HideGroup(Group::Field);
}

// No fade is started here, and the frame's buttons are hidden too; only the gallery's OK leads
// back.
void ScreenController::ShowRewardsScreen() {
    HideGroup(Group::Frame);
    HideGroup(Group::Market);
    HideGroup(Group::Field);
    HideGroup(Group::Buildings);
    svc_.State.GameScreen = Screen::Rewards;
    ShowRewardsGallery();
}

// The way back always leads to the field, whatever screen was shown before the gallery.
void ScreenController::LeaveRewardsScreen() {
    svc_.State.GameScreen = Screen::Field;
    HideRewardsGallery();
    ShowGroup(Group::Frame);
    ShowGroup(Group::Field);
}

void ScreenController::LeaveGame() {
    GameState& s = svc_.State;
    // The menus and the reward window go with the game's objects; a game
    // continued later starts with them closed, so the first click on a shop
    // button opens its menu.
    s.ShopMenuOpen = false;
    s.BuildMenuOpen = false;
    s.RewardWindowOpen = false;
    // The handles are only dropped, not killed, because the objects already die with the game.
    ShopMenu.Reset();
    ShopBuildMenu.Reset();
    for (auto& item : shopItems_) item.Reset();
}

void ScreenController::ShopMenuShow() {
    GameState& s = svc_.State;
    // TopZ is raised with saturation, so it stops at its limit instead of wrapping; the menu takes
    // it and its four items sit one above.
    SatInc(s.TopZ);
    auto& menu = svc_.Scene.Create<TShopMenu>(svc_, *this, TShopMenu::SeedShop);
    menu.SetZ(s.TopZ);
    ShopMenu = &menu;
    for (int i = 0; i < 4; ++i)
        shopItems_[i] = &svc_.Scene.Create<TShopItem>(svc_, *this, BagKind(i), SatAdd(s.TopZ, 1));
    // The menu covers the hoe.
    if (TObrab* hoe = field_.Obrab.Get()) hoe->Visible = false;
}

void ScreenController::ShopMenuHide() {
    // Outside the field screen the menu is left standing.
    if (!ShopMenu || svc_.State.GameScreen != Screen::Field) return;
    ShopMenu->Die();
    ShopMenu.Reset();
    for (auto& item : shopItems_) {
        if (TShopItem* i = item.Get()) i->Die();
        item.Reset();
    }
    if (TObrab* hoe = field_.Obrab.Get()) hoe->Visible = true;
}

void ScreenController::ShopBuildMenuShow() {
    auto& menu = svc_.Scene.Create<TShopMenu>(svc_, *this, TShopMenu::BuildShop);
    menu.SetZ(ProductionController::kBuildMenuZ);
    ShopBuildMenu = &menu;
    production_.BuildButtonsCreate(menu);
}

void ScreenController::ShopBuildMenuHide() {
    // A second hide, such as the pointer leaving after a button click closed the menu, finds no
    // menu and stops here.
    if (!ShopBuildMenu) return;
    // The build buttons are freed before their menu dies.
    production_.BuildButtonsFree();
    ShopBuildMenu->Die();
    ShopBuildMenu.Reset();
}

void ScreenController::ShowRewardsGallery() {
    if (TGameBtn* ok = GameButton(TGameBtn::GalleryOk)) ok->Visible = true;
    rewards_.CreateGalleryIcons();
}

void ScreenController::HideRewardsGallery() {
    if (TGameBtn* ok = GameButton(TGameBtn::GalleryOk)) ok->Visible = false;
    // The gallery's icons go; the tutorial's bubble, which joins their group
    // while it points at the rewards button, stays (a reward granted then
    // would otherwise leave a new player without hints or screen buttons).
    for (TReward* icon : svc_.Scene.All<TReward>()) icon->Die();
}

void ScreenController::OpenOptions() {
    GameState& s = svc_.State;
    s.Paused = true;
    // The screen is saved so closing the options, or a reward window opened over them, can return
    // to it.
    s.PrevGameScreen = s.GameScreen;
    s.GameScreen = Screen::Options;
    svc_.Host.SetSoundVolume(Sound::Music, 0);
    svc_.Host.ShowOptionsDialog();
}

// From alpha 0, eight rises reach 240 and the ninth gives 270, clamped to 255 with state 2; eight
// falls then reach 15 and the ninth clamps to 0 with state 0.
void ScreenController::FadeStep() {
    GameState& s = svc_.State;
    if (s.FadeState == 1) {
        s.FadeAlpha += 30;
        if (s.FadeAlpha > 254) {
            s.FadeAlpha = 255;
            s.FadeState = 2;
        }
    } else if (s.FadeState == 2) {
        s.FadeAlpha -= 30;
        if (s.FadeAlpha <= 0) {
            s.FadeAlpha = 0;
            s.FadeState = 0;
        }
    }
}

}  // namespace zelgara
