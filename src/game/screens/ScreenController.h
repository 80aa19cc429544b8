#pragma once

#include "scene/SpriteRef.h"

#include <string>

namespace zelgara {

struct GameServices;
class FieldController;
class MessageController;
class ProductionController;
class RewardController;
class TGameBtn;
class TLogo;
class TShopItem;
class TShopMenu;

// The screens of a game: the groups of scene objects shown together, the
// game frame's buttons, switching between field, market, buildings and the
// rewards gallery, the pop-up shop menus and the fade between screens.
class ScreenController {
public:
    ScreenController(GameServices& services, FieldController& field, MessageController& messages,
                     RewardController& rewards, ProductionController& production);

    // Every object whose Group is exactly `group`.
    void ShowGroup(const std::string& group);
    void HideGroup(const std::string& group);

    // The nine game buttons, and showing the ones a game starts with.
    void GameButtonsCreate();
    void GameButtonsVisible();
    TGameBtn* GameButton(int kind) const;
    void CreateLogo();

    // The screens the game frame's buttons lead to.
    void ShowBuildingsScreen();
    void ShowFieldScreen();
    void ShowMarketScreen();
    void ShowRewardsScreen();
    // Back from the rewards gallery to the field.
    void LeaveRewardsScreen();

    // The pop-up shop menus.
    void ShopMenuShow();
    void ShopMenuHide();
    void ShopBuildMenuShow();
    void ShopBuildMenuHide();

    void ShowRewardsGallery();
    void HideRewardsGallery();
    // Escape or the options button on a game screen: pause and open the options.
    void OpenOptions();
    // The game is left for the main menu (its objects are dying): nothing
    // it had open stays marked open.
    void LeaveGame();

    // One tick of the fade between screens: 9 ticks to black, 9 back.
    void FadeStep();

    SpriteRef<TLogo> Logo;
    SpriteRef<TShopMenu> ShopMenu;
    SpriteRef<TShopMenu> ShopBuildMenu;

    GameServices& Services() const { return svc_; }
    FieldController& Field() const { return field_; }
    MessageController& Messages() const { return messages_; }

private:
    GameServices& svc_;
    FieldController& field_;
    MessageController& messages_;
    RewardController& rewards_;
    ProductionController& production_;
    SpriteRef<TGameBtn> buttons_[10];
    SpriteRef<TShopItem> shopItems_[4];
};

}  // namespace zelgara
