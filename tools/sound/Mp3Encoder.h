#pragma once

#include <cstdint>
#include <vector>

namespace zelgara::sound {

struct Mp3Settings {
    int channels = 1;      // 1 or 2
    int vbrQuality = 3;    // LAME's -V: 0 best .. 9 smallest
};

// Encodes float PCM (interleaved when stereo, 44.1 kHz) to MP3 in memory.
// The first frame carries LAME's tag with the encoder delay and padding, so
// a decoder that honours it (mpg123, and with it SDL_mixer) gives back
// exactly the samples that went in: loops stay seamless.
// Throws std::runtime_error when LAME refuses.
std::vector<std::uint8_t> EncodeMp3(const std::vector<float>& pcm, const Mp3Settings& settings);

}  // namespace zelgara::sound
