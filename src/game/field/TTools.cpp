// The hoe and the scythe.
#include "game/GameServices.h"
#include "game/field/FieldController.h"
#include "game/field/TObrab.h"
#include "game/field/TSbor.h"

#include <algorithm>
#include <string>

namespace zelgara {

namespace {

// Tables indexed by level 1 to 3, with entry 0 unused. The times are in seconds. The prices stop
// at level 2, since level 3 has no upgrade.
constexpr int kTillTime[] = {0, 5, 3, 1};
constexpr int kObrabPrice[] = {0, 350, 1200};
constexpr int kHarvestTime[] = {0, 5, 3, 1};
constexpr int kScytheCapacity[] = {0, 3, 9, 18};
constexpr int kSborPrice[] = {0, 600, 1500};
const char* const kObrabImages[] = {"", "obrab1.image", "obrab2.image", "obrab3.image"};
const char* const kSborImages[] = {"", "sbor1.image", "sbor2.image", "sbor3.image"};

}  // namespace

TObrab::TObrab(TSprite* parent, GameServices& services, FieldController& field)
    : LevelledObject(parent, services, field, {210, 245, 255, 255}) {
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
    ApplyLevel();
}

// This runs on every move, so TillTime in the state always matches the hoe's level.
void TObrab::ApplyLevel() {
    const int level = ClampedLevel();
    if (ImageName() != kObrabImages[level]) SetImageName(kObrabImages[level]);
    svc_.State.TillTime = kTillTime[level];
    // At level 3 the upgrade price is left as last written.
    if (level < 3) svc_.State.ObrabUpgradePrice = kObrabPrice[level];
}

// std::min caps the index at 2, so level 3 reads level 2's price instead of running past the
// array.
int TObrab::UpgradePrice() const { return kObrabPrice[std::min(ClampedLevel(), 2)]; }

void TObrab::DoDraw() {
    TSpriteEx::DoDraw();
    if (ShowInfo)
        DrawInfo({"Уровень: " + std::to_string(Level), "Время: " + std::to_string(svc_.State.TillTime) + "с."}, X,
                 Y - 5);
}

void TObrab::OnLMouseDown() {
    // The held tool is dropped first, so only one tool is ever in hand.
    field_.DropTool();
    // Cursor number 3 + level: cursors 4 to 6 for hoe levels 1 to 3.
    svc_.Host.SetCursor(3 + ClampedLevel());
    // Tool 1 is the hoe and tool 2 the scythe; TSklad unloads only for tool 2.
    svc_.State.CurrentTool = 1;
}

TSbor::TSbor(TSprite* parent, GameServices& services, FieldController& field)
    : LevelledObject(parent, services, field, {245, 220, 255, 255}) {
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
    ApplyLevel();
}

int TSbor::UpgradePrice() const { return kSborPrice[std::min(ClampedLevel(), 2)]; }

void TSbor::ApplyLevel() {
    const int level = ClampedLevel();
    if (ImageName() != kSborImages[level]) SetImageName(kSborImages[level]);
    GameState& s = svc_.State;
    // Harvest time and scythe capacity in the state follow the scythe's level on every move.
    s.HarvestTime = kHarvestTime[level];
    s.ScytheCapacity = kScytheCapacity[level];
    if (level < 3) s.SborUpgradePrice = kSborPrice[level];
}

void TSbor::DoDraw() {
    TSpriteEx::DoDraw();
    const GameState& s = svc_.State;
    if (ShowInfo)
        DrawInfo({"Уровень: " + std::to_string(Level), "Время: " + std::to_string(s.HarvestTime) + "с.",
                  "Вместимость: " + std::to_string(s.ScytheCapacity)},
                 X - 15, Y - 5);
}

void TSbor::OnLMouseDown() {
    field_.DropTool();
    // The cursor number encodes level and load. Example: level 2 carrying 5 gives cursor 25.
    svc_.Host.SetCursor(ClampedLevel() * 10 + svc_.State.ScytheLoad);
    svc_.State.CurrentTool = 2;
}

}  // namespace zelgara
