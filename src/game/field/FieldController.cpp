/*
 * Runs the farm field. Each tick it totals the warehouse stock, spawns creatures on their random
 * timers while the field screen shows, and from stage two on strikes crops with a random disaster.
 * It builds the field's pieces in steps: rings of plots per level, the tool and warehouse sprites
 * with their upgrade signs, and the shelf areas. It keeps references to these pieces and manages
 * the seed and fertiliser bags the player carries as tools.
 */
#include "game/field/FieldController.h"

#include "game/GameServices.h"
#include "game/field/TActRect.h"
#include "game/field/TBag.h"
#include "game/field/TCreatures.h"
#include "game/field/TObrab.h"
#include "game/field/TObrabotka.h"
#include "game/field/TPole.h"
#include "game/field/TPshenica.h"
#include "game/field/TSbor.h"
#include "game/field/TSklad.h"
#include "game/production/TUpgrade.h"
#include "game/screens/ScreenController.h"
#include "game/screens/TGameBtn.h"
#include "game/state/GameIds.h"
#include "game/state/Saturating.h"

#include <algorithm>
#include <vector>

namespace zelgara {

FieldController::FieldController(GameServices& services, ScreenController& screens, MessageController& messages)
    : svc_(services), screens_(screens), messages_(messages) {}

void FieldController::DropTool() {
    // Every carried bag goes back to its home place, so BagInHand and FirstBagInHand find none
    // afterwards.
    svc_.Host.SetCursor(Cursor::Arrow);
    svc_.State.CurrentTool = Tool::None;
    for (TBag* bag : svc_.Scene.All<TBag>()) {
        if (!bag->InHand) continue;
        bag->X = bag->HomeX;
        bag->Y = bag->HomeY;
        bag->InHand = false;
    }
}

TBag* FieldController::BagInHand(BagKind kind) const {
    for (TBag* bag : svc_.Scene.All<TBag>())
        if (bag->InHand && bag->Bag() == kind) return bag;
    return nullptr;
}

TBag* FieldController::FirstBagInHand() const {
    for (TBag* bag : svc_.Scene.All<TBag>())
        if (bag->InHand) return bag;
    return nullptr;
}

TBag& FieldController::AddBag(BagKind kind, float x, float y, int z) {
    switch (kind) {
        case BagKind::SmallSeeds: return svc_.Scene.Create<TSemenaSmall>(svc_, *this, x, y, z);
        case BagKind::BigSeeds: return svc_.Scene.Create<TSemenaBig>(svc_, *this, x, y, z);
        case BagKind::SmallFertiliser: return svc_.Scene.Create<TUdobSmall>(svc_, *this, x, y, z);
        // BigFertiliser breaks out to the call after the switch, and that call also serves any
        // value outside the enum.
        case BagKind::BigFertiliser: break;
    }
    return svc_.Scene.Create<TUdobBig>(svc_, *this, x, y, z);
}

int FieldController::BagCount(BagKind kind) const {
    int count = 0;
    // Bags already dead but still in the scene are not counted.
    for (const TBag* bag : svc_.Scene.All<TBag>()) count += !bag->Dead() && bag->Bag() == kind;
    return count;
}

void FieldController::Tick() {
    GameState& s = svc_.State;
    CountStock();
    if (s.GameScreen == Screen::Field) CreatureTimers();
    // The disaster timer is tested only after stage one, and only doEvil rearms it, when it
    // strikes.
    if (s.GameStage > 1 && IntervalElapsed(s.EvilTimerStart, s.EvilInterval, s.GameTicks)) doEvil();
}

void FieldController::CountStock() {
    GameState& s = svc_.State;
    std::int32_t total = 0;
    // The sum saturates, so a huge stock caps the total instead of wrapping.
    for (std::int32_t v : s.Stock) SatInc(total, v);
    s.StockTotal = total;
}

// These ranges match the ones CreatureTimers uses when it rearms each timer.
void FieldController::StartCreatureTimers() {
    GameState& s = svc_.State;
    s.BeeTimerStart = s.GameTicks;
    s.BeeInterval = svc_.RandomRange(30, 60);
    s.ButterflyTimerStart = s.GameTicks;
    s.ButterflyInterval = svc_.RandomRange(60, 120);
    s.MouseTimerStart = s.GameTicks;
    s.MouseInterval = svc_.RandomRange(90, 180);
}

void FieldController::CreatureTimers() {
    GameState& s = svc_.State;
    if (IntervalElapsed(s.SuslikTimerStart, s.SuslikInterval, s.GameTicks)) {
        // Left or right of the field, with even chance.
        float x, y;
        if (svc_.RandomBelow(2) == 0) {
            x = float(svc_.RandomRange(85, 120));
            y = float(svc_.RandomRange(185, 320));
        } else {
            x = float(svc_.RandomRange(700, 800));
            y = float(svc_.RandomRange(140, 385));
        }
        // Each spawn restarts its timer from now with a fresh random interval, and the new sprite
        // replaces the reference kept for its kind.
        Suslik = &svc_.Scene.Create<TSuslik>(svc_, x, y);
        s.SuslikTimerStart = s.GameTicks;
        s.SuslikInterval = svc_.RandomRange(60, 120);
    }
    if (IntervalElapsed(s.ButterflyTimerStart, s.ButterflyInterval, s.GameTicks)) {
        Butterfly = &svc_.Scene.Create<TButterfly>(svc_);
        s.ButterflyTimerStart = s.GameTicks;
        s.ButterflyInterval = svc_.RandomRange(60, 120);
    }
    if (IntervalElapsed(s.BeeTimerStart, s.BeeInterval, s.GameTicks)) {
        Bee = &svc_.Scene.Create<TBee>(svc_);
        s.BeeTimerStart = s.GameTicks;
        s.BeeInterval = svc_.RandomRange(30, 60);
    }
    if (IntervalElapsed(s.MouseTimerStart, s.MouseInterval, s.GameTicks)) {
        MouseSprite = &svc_.Scene.Create<TMouse>(svc_);
        s.MouseTimerStart = s.GameTicks;
        s.MouseInterval = svc_.RandomRange(90, 180);
    }
}

void FieldController::doEvil() {
    GameState& s = svc_.State;
    std::vector<TPole*> cropped;
    for (TPole* plot : svc_.Scene.All<TPole>())
        if (plot->Wheat) cropped.push_back(plot);
    const int n = int(cropped.size());
    // Fewer than five crops: nothing yet, and the test repeats every tick.
    if (n < 5) return;
    // k falls between a third and a half of the cropped plots: 9 crops give the range 3 to 4.
    int k = svc_.RandomRange(n / 3, n / 2);
    for (TPole* plot : cropped) {
        // Plots in their tilling animation are skipped and do not count towards k.
        if (plot->TillAnim) continue;
        --k;
        // A plot being sown or reaped keeps its action, which then ends
        // without a crop (and without wheat for the scythe).
        plot->LoseCrop();
        // With five or more crops k starts at 1 or more, so at least one crop is lost unless every
        // cropped plot is tilling.
        if (k <= 0) break;
    }
    // One of the first seven event texts becomes the latest event text, and the notepad button
    // below starts blinking.
    s.LastEventText = s.EventTexts[svc_.RandomBelow(7)];
    s.EvilTimerStart = s.GameTicks;
    // The next strike waits a fresh random interval of 600 to 1200.
    s.EvilInterval = svc_.RandomRange(600, 1200);
    if (TGameBtn* notepad = screens_.GameButton(TGameBtn::Notepad)) notepad->Blinking = true;
    svc_.Host.PlaySound(Sound::Popup, false);
    svc_.Host.SetSoundVolume(Sound::Popup, s.SoundVolume);
}

namespace {

struct PlotPlace {
    float x, y;
    int z;
};

// The plots each field level adds, in creation order.
std::vector<PlotPlace> PlotsOfLevel(int level) {
    std::vector<PlotPlace> out;
    // Level 1 is a 3 by 3 grid with plots 62 pixels apart, and z grows by 5 per row so lower rows
    // draw in front.
    if (level == 1) {
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) out.push_back({float(419 + 62 * col), float(260 + 62 * row), 10 + 5 * row});
        return out;
    }
    // A ring around the field below: top row, left column, bottom row, right column.
    const int n = level == 2 ? 5 : 7;
    // Each ring sits one plot step outside the last. Level 2 adds 5 + 3 + 5 + 3 = 16 plots, and
    // level 3 adds 7 + 5 + 7 + 5 = 24.
    const float left = level == 2 ? 357 : 295, top = level == 2 ? 198 : 136;
    const int topZ = level == 2 ? 5 : 0;
    for (int col = 0; col < n; ++col) out.push_back({left + 62.0f * float(col), top, topZ});
    for (int row = 1; row < n - 1; ++row) out.push_back({left, top + 62.0f * float(row), topZ + 5 * row});
    // The bottom row takes the last row's z, so it draws over the side columns above it.
    for (int col = 0; col < n; ++col) out.push_back({left + 62.0f * float(col), top + 62.0f * float(n - 1), topZ + 5 * (n - 1)});
    for (int row = 1; row < n - 1; ++row)
        out.push_back({left + 62.0f * float(n - 1), top + 62.0f * float(row), topZ + 5 * row});
    return out;
}

}  // namespace

