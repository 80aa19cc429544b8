#pragma once

#include "scene/TAnimatedSprite.h"

namespace zelgara {

struct GameServices;
class FieldController;
class ScreenController;

// The four kinds of bag the seed shop sells.
enum class BagKind { SmallSeeds, BigSeeds, SmallFertiliser, BigFertiliser };

struct BagInfo {
    const char* className;
    int price;
    int uses;
    int width, height;
    const char* fullImage;
    const char* usedImage;
    const char* sowImage;  // the bag tipping over a plot
};
const BagInfo& InfoOf(BagKind kind);
// The shop's refusal once the farm holds as many bags of a kind as it can.
extern const char* const kNoRoomForBags;

// A bag of seeds or fertiliser: lies on a shelf, follows the pointer while
// in hand, loses a use per plot and vanishes when empty.
class TBag : public TAnimatedSprite {
public:
    int Uses = 0;
    bool InHand = false;
    float HomeX = 0;
    float HomeY = 0;

    BagKind Bag() const { return kind_; }
    bool IsSeeds() const { return kind_ == BagKind::SmallSeeds || kind_ == BagKind::BigSeeds; }

    void DoMove(double moveCount) override;
    void DoDraw() override;
    void OnLMouseDown() override;

    const char* ClassName() const override { return InfoOf(kind_).className; }
    void Fields(FieldVisitor& out) override;

protected:
    TBag(TSprite* parent, GameServices& services, FieldController& field, BagKind kind, float x, float y, int z);
    GameServices& svc_;
    FieldController& field_;

private:
    BagKind kind_;
};

class TSemenaSmall : public TBag {
public:
    TSemenaSmall(TSprite* parent, GameServices& services, FieldController& field, float x, float y, int z)
        : TBag(parent, services, field, BagKind::SmallSeeds, x, y, z) {}
};
class TSemenaBig : public TBag {
public:
    TSemenaBig(TSprite* parent, GameServices& services, FieldController& field, float x, float y, int z)
        : TBag(parent, services, field, BagKind::BigSeeds, x, y, z) {}
};
class TUdobSmall : public TBag {
public:
    TUdobSmall(TSprite* parent, GameServices& services, FieldController& field, float x, float y, int z)
        : TBag(parent, services, field, BagKind::SmallFertiliser, x, y, z) {}
};
class TUdobBig : public TBag {
public:
    TUdobBig(TSprite* parent, GameServices& services, FieldController& field, float x, float y, int z)
        : TBag(parent, services, field, BagKind::BigFertiliser, x, y, z) {}
};

// A bag for sale in the seed shop's menu.
class TShopItem : public TAnimatedSprite {
public:
    TShopItem(TSprite* parent, GameServices& services, ScreenController& screens, BagKind kind, int z);

    void DoMove(double moveCount) override;
    void DoDraw() override;
    void OnLMouseDown() override;
    const char* ClassName() const override;
    BagKind Bag() const { return kind_; }

private:
    GameServices& svc_;
    ScreenController& screens_;
    BagKind kind_;
};

}  // namespace zelgara
