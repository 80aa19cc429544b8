#include "game/contracts/TQDogovor.h"

#include "game/GameServices.h"
#include "game/contracts/ContractController.h"
#include "game/state/GameIds.h"

#include <cmath>

namespace zelgara {

TQDogovor::TQDogovor(TSprite* parent, GameServices& services, ContractController& contracts, int slot)
    : TSpriteEx(parent), svc_(services), contracts_(contracts) {
    SetImageName(Contract::OfferImage);
    Width = 41;
    Height = 49;
    Group = Group::Field;
    SlotIndex = std::uint8_t(slot);
    // Scenarios name the icons by their slot.
    Kind = slot;
    X = kSlotX[slot];
    Y = kSlotY;
}

void TQDogovor::Restart(int seconds) {
    SecondsLeft = seconds;
    FadeSeconds = seconds;
    FadeAlpha = 255.0;
}

void TQDogovor::DoMove(double) {
    if (Dead()) return;
    GameState& s = svc_.State;
    const bool formOpen = contracts_.FormOpen();
    if (formOpen)
        HitRect = {};
    else
        PublishHitRect();
    if (Accepted) SetColor(255, 210, 75, 255);
    // Taken off once a second, the step empties the icon over its countdown
    // (made before it is used, so a countdown just restarted fades by its
    // own length from its first second).
    FadeStep = FadeSeconds > 0 ? 255.0 / double(FadeSeconds) : 0.0;
    if (!formOpen && s.GameTicks % 60 == 0) {
        --SecondsLeft;
        FadeAlpha -= FadeStep;
    }
    if (FadeAlpha <= 0) FadeAlpha = 0;
    SetAlpha(std::uint8_t(std::lrint(FadeAlpha > 255 ? 255 : FadeAlpha)));
    if (SecondsLeft <= 0) {
        // An offer nobody took: its contract makes way for a new one. An
        // accepted contract is ended by the deal timer instead.
        if (!Accepted && contracts_.Quest(QuestIndex)) {
            s.Quests[QuestIndex].reset();
            contracts_.AddQuest();
        }
        if (SlotIndex <= 2) s.DogovorSlots[SlotIndex] = kFreeSlot;
        Die();
    }
}

void TQDogovor::DoDraw() {
    TSpriteEx::DoDraw();
    const Color c = CountdownColor(SecondsLeft);
    svc_.DrawText(Font::Black8, FormatCountdown(SecondsLeft), X + 5, Y + 49, c, c);
}

void TQDogovor::OnLMouseDown() {
    // An icon that has gone takes no clicks in the moment before it is freed.
    if (!Dead()) contracts_.OpenQuestForm(*this);
}

void TQDogovor::Fields(FieldVisitor& out) {
    TSpriteEx::Fields(out);
    out.Field("SlotIndex", SlotIndex);
    out.Field("QuestIndex", QuestIndex);
    out.Field("SecondsLeft", SecondsLeft);
    out.Field("WaitUsed", WaitUsed);
    out.Field("Accepted", Accepted);
    out.Field("FadeStep", FadeStep);
    out.Field("FadeAlpha", FadeAlpha);
    out.Field("FadeSeconds", FadeSeconds);
}

}  // namespace zelgara