void FieldController::CreatePlots(int level) {
    for (const PlotPlace& p : PlotsOfLevel(level)) {
        // PlotCount grows before each plot is made, so the new plots are numbered on from the
        // previous count, starting at one past it.
        svc_.State.PlotCount += 1;
        // LastPole ends up holding the last plot of the ring.
        LastPole = &svc_.Scene.Create<TPole>(svc_, *this, p.x, p.y, p.z, svc_.State.PlotCount);
    }
}

TUpgrade& FieldController::CreateUpgrade(int kind, float x, float y) {
    return svc_.Scene.Create<TUpgrade>(svc_, *this, kind, x, y);
}

void FieldController::PoleCreate1() {
    svc_.State.PoleLevel = 1;
    svc_.State.PoleUpgradePrice = 400;
    CreatePlots(1);
    PoleUpgrade = &CreateUpgrade(TUpgrade::Field, 615, 260);
    PoleUpgrade->SetZ(0);
}

void FieldController::PoleCreate2() {
    svc_.State.PoleLevel = 2;
    svc_.State.PoleUpgradePrice = 900;
    CreatePlots(2);
    PoleUpgrade = &CreateUpgrade(TUpgrade::Field, 670, 198);
    PoleUpgrade->SetZ(0);
}

void FieldController::PoleCreate3() {
    svc_.State.PoleLevel = 3;
    CreatePlots(3);
}

