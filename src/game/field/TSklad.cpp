/*
 * Runs the warehouse and its fill bar. Each TSklad move re-applies the level, writing capacity and
 * the next upgrade price into the shared game state. TProgressBar reads that state on its own move
 * to scale its strip. A click while holding the scythe (tool 2) unloads as much of the scythe load
 * as fits into the wheat stock, or shows a "full" message when nothing fits. The draw hook also
 * renders the particle manager, so effects appear at the warehouse's depth.
 */
#include "game/field/TSklad.h"

#include "game/GameServices.h"
#include "game/field/FieldController.h"
#include "game/messages/MessageController.h"
#include "game/messages/TGameMessage.h"
#include "game/state/Saturating.h"
#include "particles/TXParticleManager.h"
#include "platform/Image.h"
#include "scene/TSpriteEngine.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace zelgara {

namespace {

// Indexed by level 1 to 3. Prices have no level-3 entry, because level 3 has no further upgrade.
constexpr int kCapacity[] = {0, 18, 36, 72};
constexpr int kPrice[] = {0, 350, 1200};
const char* const kImages[] = {"", "sklad1.image", "sklad2.image", "sklad3.image"};

}  // namespace

TSklad::TSklad(TSprite* parent, GameServices& services, FieldController& field)
    : LevelledObject(parent, services, field, {255, 230, 155, 255}) {
    SetImageName(kImages[1]);
    X = 100;
    Y = 100;
    Width = 130;
    Height = 115;
    Kind = 1;
    Group = "pole";
    SetZ(services.State.ParticleLayerZ);
}

void TSklad::DoMove(double) {
    PublishHitRect();
    // The depth is refreshed on every move, so it keeps up with any change to ParticleLayerZ.
    SetZ(svc_.State.ParticleLayerZ);
    ApplyLevel();
}

void TSklad::ApplyLevel() {
    GameState& s = svc_.State;
    const int level = ClampedLevel();
    if (ImageName() != kImages[level]) SetImageName(kImages[level]);
    s.SkladCapacity = kCapacity[level];
    if (level < 3) s.SkladUpgradePrice = kPrice[level];
}

int TSklad::UpgradePrice() const { return kPrice[std::min(ClampedLevel(), 2)]; }

void TSklad::DoDraw() {
    TSpriteEx::DoDraw();
    if (InfoShown())
        DrawInfo({"Уровень: " + std::to_string(Level), "Вместимость: " + std::to_string(svc_.State.SkladCapacity)},
                 X - 15, Y - 5);
    // Effects are drawn here, so the warehouse's depth decides what they cover.
    if (TXParticleManager* particles = svc_.Particles) {
        // Drawing queued so far is flushed first, so the particles land on top of what is already
        // drawn.
        if (Canvas* canvas = Engine().GetCanvas()) canvas->Flush();
        particles->Render(0, 0);
    }
}

bool TSklad::InfoShown() const {
    // fullSaidAt_ starts at -1000, so info can show from the start; after a full message it stays
    // hidden for kLifeTicks ticks.
    return ShowInfo && svc_.State.GameTicks - fullSaidAt_ >= TGameMessage::kLifeTicks;
}

void TSklad::OnLMouseDown() {
    GameState& s = svc_.State;
    if (s.CurrentTool == 2) {
        if (s.StockTotal < s.SkladCapacity) {
            if (s.ScytheLoad > 0) {
                // Example: capacity 18, stock 15, load 9 gives free 3. Three units move and six
                // stay on the scythe.
                const int free = s.SkladCapacity - s.StockTotal;
                const int moved = free < s.ScytheLoad ? free : s.ScytheLoad;
                SatInc(s.Stock[0], moved);
                s.ScytheLoad -= moved;
                svc_.SpawnEffect("sklad", X + float(Width) / 3 * 2, Y + float(Height) - 17);
            }
        } else {
            const float x = RoundEven(X + 40), y = RoundEven(Y);
            field_.Messages().ShowMessage(x, y, int(x), int(RoundEven(Y - 40)), "Склад заполнен!");
            fullSaidAt_ = s.GameTicks;
        }
    }
    // Every click drops the tool, whether anything was unloaded or not.
    field_.DropTool();
}

TProgressBar::TProgressBar(TSprite* parent, GameServices& services) : TSpriteEx(parent), svc_(services) {
    SetImageName("nill");
    Group = "pole";
    X = 80;
    Y = 160;
    auto* frame = &Engine().CreateUnder<TSpriteEx>(this);
    frame->SetDrawMode(1);
    Frame = frame;
    Frame->SetImageName("progress.frame");
    Frame->X = 80;
    Frame->Y = 160;
    Frame->Group = "pole";
    auto* strip = &Engine().CreateUnder<TSpriteEx>(this);
    strip->SetDrawMode(1);
    Strip = strip;
    Strip->SetImageName("progress.strip");
    Strip->X = 80;
    Strip->ScaleY = 39.5f;
    Strip->Group = "pole";
}

void TProgressBar::DoMove(double) {
    const GameState& s = svc_.State;
    // A zero capacity gives an empty bar instead of a division by zero.
    Fill = s.SkladCapacity > 0 ? double(s.StockTotal) / double(s.SkladCapacity) : 0.0;
    const Image* frame = Frame->CurrentImage();
    const float h = frame ? float(frame->patternHeight) : 0.0f;
    // The strip grows upward from the frame's bottom. Example: a frame 84 high gives a max of 40;
    // a half-full store gives scale 20 and Y = Frame->Y + 42 - 20 - 2.
    const float max = h / 2 - 2;
    float scale = max * float(Fill);
    // Even one unit shows: a bar that shows an amount is never empty while
    // there is some.
    if (s.StockTotal > 0) scale = std::max(scale, kLeastShown);
    // The cap comes after the least-shown rule, so that rule can never push the strip past the
    // frame.
    if (scale >= max) scale = max;
    Strip->ScaleY = scale;
    Strip->Y = Frame->Y + h / 2 - scale - 2;
    Width = frame ? frame->patternWidth : Width;
    Height = frame ? frame->patternHeight : Height;
    PublishHitRect();
}

void TProgressBar::Fields(FieldVisitor& out) {
    TSpriteEx::Fields(out);
    out.Field("Fill", Fill);
    out.Field("StripScaleY", Strip->ScaleY);
    out.Field("StripY", Strip->Y);
}

}  // namespace zelgara
