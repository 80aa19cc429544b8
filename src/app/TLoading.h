#pragma once

#include "scene/TSpriteEx.h"

#include <cstdint>

namespace zelgara {

class TfrmMain;

// The loading bar: reads one record of the graphics archive per tick while
// the loading screen is shown, and starts the game in the tick it reads the
// last one.
class TLoading : public TSpriteEx {
public:
    TLoading(TSprite* parent, TfrmMain& main);

    int Percent = 0;
    int RecordIndex = 0;
    double Progress = 0;

    void DoMove(double moveCount) override;
    void DoDraw() override;

    const char* ClassName() const override { return "TLoading"; }
    void Fields(FieldVisitor& out) override;

    // Pictures this large (once inflated) are named while loading and read
    // when first shown.
    static constexpr std::uint32_t kReadWhenShownBytes = 2u << 20;

private:
    TfrmMain& main_;
    int shownWidth_ = 0;
};

}  // namespace zelgara
