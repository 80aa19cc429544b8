/*
 * Holds the fixed tables of production lines, buildings and product icons, and looks entries up
 * with range checks. Lines are indexed by code 1-12 and buildings by kind 1-4, with slot 0 of each
 * table an empty entry that is never returned. A building's lines are codes firstCode to firstCode
 * + lineCount - 1.
 */
#include "game/production/ProductionLines.h"

#include <stdexcept>
#include <string>

namespace zelgara {

namespace {

using S = GameState;

// Every line of every building. The mill shows its lines top to bottom in
// the order 1, 3, 2, 4, 5 (the widgets are placed by dy).
const LineInfo kLines[kLineCount + 1] = {
    {},
    {1, Building::Elevator, 1, 1, 0, 1, {5, 3, 1}, {4, 6, 12}, -90, &S::ElevatorTime},
    {2, Building::Melnica, 1, 1, 1, 2, {7, 4, 1}, {4, 6, 12}, -90, &S::MelnicaTime1},
    {3, Building::Melnica, 2, 2, 1, 3, {0, 10, 5}, {0, 4, 6}, 10, &S::MelnicaTime2},
    {4, Building::Melnica, 3, 2, 1, 4, {0, 8, 4}, {0, 4, 6}, -40, &S::MelnicaTime3},
    {5, Building::Melnica, 4, 3, 1, 5, {0, 0, 5}, {0, 0, 4}, 60, &S::MelnicaTime4},
    {6, Building::Melnica, 5, 3, 1, 6, {0, 0, 7}, {0, 0, 4}, 110, &S::MelnicaTime5},
    {7, Building::Pekarnya, 1, 1, 2, 7, {5, 3, 1}, {4, 6, 12}, -90, &S::PekarnyaTime1},
    {8, Building::Pekarnya, 2, 2, 4, 8, {0, 5, 3}, {0, 4, 6}, -40, &S::PekarnyaTime2},
    {9, Building::Pekarnya, 3, 3, 3, 9, {0, 0, 5}, {0, 0, 4}, 10, &S::PekarnyaTime3},
    {10, Building::Makaron, 1, 1, 3, 10, {5, 3, 1}, {4, 6, 12}, -90, &S::MakaronTime1},
    {11, Building::Makaron, 2, 2, 3, 11, {0, 5, 3}, {0, 4, 6}, -40, &S::MakaronTime2},
    {12, Building::Makaron, 3, 3, 6, 12, {0, 0, 5}, {0, 0, 4}, 10, &S::MakaronTime3},
};

// Each building's firstCode and lineCount must match kLines. For example, the bakery starts at
// code 7 with 3 lines, so its lines are codes 7-9.
const BuildingInfo kBuildings[Building::Count + 1] = {
    {},
    {Building::Elevator, "elevator", "elevator.mp3", 70, 10, {110, 60, 335, 270}, 1, 1, 800, {1000, 2000},
     &S::ElevatorUpgradePrice, &S::GrainMade, &S::ElevatorBuilt, nullptr, nullptr, "btn_elevator.image", 515, 180,
     100, 80},
    {Building::Melnica, "melnica", "melnica.mp3", 340, 10, {395, 65, 605, 470}, 5, 2, 1000, {2500, 3000},
     &S::MelnicaUpgradePrice, &S::FlourMade, &S::MelnicaBuilt, &S::MelnicaUpgrade1, &S::MelnicaUpgrade2,
     "btn_melnica.image", 795, 180, 370, 80},
    {Building::Pekarnya, "pekarnya", "pekarnya.mp3", 70, 230, {110, 280, 335, 590}, 3, 7, 1500, {2500, 3000},
     &S::PekarnyaUpgradePrice, &S::BakeryMade, &S::PekarnyaBuilt, &S::PekarnyaUpgrade1, &S::PekarnyaUpgrade2,
     "btn_pekarnya.image", 515, 400, 70, 330},
    {Building::Makaron, "makaron", "makaron.mp3", 640, 230, {670, 280, 910, 590}, 3, 10, 2000, {3000, 4000},
     &S::MakaronUpgradePrice, &S::PastaMade, &S::MakaronBuilt, &S::MakaronUpgrade1, &S::MakaronUpgrade2,
     "btn_makaron.image", 795, 400, 650, 330},
};

// Indexed by stock index from 0, matching the input and output indices used in kLines.
const char* const kProductIcons[kProductCount] = {
    "ico_pshenica.image", "ico_zerno.image",    "ico_muka.image",     "ico_vsort.image",    "ico_psort.image",
    "ico_pelmen.image",   "ico_elita.image",    "ico_hleb.image",     "ico_lepeshka.image", "ico_bulochki.image",
    "ico_makaron.image",  "ico_spagetti.image", "ico_zhayma.image",
};

}  // namespace

const LineInfo& LineOf(int code) {
    // A code outside 1-12 throws std::out_of_range rather than reaching the empty slot 0 or
    // running past the end.
    if (code < 1 || code > kLineCount) throw std::out_of_range("no production line " + std::to_string(code));
    return kLines[code];
}

const LineInfo& LineOf(int building, int line) {
    // An unknown building kind throws here, before the line number is checked.
    const BuildingInfo& b = BuildingOf(building);
    if (line < 1 || line > b.lineCount) throw std::out_of_range("no line " + std::to_string(line));
    return kLines[b.firstCode + line - 1];
}

const BuildingInfo& BuildingOf(int kind) {
    if (!Building::Valid(kind)) throw std::out_of_range("no building kind " + std::to_string(kind));
    return kBuildings[kind];
}

const char* ProductIcon(int stockIndex) {
    // An index outside the table gets the "nill" image key instead of a read past its end.
    return stockIndex >= 0 && stockIndex < kProductCount ? kProductIcons[stockIndex] : "nill";
}

}  // namespace zelgara
