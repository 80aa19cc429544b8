#pragma once

#include "scene/SpriteRef.h"

namespace zelgara {

struct GameServices;
class MessageController;
class ScreenController;
class TActRect;
class TBag;
class TBee;
class TButterfly;
class TMouse;
class TObrab;
class TPole;
class TProgressBar;
class TSbor;
class TSklad;
class TSuslik;
class TUpgrade;
enum class BagKind;

// The farm field: plots, the two tools, the warehouse, the bag shelves, the
// farm's creatures and the disasters that strike the crops.
class FieldController {
public:
    FieldController(GameServices& services, ScreenController& screens, MessageController& messages);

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
    // The tool levels (1 when the tool does not exist yet).
    int ObrabLevel() const;
    int SborLevel() const;
    int SkladLevel() const;

    // The first bag of this kind in hand (scene order), or of any kind.
    TBag* BagInHand(BagKind kind) const;
    TBag* FirstBagInHand() const;
    // A bought bag, on the shelf at (x, y).
    TBag& AddBag(BagKind kind, float x, float y, int z);
    // The most bags of one kind the farm holds: as many as a saved game
    // keeps, so that no bag the player paid for is lost on saving.
    static constexpr int kMaxBagsOfAKind = 200;
    // The bags of this kind on the farm, on the shelves or in hand.
    int BagCount(BagKind kind) const;

    // The world's step for the field: the warehouse total on every tick,
    // the creatures while the field is shown, the disasters on any screen
    // once a building stands.
    void Tick();
    // StockTotal: the sum of the thirteen stocks.
    void CountStock();
    // A gopher, a butterfly, a bee and a mouse, each when its interval is up.
    void CreatureTimers();
    // A disaster: a share of the crops is lost once at least five stand.
    void doEvil();
    // The creature timers start from now (a new or continued game).
    void StartCreatureTimers();

    SpriteRef<TSklad> Sklad;
    SpriteRef<TProgressBar> SkladBar;
    SpriteRef<TSbor> Sbor;
    SpriteRef<TObrab> Obrab;
    SpriteRef<TPole> LastPole;
    SpriteRef<TUpgrade> SkladUpgrade;
    SpriteRef<TUpgrade> ObrabUpgrade;
    SpriteRef<TUpgrade> SborUpgrade;
    SpriteRef<TUpgrade> PoleUpgrade;
    SpriteRef<TActRect> Shelf1;
    SpriteRef<TActRect> Shelf2;
    SpriteRef<TSuslik> Suslik;
    SpriteRef<TButterfly> Butterfly;
    SpriteRef<TBee> Bee;
    SpriteRef<TMouse> MouseSprite;

    GameServices& Services() const { return svc_; }
    ScreenController& Screens() const { return screens_; }
    MessageController& Messages() const { return messages_; }

private:
    void CreatePlots(int level);
    TUpgrade& CreateUpgrade(int kind, float x, float y);

    GameServices& svc_;
    ScreenController& screens_;
    MessageController& messages_;
};

}  // namespace zelgara
