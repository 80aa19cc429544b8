#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace zelgara {

// How long an MPEG audio file (MP3, or layer I or II) plays, found from its
// frame headers without decoding: the audio frames times their samples,
// less the encoder's delay and padding when the first frame is a LAME
// "Info"/"Xing" tag that records them (what a gapless decoder plays).
struct Mp3Length {
    std::int64_t samples = 0;  // per channel
    int sampleRate = 0;        // samples per second
    int frames = 0;            // audio frames, the tag frame not counted

    std::int64_t Nanoseconds() const {
        if (sampleRate <= 0) return 0;
        return samples / sampleRate * 1'000'000'000 + samples % sampleRate * 1'000'000'000 / sampleRate;
    }
};

// The length of the file in `bytes`, or nothing when they hold no MPEG audio
// frame. An ID3v2 tag in front is skipped; the walk ends at the first thing
// that is not a whole frame of the same stream (an ID3v1 tag, junk, a cut).
std::optional<Mp3Length> ReadMp3Length(std::span<const std::uint8_t> bytes);

}  // namespace zelgara
