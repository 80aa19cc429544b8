// The length of MPEG audio from its frame headers, and the headless audio
// device that ends each sound after that length, as a real device would.
#include "platform/Mp3Length.h"
#include "platform/null/NullAudioDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace zelgara;

namespace {

using Bytes = std::vector<std::uint8_t>;

// One frame: MPEG-1 layer III at 128 kbit/s and 44.1 kHz (417 bytes, 1152
// samples) or MPEG-2 layer III at 64 kbit/s and 22.05 kHz (208 bytes, 576
// samples), filled with a byte that is never a frame's start.
Bytes Frame(bool mpeg2 = false) {
    Bytes f(mpeg2 ? 208 : 417, 0x55);
    f[0] = 0xFF;
    f[1] = mpeg2 ? 0xF3 : 0xFB;
    f[2] = mpeg2 ? 0x80 : 0x90;
    f[3] = 0x00;  // stereo
    return f;
}

// The encoder's tag frame: "Info" with every field, then LAME's extension
// with its delay and padding.
Bytes InfoFrame(int delay, int padding) {
    Bytes f = Frame();
    // The tag goes at byte 36, after the 4-byte header and the 32 bytes of side information in an
    // MPEG-1 stereo layer III frame; byte 43 is its flag byte, with all four flags set.
    std::memcpy(&f[36], "Info", 4);
    f[40] = f[41] = f[42] = 0;
    f[43] = 0x0F;
    std::memcpy(&f[156], "LAME3.100", 9);
    // Delay and padding are two 12-bit numbers packed into three bytes: delay 576 (0x240) and
    // padding 1000 (0x3E8) give 0x24, 0x03 and 0xE8.
    f[177] = std::uint8_t(delay >> 4);
    f[178] = std::uint8_t((delay & 0x0F) << 4 | padding >> 8);
    f[179] = std::uint8_t(padding & 0xFF);
    return f;
}

Bytes Stream(int frames, bool mpeg2 = false) {
    Bytes out;
    for (int i = 0; i < frames; ++i) {
        const Bytes f = Frame(mpeg2);
        out.insert(out.end(), f.begin(), f.end());
    }
    return out;
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(Mp3Length, FramesTimesTheirSamplesLessTheEncodersDelayAndPadding) {
    Bytes id3 = {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 100};
    id3.resize(110, 0);
    Bytes v1(128, 0);
    std::memcpy(v1.data(), "TAG", 3);
    Bytes cut = Frame();
    cut.resize(200);
    struct Case {
        const char* name;
        Bytes bytes;
        std::int64_t samples;
        int rate, frames;
    };
    // Each frame counts 1152 samples, or 576 for MPEG-2. Ten frames give 11520, and less 576 +
    // 1000 that is 9944; the tag frame is not among the frames. The ID3v2 header declares 100
    // bytes after its own 10. The 200-byte cut frame adds nothing. Delay plus padding of 8000
    // against 2 × 1152 = 2304 samples gives 0, not a negative count.
    const Case cases[] = {
        {"plain frames", Stream(10), 11520, 44100, 10},
        {"a tag with delay and padding", Join({InfoFrame(576, 1000), Stream(10)}), 11520 - 1576, 44100, 10},
        {"an ID3v2 tag in front", Join({id3, Stream(3)}), 3456, 44100, 3},
        {"junk in front, an ID3v1 tag behind", Join({Bytes(37, 0x20), Stream(4), v1}), 4608, 44100, 4},
        {"a cut last frame", Join({Stream(5), cut}), 5760, 44100, 5},
        {"MPEG-2 at half the rate", Stream(6, true), 3456, 22050, 6},
        {"padding beyond the samples", Join({InfoFrame(4000, 4000), Stream(2)}), 0, 44100, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto length = ReadMp3Length(c.bytes);
        ASSERT_TRUE(length);
        EXPECT_EQ(length->samples, c.samples);
        EXPECT_EQ(length->sampleRate, c.rate);
        EXPECT_EQ(length->frames, c.frames);
    }
    // The expected value multiplies in 64 bits before dividing, since 11520 × 10^9 overflows 32
    // bits; 11520000000000 / 44100 truncates to 261224489 ns.
    EXPECT_EQ(ReadMp3Length(Stream(10))->Nanoseconds(), 11520LL * 1'000'000'000 / 44100);
}

TEST(Mp3Length, WhatHoldsNoFrameHasNoLength) {
    Bytes headerOnly = Frame();
    headerOnly.resize(4);
    Bytes badRate = Frame();
    badRate[2] = 0xF0;  // bit rate index 15
    // None of these holds a complete valid frame: nothing, three bytes, a run of 0xFF, a bare
    // header, frames with a forbidden bit rate, and an ID3v2 header whose declared size runs far
    // past the ten bytes given.
    for (const Bytes& bytes : {Bytes{}, Bytes{1, 2, 3}, Bytes(500, 0xFF), headerOnly, Join({badRate, badRate}),
                               Bytes{'I', 'D', '3', 4, 0, 0, 0x7F, 0x7F, 0x7F, 0x7F}})
        EXPECT_FALSE(ReadMp3Length(bytes)) << bytes.size() << " bytes";
}

struct NullAudioTime : ::testing::Test {
    NullAudioTime() { device.Open(44100); }
    static constexpr std::int64_t kMs = 1'000'000;
    // 10 frames: 261.2 ms.
    SoundHandle Load(AudioKind kind = AudioKind::Stream) { return device.Load(Stream(10), kind); }
    std::int64_t Length() const { return ReadMp3Length(Stream(10))->Nanoseconds(); }
    bool LastPlayStarted() const {
        // Walks the recorded calls from newest to oldest, so the answer is for the most recent
        // Play; it returns false when no Play was recorded.
        for (auto it = device.Calls().rbegin(); it != device.Calls().rend(); ++it)
            if (it->op == NullAudioDevice::Op::Play) return it->started;
        return false;
    }
    NullAudioDevice device;
};

TEST_F(NullAudioTime, ASoundEndsAfterItsLengthAndStartsAgainWhenPlayed) {
    const SoundHandle sound = Load();
    std::vector<SoundHandle> ended;
    device.SetEndHandler([&](SoundHandle h) { ended.push_back(h); });
    ASSERT_EQ(device.State(sound)->length, Length());
    device.Play(sound, false);
    EXPECT_TRUE(LastPlayStarted());
    device.Advance(50 * kMs);
    // Replayed 50 ms in, while it still plays, the stream carries on, so it still ends one Length
    // after the first Play.
    device.Play(sound, false);
    EXPECT_FALSE(LastPlayStarted()) << "a stream that plays goes on";
    device.Advance(Length() - 50 * kMs - 1);
    EXPECT_TRUE(device.IsPlaying(sound));
    device.Advance(1);  // the replay came too early to carry it on
    EXPECT_FALSE(device.IsPlaying(sound));
    // The end reaches the handler by the time Update returns.
    device.Update();
    EXPECT_EQ(ended, std::vector<SoundHandle>{sound});
    device.Play(sound, false);
    EXPECT_TRUE(LastPlayStarted()) << "over, so it starts again";
}

TEST_F(NullAudioTime, LoopsAndLateReplaysRunOnIntoNewPasses) {
    const SoundHandle loop = Load();
    device.Play(loop, true);
    // Two and a half lengths leave two passes complete and the loop playing its third.
    device.Advance(Length() * 5 / 2);
    EXPECT_TRUE(device.IsPlaying(loop));
    EXPECT_EQ(device.State(loop)->passes, 2);

    const SoundHandle once = Load();
    device.Play(once, false);
    device.Advance(Length() - 100 * kMs);
    device.Play(once, false);  // 100 ms before its end
    // 150 ms on is 50 ms past where the first pass ended; unlike the replay at 50 ms in the
    // previous test, this late one began a new pass.
    device.Advance(150 * kMs);
    EXPECT_TRUE(device.IsPlaying(once)) << "a new pass";
    EXPECT_EQ(device.State(once)->passes, 1);
    device.Advance(Length());
    EXPECT_FALSE(device.IsPlaying(once)) << "and only one";
}

TEST_F(NullAudioTime, EachVoiceOfASampleEndsOnItsOwn) {
    const SoundHandle hit = Load(AudioKind::Sample);
    device.Play(hit, false);
    device.Advance(100 * kMs);
    // A sample adds a voice on each Play: the first ends at Length, the second 100 ms later.
    device.Play(hit, false);
    EXPECT_EQ(device.State(hit)->voices, 2);
    device.Advance(Length() - 100 * kMs);
    EXPECT_EQ(device.State(hit)->voices, 1) << "the first one is over";
    device.Advance(100 * kMs);
    EXPECT_FALSE(device.IsPlaying(hit));
}

TEST_F(NullAudioTime, ASoundOfUnknownLengthNeverEndsByItself) {
    // Four bytes hold no frame, so the device stores a length of 0.
    const SoundHandle sound = device.Load({1, 2, 3, 4}, AudioKind::Stream);
    EXPECT_EQ(device.State(sound)->length, 0);
    device.Play(sound, false);
    device.Advance(3'600'000 * kMs);
    EXPECT_TRUE(device.IsPlaying(sound));
    // Once a length is set, the sound ends within that much further time.
    device.SetLength(sound, 10 * kMs);
    device.Advance(10 * kMs);
    EXPECT_FALSE(device.IsPlaying(sound));
}

}  // namespace
