#pragma once

#include "scene/TSpriteEx.h"

#include <cstdint>
#include <string>

namespace zelgara {

struct GameServices;
class ContractController;

// The running deal in the top bar: the goods still missing and the time
// left. Every tick it looks at the warehouse; once the whole order is in
// stock the goods go and the deal is paid, and when the time is up first
// the deal fails.
class TQTimer : public TSpriteEx {
public:
    TQTimer(TSprite* parent, GameServices& services, ContractController& contracts);

    std::uint8_t QuestIndex = 0;
    std::uint8_t SlotIndex = 0;
    int SecondsLeft = 0;
    // Units still missing from the warehouse, never below 0.
    int Missing1 = 0;
    int Missing2 = 0;
    // The products' icons; Icon2 is empty for a one-product contract.
    std::string Icon1;
    std::string Icon2;

    // Counts what the warehouse still lacks; true when the whole order is
    // there.
    bool CountMissing();

    void DoMove(double moveCount) override;
    void DoDraw() override;
    const char* ClassName() const override { return "TQTimer"; }
    void Fields(FieldVisitor& out) override;

private:
    GameServices& svc_;
    ContractController& contracts_;
};

}  // namespace zelgara
