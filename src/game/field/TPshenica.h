#pragma once

#include "scene/TAnimatedSprite.h"

namespace zelgara {

struct GameServices;

// The wheat of one plot: five stages of 300 ticks, then ripe and swaying.
class TPshenica : public TAnimatedSprite {
public:
    static constexpr int kTicksPerStage = 300;

    TPshenica(TSprite* parent, GameServices& services, float x, float y, int z, int plotId);

    std::uint8_t Stage = 0;
    bool Ripe = false;
    std::int64_t StageStart = 0;

    // A crop brought back from a saved game: the picture, place and sway
    // of the stage it had reached.
    void RestoreStage(std::uint8_t stage, bool ripe, std::int64_t stageStart);

    void DoMove(double moveCount) override;
    const char* ClassName() const override { return "TPshenica"; }
    void Fields(FieldVisitor& out) override;

private:
    GameServices& svc_;
};

}  // namespace zelgara
