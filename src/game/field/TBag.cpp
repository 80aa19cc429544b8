/*
 * Holds each bag kind's price, uses and pictures, the bags that lie on the shelves and follow the
 * pointer, and the shop items that sell them. A shop click checks the money and the cap per kind,
 * then creates a bag through FieldController::AddBag at a random spot above every other sprite. It
 * then charges the price and closes the menu. A shelf bag that is clicked becomes the current
 * tool. Each sowing or fertilising on a plot takes one use, and when the uses reach zero the bag
 * dies and drops the tool.
 */
#include "game/field/TBag.h"

#include "game/GameServices.h"
#include "game/field/FieldController.h"
#include "game/messages/MessageController.h"
#include "game/messages/TGameMessage.h"
#include "game/screens/ScreenController.h"
#include "game/screens/TShopMenu.h"
#include "game/state/Saturating.h"
#include "scene/TSpriteEngine.h"

#include <cmath>
#include <string>

namespace zelgara {

namespace {

// Indexed by BagKind, so the row order must match the enum: class name, price, uses, width,
// height, then the full, used and sowing pictures.
const BagInfo kBags[] = {
    {"TSemenaSmall", 30, 3, 35, 40, "semena_small0.image", "semena_small1.image", "semena_small2.image"},
    {"TSemenaBig", 140, 15, 45, 58, "semena_big0.image", "semena_big1.image", "semena_big2.image"},
    {"TUdobSmall", 15, 3, 39, 32, "udob_small0.image", "udob_small1.image", "udob_small2.image"},
    {"TUdobBig", 70, 15, 48, 60, "udob_big0.image", "udob_big1.image", "udob_big2.image"},
};

struct ShopSlot {
    const char* className;
    float x, y;
    int width, height;
    float labelX, labelY;
};
// Also indexed by BagKind; the label offsets place the price text relative to the item's corner.
const ShopSlot kShop[] = {
    {"TSemenaSmallinShop", 50, 390, 35, 50, 5, 62},
    {"TSemenaBiginShop", 130, 390, 45, 58, 15, 62},
    {"TUdobSmallinShop", 45, 520, 39, 32, 10, 40},
    {"TUdobBiginShop", 130, 495, 48, 60, 15, 67},
};

// What a bag in the shop is, said while the pointer rests on it.
const char* const kShopNames[] = {"Семена, малый мешок", "Семена, большой мешок", "Удобрение, малый мешок",
                                  "Удобрение, большой мешок"};

// How many plots a bag serves, in words.
std::string PlotsText(int uses) {
    // Russian plural choice from the last digits: 1 and 21 take the first word, 2-4 and 22-24 the
    // second, and 11-14 and every other number the third.
    const int last = uses % 10, lastTwo = uses % 100;
    const char* word = last == 1 && lastTwo != 11                                ? "грядку"
                       : last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14) ? "грядки"
                                                                                  : "грядок";
    return "Хватит на " + std::to_string(uses) + " " + word;
}

}  // namespace

const BagInfo& InfoOf(BagKind kind) { return kBags[int(kind)]; }

const char* const kNoRoomForBags = "Больше мешков не поместится!";

TBag::TBag(TSprite* parent, GameServices& services, FieldController& field, BagKind kind, float x, float y, int z)
    : TAnimatedSprite(parent), svc_(services), field_(field), kind_(kind) {
    const BagInfo& info = InfoOf(kind);
    SetImageName(info.fullImage);
    X = HomeX = x;
    Y = HomeY = y;
    Width = info.width;
    Height = info.height;
    Uses = info.uses;
    SetZ(z);
    Group = "pole";
}

void TBag::DoMove(double moveCount) {
    TAnimatedSprite::DoMove(moveCount);
    // A bag in hand or hidden gets an empty hit rectangle, so clicks pass through it to the
    // sprites beneath.
    if (InHand || !Visible)
        HitRect = {};
    else
        PublishHitRect();
    if (InHand) {
        X = float(Engine().CursorX());
        Y = float(Engine().CursorY());
    }
    // Once a single use is spent, the picture switches to the used one and stays that way.
    if (Uses < InfoOf(kind_).uses) SetImageName(InfoOf(kind_).usedImage);
    // Dead() keeps the bag from dying and dropping the tool again on later ticks before it is
    // freed.
    if (Uses <= 0 && !Dead()) {
        Die();
        field_.DropTool();
    }
}

