#pragma once

#include "Dsp.h"

#include <string>
#include <vector>

namespace zelgara::sound {

// One of the game's effects: how it is made and how loud it should sit.
struct EffectRecipe {
    std::string name;  // the archive key, e.g. "coin_2.mp3"
    // A loop repeats without a seam and is levelled by its overall
    // loudness; a one-shot starts softly, dies away, and is levelled by its
    // loudest moment.
    bool loop = false;
    // As heard from both speakers: the loudest 400 ms of a one-shot, the
    // integrated loudness of a loop.
    double targetLufs = -18.0;
    Buffer (*make)() = nullptr;
};

// Every effect of the game (not the music), in key order.
const std::vector<EffectRecipe>& Effects();

// Levels and finishes a raw effect: DC removed, soft start, clean end (for
// one-shots), loudness brought to the target with peaks held below the
// ceiling by a gentle limiter (loops stay seamless throughout).
Buffer Finish(const EffectRecipe& recipe, Buffer raw);

// Peaks of every finished sound stay at or below this before encoding; the
// encoder may add a few tenths of a dB, and the ceiling for the decoded
// sound is -1 dBFS.
constexpr double kCeilingDb = -1.8;

}  // namespace zelgara::sound