void FieldController::SborCreate() {
    Sbor = &svc_.Scene.Create<TSbor>(svc_, *this);
    SborUpgrade = &CreateUpgrade(TUpgrade::Scythe, 960, 450);
    svc_.State.ScytheCapacity = 3;
    svc_.State.HarvestTime = 5;
}

void FieldController::ObrabCreate() {
    Obrab = &svc_.Scene.Create<TObrab>(svc_, *this);
    ObrabUpgrade = &CreateUpgrade(TUpgrade::Hoe, 30, 450);
    svc_.State.TillTime = 5;
}

void FieldController::SkladCreate() {
    Sklad = &svc_.Scene.Create<TSklad>(svc_, *this);
    SkladBar = &svc_.Scene.Create<TProgressBar>(svc_);
    SkladUpgrade = &CreateUpgrade(TUpgrade::Warehouse, 30, 80);
}

void FieldController::ActRectsCreate() {
    Shelf1 = &svc_.Scene.Create<TActRect>(*this, 125, 220, 95, 200);
    Shelf2 = &svc_.Scene.Create<TActRect>(*this, 745, 185, 120, 225);
}

int FieldController::ObrabLevel() const {
    const TObrab* hoe = Obrab.Get();
    // Levels are clamped to 1 through 3, and a missing hoe reports level 1.
    return hoe ? std::clamp<int>(hoe->Level, 1, 3) : 1;
}

int FieldController::SborLevel() const {
    const TSbor* scythe = Sbor.Get();
    return scythe ? std::clamp<int>(scythe->Level, 1, 3) : 1;
}

int FieldController::SkladLevel() const {
    const TSklad* sklad = Sklad.Get();
    return sklad ? std::clamp<int>(sklad->Level, 1, 3) : 1;
}

}  // namespace zelgara
