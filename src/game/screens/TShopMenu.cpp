/*
 * The background of a pop-up shop menu, placed and sized by its kind, which republishes its hit
 * rectangle on each tick.
 */
#include "game/screens/TShopMenu.h"

#include "game/GameServices.h"
#include "game/screens/ScreenController.h"

namespace zelgara {

TShopMenu::TShopMenu(TSprite* parent, GameServices& services, ScreenController& screens, int kind)
    : TSpriteEx(parent), svc_(services), screens_(screens) {
    Kind = kind;
    if (kind == 1) {
        SetImageName("shop_menu.image");
        X = 0;
        Y = 344;
        Width = 218;
        Height = 311;
        Group = "pole";
    } else {
        SetImageName("build_shop_bg.image");
        X = 441;
        Y = 104;
        Width = 576;
        Height = 549;
    }
    PublishHitRect();
}

void TShopMenu::DoMove(double) { PublishHitRect(); }

void TShopMenu::OnMouseLeave() {
    // Only the construction shop closes when the pointer leaves; clearing BuildMenuOpen keeps its
    // button's next click opening the menu again.
    if (Kind != 2) return;
    screens_.ShopBuildMenuHide();
    svc_.State.BuildMenuOpen = false;
}

}  // namespace zelgara
