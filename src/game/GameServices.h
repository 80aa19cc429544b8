#pragma once

#include "game/GameHost.h"
#include "game/state/GameState.h"
#include "platform/Geometry.h"
#include "scene/TSpriteEngine.h"

#include <string>
#include <vector>
#include <string_view>

namespace zelgara {

class FontList;
class GameRandom;
class TXParticleManager;

// What every game object may use: the state record, the scene it lives in,
// the program around it (sounds, cursor, dialogs), the fonts, the game's
// random numbers and the particle effects. Given to each object when it is
// made; the rules of a subsystem live in its controller, not here.
struct GameServices {
    GameState& State;
    TSpriteEngine& Scene;
    GameHost& Host;
    FontList& Fonts;
    GameRandom& Random;
    // Absent in tests that need no effects.
    TXParticleManager* Particles = nullptr;

    // An integer from a to b - 1.
    int RandomRange(int a, int b) const;
    // 0 to n - 1.
    int RandomBelow(int n) const;

    // Stop a sound, play it once and set its volume to SoundVolume: how the
    // game plays its effects.
    void PlayEffect(const std::string& key) const;
    // Text with font `font` (0-5) at a point, top and bottom colours.
    void DrawText(int font, std::string_view text, float x, float y, Color top, Color bottom) const;
    // A hover info: lines of text with font `font`, the first line's top-left
    // at (x, y) and each next line `lineStep` lower, on a dark wooden plate
    // with light letters, so it reads on grass, wood and soil alike.
    void DrawHint(const std::vector<std::string>& lines, float x, float y, int font = 1, float lineStep = 12) const;
    // The hint's colours: the plate, and the letters' top and bottom.
    static constexpr Color kHintPlate{58, 34, 17, 230};
    static constexpr Color kHintTop{255, 255, 255, 255};
    static constexpr Color kHintBottom{255, 233, 170, 255};
    void SpawnEffect(const char* name, float x, float y) const;
    void StopAllEffects() const;
};

}  // namespace zelgara
