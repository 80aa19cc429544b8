/*
 * Creates the production sprites and keeps a SpriteRef to each: the stock list, the four buildings
 * with their line widgets and upgrade buttons, and the shop's cards. Buildings and lines take
 * their rules from the ProductionLines tables. A building comes from CreateBuilding, or from
 * RestoreBuilding for a continued game. Every line added when a building is bought or upgraded
 * opens its product's market stall through UnlockCell. Loading and unloading move single units
 * between the warehouse stock and a line's queue.
 */
#include "game/production/ProductionController.h"

#include "game/GameServices.h"
#include "game/production/ProductionLines.h"
#include "game/production/TBtnBuild.h"
#include "game/production/TBuilding.h"
#include "game/production/TIndikator.h"
#include "game/production/TProdList.h"
#include "game/production/TUpgrade.h"
#include "game/screens/ScreenController.h"
#include "game/state/GameIds.h"
#include "game/state/Saturating.h"

namespace zelgara {

ProductionController::ProductionController(GameServices& services, FieldController& field, ScreenController& screens)
    : svc_(services), field_(field), screens_(screens) {}

void ProductionController::ProdListCreate() {
    auto& list = svc_.Scene.Create<TProdList>(svc_);
    ProdList = &list;
    // Thirteen tiles, kinds 1 to 13, one depth above the list and all starting at the same point;
    // SetTile hands each one to the list by kind.
    for (int kind = 1; kind <= 13; ++kind) {
        auto& tile = svc_.Scene.Create<TProdName>(svc_, kind, list.Z() + 1);
        tile.X = list.X + 10;
        tile.Y = list.Y + 20;
        list.SetTile(kind, tile);
    }
}

TBuilding* ProductionController::GetBuilding(int kind) const {
    switch (kind) {
        case Building::Elevator: return Elevator.Get();
        case Building::Melnica: return Melnica.Get();
        case Building::Pekarnya: return Pekarnya.Get();
        case Building::Makaron: return Makaron.Get();
        // A kind outside 1-4 gives nullptr, the same as a building not yet bought.
        default: return nullptr;
    }
}

TBuilding& ProductionController::CreateBuilding(int kind, int level) {
    TBuilding* building = nullptr;
    switch (kind) {
        case Building::Elevator: {
            auto& b = svc_.Scene.Create<TElevator>(svc_, level);
            Elevator = &b;
            building = &b;
            break;
        }
        case Building::Melnica: {
            auto& b = svc_.Scene.Create<TMelnica>(svc_, level);
            Melnica = &b;
            building = &b;
            break;
        }
        case Building::Pekarnya: {
            auto& b = svc_.Scene.Create<TPekarnya>(svc_, level);
            Pekarnya = &b;
            building = &b;
            break;
        }
        default: {
            // BuildingOf throws std::out_of_range for a kind outside 1-4, so only kind 4 reaches
            // the pasta building here.
            BuildingOf(kind);  // refuses a kind that does not exist
            auto& b = svc_.Scene.Create<TMakaron>(svc_, level);
            Makaron = &b;
            building = &b;
            break;
        }
    }
    AddLine(*building, 1).Visible = false;
    // Times, limits and price hold from the start, not from the next tick.
    building->ApplyLevel();
    return *building;
}

TIndikator& ProductionController::AddLine(TBuilding& building, int k) {
    const LineInfo& info = LineOf(building.Kind, k);
    auto& line = svc_.Scene.Create<TIndikator>(svc_, *this, info.code, building.X + 60,
                                               building.Y + float(building.Height) + info.dy);
    line.SetZ(kLineZ);
    building.Lines[k] = &line;
    return line;
}

TBuilding& ProductionController::RestoreBuilding(int kind, int level) {
    // A saved level outside 1-3 is pulled into range; for example, 0 becomes 1 and 7 becomes 3.
    level = level < 1 ? 1 : level > 3 ? 3 : level;
    TBuilding& building = CreateBuilding(kind, level);
    for (int k = 2; k <= BuildingOf(kind).lineCount; ++k)
        if (LineExists(LineOf(kind, k), level)) AddLine(building, k).Visible = false;
    // Run again so that the capacities also reach the lines added after CreateBuilding's own call.
    building.ApplyLevel();
    if (level < 3) CreateBuildingUpgrade(kind);
    return building;
}

void ProductionController::LoadUnit(TIndikator& line) {
    GameState& s = svc_.State;
    svc_.PlayEffect(Sound::Button2);
    const int input = line.Input();
    // Loading needs a unit in stock and room in the queue; otherwise the click only plays its
    // sound.
    if (s.Stock[input] >= 1 && line.Queue() < line.Capacity()) {
        line.SetQueue(line.Queue() + 1);
        SatDec(s.Stock[input]);
    }
}

void ProductionController::UnloadUnit(TIndikator& line) {
    GameState& s = svc_.State;
    svc_.PlayEffect(Sound::Button2);
    // The unit in progress keeps its start: while units remain it finishes
    // on time; taking the last one back stops the line without output.
    if (line.Queue() >= 1) {
        line.SetQueue(line.Queue() - 1);
        SatInc(s.Stock[line.Input()]);
    }
}

void ProductionController::HideBuildingsPage() {
    for (const char* key : {Sound::Elevator, Sound::Melnica, Sound::Pekarnya, Sound::Makaron})
        svc_.Host.StopSound(key);
    // Clearing SoundOn matches the stopped loops, so RunLine does not stop them a second time.
    for (int kind = Building::Elevator; kind <= Building::Makaron; ++kind)
        if (TBuilding* b = GetBuilding(kind)) b->SoundOn = false;
    svc_.Scene.HideGroupNow(Group::Buildings);
}

void ProductionController::HideLineWidgets() {
    for (int kind = Building::Elevator; kind <= Building::Makaron; ++kind)
        if (TBuilding* b = GetBuilding(kind)) b->ShowLines(false);
}

void ProductionController::BuildButtonsCreate(TSprite& menu) {
    for (int kind = Building::Elevator; kind <= Building::Makaron; ++kind)
        BuildButtons[kind - 1] = &svc_.Scene.CreateUnder<TBtnBuild>(&menu, svc_, *this, kind);
}

void ProductionController::BuildButtonsFree() {
    for (auto& ref : BuildButtons) {
        if (TBtnBuild* b = ref.Get()) b->Die();
        ref.Reset();
    }
}

void ProductionController::BuyBuilding(int kind) {
    GameState& s = svc_.State;
    const BuildingInfo& info = BuildingOf(kind);
    // A purchase needs the built flag clear, no building of that kind yet, and enough money. A
    // refused purchase still closes the shop below.
    if (!(s.*info.built) && !GetBuilding(kind) && s.Money >= info.price) {
        SatDec(s.Money, info.price);
        s.*info.built = true;
        s.GameStage = 2;
        CreateBuilding(kind, 1);
        CreateBuildingUpgrade(kind);
        OpenStall(LineOf(kind, 1).output);
        svc_.Host.PlaySound(Sound::Build, false);
        svc_.Host.SetSoundVolume(Sound::Build, s.SoundVolume);
    }
    screens_.HideGroup(Group::Market);
    screens_.ShopBuildMenuHide();
    s.BuildMenuOpen = false;
}

TUpgrade& ProductionController::CreateBuildingUpgrade(int kind) {
    const BuildingInfo& info = BuildingOf(kind);
    // The upgrade button's kind is the building kind + 4; for example, 6 for the mill.
    auto& button = svc_.Scene.Create<TUpgrade>(svc_, field_, *this, kind + 4, info.upgradeX, info.upgradeY);
    button.SetZ(kUpgradeZ);
    switch (kind) {
        case Building::Elevator: ElevatorUpgradeBtn = &button; break;
        case Building::Melnica: MelnicaUpgradeBtn = &button; break;
        case Building::Pekarnya: PekarnyaUpgradeBtn = &button; break;
        default: MakaronUpgradeBtn = &button; break;
    }
    return button;
}

void ProductionController::UpgradeBuilding(TBuilding& building) {
    if (building.Level >= 3) return;
    GameState& s = svc_.State;
    const BuildingInfo& info = building.Info();
    building.Level += 1;
    const int level = building.Level;
    // Level 2 sets upgrade1 and level 3 sets upgrade2. The elevator has no such flags (nullptr),
    // so it sets neither.
    if (level == 2 && info.upgrade1) s.*info.upgrade1 = true;
    if (level == 3 && info.upgrade2) s.*info.upgrade2 = true;
    for (int k = 2; k <= info.lineCount; ++k) {
        const LineInfo& line = LineOf(info.kind, k);
        if (line.fromLevel != level || building.Line(k)) continue;
        AddLine(building, k);  // shown at once; hidden when the pointer leaves
        OpenStall(line.output);
    }
    // Writes the new level's times, its capacities (the new lines included) and the next upgrade
    // price.
    building.ApplyLevel();
}

void ProductionController::OpenStall(int stockIndex) {
    if (UnlockCell) UnlockCell(stockIndex);
}

}  // namespace zelgara
