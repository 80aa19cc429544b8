#pragma once

#include "scene/SpriteRef.h"

#include <functional>

namespace zelgara {

struct GameServices;
class FieldController;
class ScreenController;
class TBtnBuild;
class TBuilding;
class TElevator;
class TIndikator;
class TMakaron;
class TMelnica;
class TPekarnya;
class TProdList;
class TSprite;
class TUpgrade;

// Production: the stock list at the edge of the field, the four processing
// buildings with their lines, the construction shop and the buildings'
// upgrades.
class ProductionController {
public:
    ProductionController(GameServices& services, FieldController& field, ScreenController& screens);

    // The stock list with its thirteen product tiles.
    void ProdListCreate();

    // A building of kind 1-4 at a level, with its line 1 (shown on hover
    // only), kept in Elevator / Melnica / Pekarnya / Makaron.
    TBuilding& CreateBuilding(int kind, int level);
    // Line k of a building: its widget in its place, queue 0.
    TIndikator& AddLine(TBuilding& building, int k);
    // A building as a continued game has it: at its level, with every line
    // that level has and the upgrade button while one is left to buy.
    TBuilding& RestoreBuilding(int kind, int level);
    // The building of a kind, or nullptr before it is bought.
    TBuilding* GetBuilding(int kind) const;

    // A click on a line's output icon: one unit of input from the warehouse
    // into the queue, if there is one and the queue has room.
    void LoadUnit(TIndikator& line);
    // A click on its input icon: one queued unit back into the warehouse.
    void UnloadUnit(TIndikator& line);

    // Leaving the buildings screen: their sounds stop and everything of the
    // screen is hidden.
    void HideBuildingsPage();
    // Showing it: the line widgets wait for the pointer over their building.
    void HideLineWidgets();

    // The construction shop's four cards, on its background; and their end.
    void BuildButtonsCreate(TSprite& menu);
    void BuildButtonsFree();
    // A click on a card: the building for its price if it is not there yet;
    // the shop closes in any case.
    void BuyBuilding(int kind);
    // A building's upgrade button (kind + 4) in its place.
    TUpgrade& CreateBuildingUpgrade(int kind);
    // One level up (at most 3): the level's new lines, shown at once, and
    // their market stalls. The upgrade button charges and counts.
    void UpgradeBuilding(TBuilding& building);

    // Opens the market stall of a product (stock index). The market sets it;
    // without a market nothing opens.
    std::function<void(int stockIndex)> UnlockCell;

    SpriteRef<TProdList> ProdList;
    SpriteRef<TElevator> Elevator;
    SpriteRef<TMelnica> Melnica;
    SpriteRef<TPekarnya> Pekarnya;
    SpriteRef<TMakaron> Makaron;
    SpriteRef<TUpgrade> ElevatorUpgradeBtn;
    SpriteRef<TUpgrade> MelnicaUpgradeBtn;
    SpriteRef<TUpgrade> PekarnyaUpgradeBtn;
    SpriteRef<TUpgrade> MakaronUpgradeBtn;
    SpriteRef<TBtnBuild> BuildButtons[4];

    FieldController& Field() const { return field_; }
    ScreenController& Screens() const { return screens_; }

    // Depths on the buildings screen: the buildings lie under their upgrade
    // buttons, those under the line widgets, and all under the shop.
    static constexpr int kBuildingZ = 0;
    static constexpr int kUpgradeZ = 1;
    static constexpr int kLineZ = 2;
    static constexpr int kBuildMenuZ = 3;

private:
    void OpenStall(int stockIndex);
    GameServices& svc_;
    FieldController& field_;
    ScreenController& screens_;
};

}  // namespace zelgara
