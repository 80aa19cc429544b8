#pragma once

#include "SoundAnalysis.h"

#include <string>

namespace zelgara::sound {

// Draws a sound as a PNG to look at: its waveform (peaks per column) over a
// spectrogram (log frequency 40 Hz - 20 kHz, 80 dB range), so that clicks,
// gaps, harsh bands and tails are easy to see. False when it cannot write.
bool WriteSoundPicture(const Pcm& pcm, const std::string& path);

}  // namespace zelgara::sound
