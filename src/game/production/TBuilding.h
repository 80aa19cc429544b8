#pragma once

#include "scene/SpriteRef.h"
#include "scene/TAnimatedSprite.h"

#include <cstdint>

namespace zelgara {

struct GameServices;
struct BuildingInfo;
class TIndikator;

// A processing building on the buildings screen. It runs its production
// lines every tick, whichever screen is shown: each line takes its queued
// units one at a time and puts the finished ones into the warehouse. Its
// picture moves while a line works; the sound of line 1 plays while the
// buildings screen is shown. Kind is the building kind (1-4).
class TBuilding : public TAnimatedSprite {
public:
    std::uint8_t Level = 1;  // 1-3
    bool Working = false;    // some line has a unit in progress
    // Lines[1..5]; a line exists from the level that adds it.
    SpriteRef<TIndikator> Lines[6];
    // The building's sound was started and not yet stopped by it.
    bool SoundOn = false;

    const BuildingInfo& Info() const;
    TIndikator* Line(int k) const;
    // The level kept within 1-3.
    int ClampedLevel() const { return Level < 1 ? 1 : Level > 3 ? 3 : Level; }

    // The times, queue limits and next-upgrade price of the current level.
    void ApplyLevel();
    // The picture set of the current level, moving while Working.
    void ApplyAnimation();
    // Every existing line widget shown or hidden.
    void ShowLines(bool visible);

    void DoMove(double moveCount) override;
    void OnMouseEnter() override { ShowLines(true); }
    void OnMouseLeave() override { ShowLines(false); }
    void Fields(FieldVisitor& out) override;

protected:
    TBuilding(TSprite* parent, GameServices& services, int kind, int level);

private:
    void RunLine(TIndikator& line, int k);
    GameServices& svc_;
};

class TElevator : public TBuilding {
public:
    TElevator(TSprite* parent, GameServices& services, int level);
    const char* ClassName() const override { return "TElevator"; }
};

class TMelnica : public TBuilding {
public:
    TMelnica(TSprite* parent, GameServices& services, int level);
    const char* ClassName() const override { return "TMelnica"; }
};

class TPekarnya : public TBuilding {
public:
    TPekarnya(TSprite* parent, GameServices& services, int level);
    const char* ClassName() const override { return "TPekarnya"; }
};

class TMakaron : public TBuilding {
public:
    TMakaron(TSprite* parent, GameServices& services, int level);
    const char* ClassName() const override { return "TMakaron"; }
};

}  // namespace zelgara
