/*
 * Draws a construction shop card from its building's table entry and tints it grey while the money
 * is below the price. A click goes to ProductionController::BuyBuilding.
 */
#include "game/production/TBtnBuild.h"

#include "game/GameServices.h"
#include "game/production/ProductionController.h"
#include "game/production/ProductionLines.h"
#include "game/state/GameIds.h"

#include <string>

namespace zelgara {

TBtnBuild::TBtnBuild(TSprite* parent, GameServices& services, ProductionController& production, int kind)
    : TSpriteEx(parent), svc_(services), production_(production) {
    const BuildingInfo& info = BuildingOf(kind);
    Kind = kind;
    SetImageName(info.buttonImage);
    X = info.buttonX;
    Y = info.buttonY;
    Width = 170;
    Height = 198;
    Group = Group::Buildings;
    // The hit area is published here and again on every DoMove.
    PublishHitRect();
}

int TBtnBuild::Price() const { return BuildingOf(Kind).price; }

void TBtnBuild::DoMove(double) {
    PublishHitRect();
    // The tint only greys the card; a click still goes to BuyBuilding, which checks the money
    // itself.
    if (svc_.State.Money < Price())
        SetColor(180, 180, 180, 255);
    else
        SetColor(255, 255, 255, 255);
}

void TBtnBuild::DoDraw() {
    TSpriteEx::DoDraw();
    // The price sits near the card's bottom, 20 left of its middle and 25 above its lower edge.
    svc_.DrawText(Font::Plain, std::to_string(Price()), X + float(Width) / 2 - 20, Y + float(Height) - 25,
                  Color::White(), Color::White());
}

void TBtnBuild::OnLMouseDown() { production_.BuyBuilding(Kind); }

void TBtnBuild::Fields(FieldVisitor& out) {
    TSpriteEx::Fields(out);
    out.Constant("Price", Price());
    // The grey tint of a card the money does not reach.
    out.Constant("Red", int(Red));
}

}  // namespace zelgara
