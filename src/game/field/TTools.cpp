// The hoe and the scythe.
#include "game/Game.h"
#include "game/field/TObrab.h"
#include "game/field/TSbor.h"

#include <string>

namespace zelgara {

namespace {

const Color kInfoTop = Color::White();
const Color kInfoBottom = {172, 172, 172, 255};

constexpr int kTillTime[] = {0, 5, 3, 1};
constexpr int kObrabPrice[] = {0, 350, 1200};
constexpr int kHarvestTime[] = {0, 5, 3, 1};
constexpr int kScytheCapacity[] = {0, 3, 9, 18};
constexpr int kSborPrice[] = {0, 600, 1500};

const char* const kObrabImages[] = {"", "obrab1.image", "obrab2.image", "obrab3.image"};
const char* const kSborImages[] = {"", "sbor1.image", "sbor2.image", "sbor3.image"};

int ClampLevel(int level) { return level < 1 ? 1 : level > 3 ? 3 : level; }

}  // namespace

TObrab::TObrab(TSprite* parent, Game& game) : TSpriteEx(parent), game_(game) {
    SetImageName("obrab1.image");
    X = 75;
    Y = 450;
    Width = 160;
    Height = 150;
    Kind = 1;
    Group = "pole";
}

void TObrab::DoMove(double) {
    PublishHitRect();
    const int level = ClampLevel(Level);
    if (ImageName() != kObrabImages[level]) SetImageName(kObrabImages[level]);
    game_.State.TillTime = kTillTime[level];
    if (level < 3) game_.State.ObrabUpgradePrice = kObrabPrice[level];
}

void TObrab::DoDraw() {
    TSpriteEx::DoDraw();
    if (!ShowInfo) return;
    game_.DrawText(1, "Уровень: " + std::to_string(Level), X, Y - 15, kInfoTop, kInfoBottom);
    game_.DrawText(1, "Время: " + std::to_string(game_.State.TillTime) + "с.", X, Y - 5, kInfoTop, kInfoBottom);
}

void TObrab::OnMouseEnter() {
    SetColor(210, 245, 255, 255);
    ShowInfo = true;
}

void TObrab::OnMouseLeave() {
    SetColor(255, 255, 255, 255);
    ShowInfo = false;
}

void TObrab::OnLMouseDown() {
    game_.DropTool();
    game_.Host().SetCursor(3 + ClampLevel(Level));
    game_.State.CurrentTool = 1;
}

void TObrab::DumpFields(FieldSink& out) const {
    out.Field("Level", Level);
    out.Field("ShowInfo", ShowInfo);
}

TSbor::TSbor(TSprite* parent, Game& game) : TSpriteEx(parent), game_(game) {
    SetImageName("sbor1.image");
    X = 800;
    Y = 450;
    Width = 160;
    Height = 150;
    Kind = 1;
    Group = "pole";
}

void TSbor::DoMove(double) {
    PublishHitRect();
    const int level = ClampLevel(Level);
    if (ImageName() != kSborImages[level]) SetImageName(kSborImages[level]);
    GameState& s = game_.State;
    s.HarvestTime = kHarvestTime[level];
    s.ScytheCapacity = kScytheCapacity[level];
    if (level < 3) s.SborUpgradePrice = kSborPrice[level];
}

void TSbor::DoDraw() {
    TSpriteEx::DoDraw();
    if (!ShowInfo) return;
    const GameState& s = game_.State;
    game_.DrawText(1, "Уровень: " + std::to_string(Level), X - 15, Y - 25, kInfoTop, kInfoBottom);
    game_.DrawText(1, "Время: " + std::to_string(s.HarvestTime) + "с.", X - 15, Y - 15, kInfoTop, kInfoBottom);
    game_.DrawText(1, "Вместимость: " + std::to_string(s.ScytheCapacity), X - 15, Y - 5, kInfoTop, kInfoBottom);
}

void TSbor::OnMouseEnter() {
    SetColor(245, 220, 255, 255);
    ShowInfo = true;
}

void TSbor::OnMouseLeave() {
    SetColor(255, 255, 255, 255);
    ShowInfo = false;
}

void TSbor::OnLMouseDown() {
    game_.DropTool();
    game_.Host().SetCursor(ClampLevel(Level) * 10 + game_.State.ScytheLoad);
    game_.State.CurrentTool = 2;
}

void TSbor::DumpFields(FieldSink& out) const {
    out.Field("Level", Level);
    out.Field("ShowInfo", ShowInfo);
}

}  // namespace zelgara
