/*
 * Tracks an accepted contract in the top bar. Each tick it counts down while no contract window is
 * open and recounts the goods the warehouse still lacks. It then either takes the goods and
 * completes the deal, or fails the deal through the contract controller. Drawing shows each
 * product at 70% scale with its missing count, then the coloured countdown.
 */
#include "game/contracts/TQTimer.h"

#include "game/GameServices.h"
#include "game/contracts/ContractController.h"
#include "game/contracts/TQuest.h"
#include "game/state/GameIds.h"
#include "game/state/Saturating.h"
#include "platform/Canvas.h"
#include "platform/ImageList.h"

#include <algorithm>

namespace zelgara {

TQTimer::TQTimer(TSprite* parent, GameServices& services, ContractController& contracts)
    : TSpriteEx(parent), svc_(services), contracts_(contracts) {
    SetImageName("nill");
    X = 955;
    Y = 13;
    Group = Group::Frame;
}

bool TQTimer::CountMissing() {
    const TQuest* q = contracts_.Quest(QuestIndex);
    if (!q) return false;
    const auto& stock = svc_.State.Stock;
    const bool second = q->Product2 != 0;
    // One product asked twice counts once against its stock.
    const int need1 = SatAdd(q->Amount1, second && q->Product2 == q->Product1 ? q->Amount2 : 0);
    // Example: 10 plus 5 of the same product gives need1 = 15 against that one stock, while
    // Missing2 still checks the 5 alone.
    Missing1 = std::max(0, SatSub(need1, stock[q->Product1]));
    // For a one-product contract Missing2 is left untouched.
    if (!second) return Missing1 == 0;
    Missing2 = std::max(0, SatSub(q->Amount2, stock[q->Product2]));
    return Missing1 == 0 && Missing2 == 0;
}

void TQTimer::DoMove(double) {
    if (Dead()) return;
    GameState& s = svc_.State;
    // One second comes off on every 60th tick, and the count stands still while a contract window
    // is open.
    if (!contracts_.FormOpen() && s.GameTicks % 60 == 0) --SecondsLeft;
    TQuest* q = contracts_.Quest(QuestIndex);
    // A cancelled deal (QuestActive already cleared) fails whatever the
    // warehouse holds; otherwise goods that arrive in the deal's last second
    // still count.
    const bool cancelled = !s.QuestActive;
    // Goods leave the stock only here, through saturating decrements, before the controller is
    // told the deal is done.
    if (q && !cancelled && CountMissing()) {
        SatDec(s.Stock[q->Product1], q->Amount1);
        if (q->Product2 != 0) SatDec(s.Stock[q->Product2], q->Amount2);
        contracts_.CompleteDeal(*this);
    } else if (!q || cancelled || SecondsLeft <= 0) {
        // Completion is tested first, so an order filled in the same tick its time runs out is
        // still paid; a missing pool entry also fails the deal.
        contracts_.FailDeal(*this);
    }
}

void TQTimer::DoDraw() {
    Canvas* canvas = svc_.Scene.GetCanvas();
    ImageList* images = svc_.Scene.Images();
    const Color white = Color::White();
    DrawParams scaled;
    scaled.scaleX = scaled.scaleY = 0.7f;
    auto icon = [&](const std::string& key, float x, float y) {
        if (!canvas || !images) return;
        if (const Image* image = images->Find(key)) canvas->DrawImage(*image, 0, x, y, scaled);
    };
    icon(Icon1, 660, 8);
    svc_.DrawText(Font::Black10, "x" + std::to_string(Missing1), 695, 23, white, white);
    // An empty Icon2 hides the second product's picture and count.
    if (!Icon2.empty()) {
        icon(Icon2, 745, 8);
        svc_.DrawText(Font::Black10, "x" + std::to_string(Missing2), 780, 23, white, white);
    }
    const Color c = CountdownColor(SecondsLeft);
    svc_.DrawText(Font::Plain, FormatCountdown(SecondsLeft), X, Y, c, c);
}

void TQTimer::Fields(FieldVisitor& out) {
    TSpriteEx::Fields(out);
    out.Field("QuestIndex", QuestIndex);
    out.Field("SlotIndex", SlotIndex);
    out.Field("SecondsLeft", SecondsLeft);
    out.Field("Missing1", Missing1);
    out.Field("Missing2", Missing2);
    out.Field("Icon1", Icon1);
    out.Field("Icon2", Icon2);
}

}  // namespace zelgara