void TBag::DoDraw() {
    TAnimatedSprite::DoDraw();
    // How many uses are left, on a small plate at the bag's lower right
    // corner, readable on any bag.
    svc_.DrawHint({std::to_string(Uses)}, X + float(Width) - 12, Y + float(Height) - 16, 2);
}

void TBag::OnLMouseDown() {
    GameState& s = svc_.State;
    if (kind_ == BagKind::SmallSeeds) {
        // Taking small seeds keeps a fertiliser bag in hand as it is.
        if (s.CurrentTool == 3) return;
    } else {
        field_.DropTool();
    }
    // Seeds set tool 3 and fertiliser tool 4, the values TPole::OnLMouseDown dispatches on for
    // sowing and fertilising.
    s.CurrentTool = IsSeeds() ? 3 : 4;
    svc_.Host.SetCursor(3);
    InHand = true;
    // Home is where the bag was picked up, until a shelf click moves it.
    HomeX = X;
    HomeY = Y;
    // The small/big choice tells a plot which bag in hand to charge and which sowing picture to
    // show.
    switch (kind_) {
        case BagKind::SmallSeeds: s.SeedKind = 0; break;
        case BagKind::BigSeeds: s.SeedKind = 1; break;
        case BagKind::SmallFertiliser: s.UdobKind = 0; break;
        case BagKind::BigFertiliser: s.UdobKind = 1; break;
    }
}

void TBag::Fields(FieldVisitor& out) {
    TAnimatedSprite::Fields(out);
    out.Field("Uses", Uses);
    out.Field("InHand", InHand);
    out.Field("HomeX", HomeX);
    out.Field("HomeY", HomeY);
}

TShopItem::TShopItem(TSprite* parent, GameServices& services, ScreenController& screens, BagKind kind, int z)
    : TAnimatedSprite(parent), svc_(services), screens_(screens), kind_(kind) {
    const ShopSlot& slot = kShop[int(kind)];
    SetImageName(InfoOf(kind).fullImage);
    X = slot.x;
    Y = slot.y;
    Width = slot.width;
    Height = slot.height;
    SetZ(z);
    Group = "pole";
}

const char* TShopItem::ClassName() const { return kShop[int(kind_)].className; }

void TShopItem::DoMove(double moveCount) {
    TAnimatedSprite::DoMove(moveCount);
    PublishHitRect();
    // Red while the player cannot afford it, checked again each tick as the money changes.
    if (svc_.State.Money >= InfoOf(kind_).price)
        SetColor(255, 255, 255, 255);
    else
        SetColor(255, 0, 0, 255);
}

void TShopItem::DoDraw() {
    TAnimatedSprite::DoDraw();
    const ShopSlot& slot = kShop[int(kind_)];
    svc_.DrawText(0, std::to_string(InfoOf(kind_).price), X + slot.labelX, Y + slot.labelY, Color::White(),
                   Color::White());
    if (Hovered) {
        const BagInfo& info = InfoOf(kind_);
        svc_.DrawHint({kShopNames[int(kind_)], PlotsText(info.uses), "Цена: " + std::to_string(info.price)},
                      X + float(Width) + 8, Y, 1, 14);
    }
}

void TShopItem::OnLMouseDown() {
    GameState& s = svc_.State;
    const BagInfo& info = InfoOf(kind_);
    // One purchase per opening: a second click in the same moment finds the
    // menu already closing.
    if (s.Money < info.price || Dead()) return;
    if (screens_.Field().BagCount(kind_) >= FieldController::kMaxBagsOfAKind) {
        // Rising out of the top of the shop, ringed to read over the shelf
        // of bags behind it.
        const TShopMenu* menu = screens_.ShopMenu.Get();
        // Without the menu, the message starts 14 pixels above the item itself.
        const float top = (menu ? menu->Y : Y) - 14;
        TGameMessage& message = screens_.Messages().ShowMessage(X, top, int(X), int(top) - 40, kNoRoomForBags);
        message.OutlineColor = {74, 44, 23, 255};
        return;
    }
    // TopZ is raised first so that the new bag is drawn above every sprite placed before it.
    SatInc(s.TopZ);
    // The new bag lands at a random point with x between 125 and 220 and y between 220 and 420.
    const float x = float(svc_.RandomRange(125, 220));
    const float y = float(svc_.RandomRange(220, 420));
    screens_.Field().AddBag(kind_, x, y, s.TopZ);
    SatDec(s.Money, info.price);
    s.ShopMenuOpen = !s.ShopMenuOpen;
    screens_.ShopMenuHide();
}

}  // namespace zelgara
