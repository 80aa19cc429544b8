#pragma once

#include "Score.h"

#include <string>
#include <vector>

namespace zelgara::sound {

// Renders a score with a General MIDI sound font (offline, no audio
// device) into a seamless stereo loop at 44.1 kHz, interleaved, levelled to
// `targetLufs` (integrated) with peaks at or below `ceilingDb`.
//
// The form is played twice in a row; the loop is the first pass, with its
// opening bars crossfaded into the same bars as they sound after the last
// bar (where the last notes and the room still ring on). So the end flows
// into the beginning exactly as if the piece went round.
std::vector<float> RenderMusic(const Score& score, const std::string& soundFont, double targetLufs, double ceilingDb);

// Sample offsets of the score's timeline: every event falls on the synth's
// 64-sample block grid, and one pass of the form is a whole number of
// blocks, so both passes are rendered alike to the sample.
long long MusicSampleAt(double seconds);

}  // namespace zelgara::sound
