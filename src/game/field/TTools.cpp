// The hoe and the scythe.
#include "game/Game.h"
#include "game/field/TObrab.h"
#include "game/field/TSbor.h"

#include <string>

namespace zelgara {

namespace {

constexpr int kTillTime[] = {0, 5, 3, 1};
constexpr int kObrabPrice[] = {0, 350, 1200};
constexpr int kHarvestTime[] = {0, 5, 3, 1};
constexpr int kScytheCapacity[] = {0, 3, 9, 18};
constexpr int kSborPrice[] = {0, 600, 1500};
const char* const kObrabImages[] = {"", "obrab1.image", "obrab2.image", "obrab3.image"};
const char* const kSborImages[] = {"", "sbor1.image", "sbor2.image", "sbor3.image"};

}  // namespace

TObrab::TObrab(TSprite* parent, Game& game) : LevelledObject(parent, game, {210, 245, 255, 255}) {
    SetImageName(kObrabImages[1]);
    X = 75;
    Y = 450;
    Width = 160;
    Height = 150;
    Kind = 1;
    Group = "pole";
}

void TObrab::DoMove(double) {
    PublishHitRect();
    const int level = ClampedLevel();
    if (ImageName() != kObrabImages[level]) SetImageName(kObrabImages[level]);
    game_.State.TillTime = kTillTime[level];
    if (level < 3) game_.State.ObrabUpgradePrice = kObrabPrice[level];
}

void TObrab::DoDraw() {
    TSpriteEx::DoDraw();
    if (ShowInfo)
        DrawInfo({"Уровень: " + std::to_string(Level), "Время: " + std::to_string(game_.State.TillTime) + "с."}, X,
                 Y - 5);
}

void TObrab::OnLMouseDown() {
    game_.DropTool();
    game_.Host().SetCursor(3 + ClampedLevel());
    game_.State.CurrentTool = 1;
}

TSbor::TSbor(TSprite* parent, Game& game) : LevelledObject(parent, game, {245, 220, 255, 255}) {
    SetImageName(kSborImages[1]);
    X = 800;
    Y = 450;
    Width = 160;
    Height = 150;
    Kind = 1;
    Group = "pole";
}

void TSbor::DoMove(double) {
    PublishHitRect();
    const int level = ClampedLevel();
    if (ImageName() != kSborImages[level]) SetImageName(kSborImages[level]);
    GameState& s = game_.State;
    s.HarvestTime = kHarvestTime[level];
    s.ScytheCapacity = kScytheCapacity[level];
    if (level < 3) s.SborUpgradePrice = kSborPrice[level];
}

void TSbor::DoDraw() {
    TSpriteEx::DoDraw();
    const GameState& s = game_.State;
    if (ShowInfo)
        DrawInfo({"Уровень: " + std::to_string(Level), "Время: " + std::to_string(s.HarvestTime) + "с.",
                  "Вместимость: " + std::to_string(s.ScytheCapacity)},
                 X - 15, Y - 5);
}

void TSbor::OnLMouseDown() {
    game_.DropTool();
    game_.Host().SetCursor(ClampedLevel() * 10 + game_.State.ScytheLoad);
    game_.State.CurrentTool = 2;
}

}  // namespace zelgara
