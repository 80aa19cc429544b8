#include "game/screens/TShopMenu.h"

#include "game/Game.h"

namespace zelgara {

TShopMenu::TShopMenu(TSprite* parent, Game& game, int kind) : TSpriteEx(parent), game_(game) {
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
    if (Kind != 2) return;
    game_.ShopBuildMenuHide();
    game_.State.BuildMenuOpen = false;
}

}  // namespace zelgara
