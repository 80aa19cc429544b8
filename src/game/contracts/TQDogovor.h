#pragma once

#include "scene/TSpriteEx.h"

#include <cstdint>

namespace zelgara {

struct GameServices;
class ContractController;

// A contract offer on the field's bottom bar: a letter with the seconds the
// offer (or, once accepted, the deal) has left written under it. A click
// opens the contract window.
class TQDogovor : public TSpriteEx {
public:
    // Where the three slots stand.
    static constexpr float kSlotX[3] = {630, 675, 720};
    static constexpr float kSlotY = 697;

    TQDogovor(TSprite* parent, GameServices& services, ContractController& contracts, int slot);

    std::uint8_t SlotIndex = 0;
    std::uint8_t QuestIndex = 0;
    int SecondsLeft = 0;
    bool WaitUsed = false;
    // The contract was accepted: the icon stands for the running deal.
    bool Accepted = false;
    // Alpha taken off per countdown second, the alpha now, and the countdown
    // length the step follows.
    double FadeStep = 0;
    double FadeAlpha = 255.0;
    int FadeSeconds = 0;

    // A new countdown of `seconds`, at full opacity.
    void Restart(int seconds);

    void DoMove(double moveCount) override;
    void DoDraw() override;
    void OnLMouseDown() override;
    const char* ClassName() const override { return "TQDogovor"; }
    void Fields(FieldVisitor& out) override;

private:
    GameServices& svc_;
    ContractController& contracts_;
};

}  // namespace zelgara
