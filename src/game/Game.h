#pragma once

#include "game/GameHost.h"
#include "game/state/GameState.h"
#include "platform/Geometry.h"
#include "scene/SpriteRef.h"

#include <string>
#include <string_view>

namespace zelgara {

class FontList;
class GameRandom;
class TActRect;
class TBee;
class TButterfly;
class TMouse;
class TSuslik;
class TBag;
enum class BagKind;
class TObrab;
class TPole;
class TProdList;
class TProgressBar;
class TSbor;
class TSklad;
class TUpgrade;
class TXParticleManager;
class TForceForm;
class TGameBtn;
class TGameMessage;
class TLogo;
class TShopItem;
class TShopMenu;
class TSpriteEngine;

// The game's rules that are not inside one scene object: the state record,
// new-game set-up and the routines the scene objects call. The main window
// owns it; scene objects reach it through the scene.
class Game {
public:
    explicit Game(GameRandom& random);

    GameState State;

    // The scene the game's objects live in, the fonts they write with and
    // the program around them; attached once they exist.
    void Attach(TSpriteEngine* engine, FontList* fonts, GameHost* host, TXParticleManager* particles = nullptr) {
        engine_ = engine;
        fonts_ = fonts;
        host_ = host;
        particles_ = particles;
    }
    TSpriteEngine& Engine() { return *engine_; }
    FontList& Fonts() { return *fonts_; }
    GameHost& Host() { return *host_; }
    // The particle effects; absent in tests that do not need them.
    TXParticleManager* Particles() { return particles_; }
    void SpawnEffect(const char* name, float x, float y);
    void StopAllEffects();

    // Stop a sound, play it once and set its volume to SoundVolume: how the
    // game plays its effects.
    void PlayEffect(const std::string& key);
    // Text with font `font` (0-5) at a point, top and bottom colours.
    void DrawText(int font, std::string_view text, float x, float y, Color top, Color bottom);

    // Screen groups: every object whose Group is exactly `group`.
    void ShowGroup(const std::string& group);
    void HideGroup(const std::string& group);

    // The nine game buttons, and showing the ones a game starts with.
    void GameButtonsCreate();
    void GameButtonsVisible();
    TGameBtn* GameButton(int kind) const;
    void CreateLogo();

    // The pop-up shop menus.
    void ShopMenuShow();
    void ShopMenuHide();
    void ShopBuildMenuShow();
    void ShopBuildMenuHide();

    void ShowRewardsGallery();
    void HideRewardsGallery();
    // Escape on the field, market or buildings: pause and open the options.
    void OpenOptions();

    // Drops whatever the player holds: the cursor becomes the arrow, no tool
    // is in hand and every bag in hand goes back to its home.
    void DropTool();

    // The field: level 1 with a new game, 2 and 3 when it is enlarged.
    void PoleCreate1();
    void PoleCreate2();
    void PoleCreate3();
    // The tools with their upgrade buttons, the warehouse with its bar and
    // upgrade button, the two bag shelves.
    void SborCreate();
    void ObrabCreate();
    void SkladCreate();
    void ActRectsCreate();
    // The stock list at the left edge of the field.
    void ProdListCreate();
    // The tool levels (1 when the tool does not exist yet).
    int ObrabLevel() const;
    int SborLevel() const;
    int SkladLevel() const;

    SpriteRef<TSklad> Sklad;
    SpriteRef<TProgressBar> SkladBar;
    SpriteRef<TSbor> Sbor;
    SpriteRef<TObrab> Obrab;
    SpriteRef<TPole> LastPole;
    SpriteRef<TUpgrade> SkladUpgrade;
    SpriteRef<TUpgrade> ObrabUpgrade;
    SpriteRef<TUpgrade> SborUpgrade;
    SpriteRef<TUpgrade> PoleUpgrade;
    SpriteRef<TProdList> ProdList;
    SpriteRef<TActRect> Shelf1;
    SpriteRef<TActRect> Shelf2;

    // The farm's creature timers (run while the field is shown): a gopher,
    // a butterfly, a bee and a mouse, each when its interval is up.
    void CreatureTimers();
    // A disaster: a share of the crops is lost once at least five stand.
    // The frame loop calls it when GameStage > 1 and its interval is up.
    void doEvil();

    SpriteRef<TSuslik> Suslik;
    SpriteRef<TButterfly> Butterfly;
    SpriteRef<TBee> Bee;
    SpriteRef<TMouse> MouseSprite;

    // The first bag of this kind in hand (scene order), or of any kind.
    TBag* BagInHand(BagKind kind);
    TBag* FirstBagInHand();

    // A floating message at (x, y) drifting to (targetX, targetY).
    TGameMessage* ShowMessage(float x, float y, int targetX, int targetY, const std::string& text);

    SpriteRef<TGameMessage> GameMessage;
    SpriteRef<TForceForm> ForceForm;
    SpriteRef<TLogo> Logo;
    SpriteRef<TShopMenu> ShopMenu;
    SpriteRef<TShopMenu> ShopBuildMenu;
    GameRandom& Random() { return random_; }
    int RandomRange(int a, int b);

    // Fills the text tables, puts the player's name into the greetings and
    // the tutorial, and starts the butterfly, bee and mouse timers from the
    // current GameTicks.
    void SetStartConst();
    // The values of a new game, after SetStartConst.
    void NewGame();

private:
    TSpriteEngine* engine_ = nullptr;
    FontList* fonts_ = nullptr;
    GameHost* host_ = nullptr;
    TXParticleManager* particles_ = nullptr;
    GameRandom& random_;
    SpriteRef<TGameBtn> buttons_[10];
    SpriteRef<TShopItem> shopItems_[4];
    void CreatePlots(int level);
};

// Every occurrence of `pattern`, left to right; inserted text is not searched
// again.
std::string ReplaceAll(std::string_view text, std::string_view pattern, std::string_view replacement);

}  // namespace zelgara
