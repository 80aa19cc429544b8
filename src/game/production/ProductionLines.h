#pragma once

#include "game/state/GameState.h"
#include "platform/Geometry.h"

#include <cstdint>

namespace zelgara {

// The four processing buildings by kind; the construction shop's buttons use
// the same numbers and a building's upgrade button is kind + 4.
namespace Building {
constexpr int Elevator = 1;
constexpr int Melnica = 2;
constexpr int Pekarnya = 3;
constexpr int Makaron = 4;
constexpr int Count = 4;
constexpr bool Valid(int kind) { return kind >= Elevator && kind <= Makaron; }
}  // namespace Building

// One production line: one unit of `input` becomes one unit of `output`
// after the line's time. Codes 1-12 name the lines of all buildings (the
// input icon's Kind); the output icon's Kind is the code + 100.
struct LineInfo {
    int code;
    int building;
    int line;       // 1-5 within its building
    int fromLevel;  // the building level that adds it
    int input;      // stock indices
    int output;
    int time[3];      // seconds per unit at levels 1-3 (0 below fromLevel)
    int capacity[3];  // queue limit at levels 1-3
    float dy;         // the widget's place below the building's top: Y + H + dy
    std::int32_t GameState::*timeVar;
};

// One building: its picture, sound, place and rules.
struct BuildingInfo {
    int kind;
    const char* image;  // the picture of level L is image + L + "-1.image"
    const char* sound;
    float x, y;
    RectI rect;  // where it takes the mouse
    int lineCount;
    int firstCode;  // the code of its line 1
    int price;      // in the construction shop
    int upgradePrice[2];  // the next level's price at levels 1 and 2
    std::int32_t GameState::*upgradePriceVar;
    std::int32_t GameState::*counter;  // units made
    bool GameState::*built;
    bool GameState::*upgrade1;  // the lines of level 2 exist
    bool GameState::*upgrade2;  // the lines of level 3 exist
    const char* buttonImage;    // its card in the construction shop
    float buttonX, buttonY;
    float upgradeX, upgradeY;  // its upgrade button
};

constexpr int kLineCount = 12;
constexpr int kBuildingSize = 300;

// By code 1-12, and by building kind 1-4.
const LineInfo& LineOf(int code);
const LineInfo& LineOf(int building, int line);
const BuildingInfo& BuildingOf(int kind);

// The icon of a product: "ico_" + its key + ".image".
const char* ProductIcon(int stockIndex);

// Whether line k of a building exists at a level.
inline bool LineExists(const LineInfo& l, int level) { return level >= l.fromLevel; }

}  // namespace zelgara
