// The SDL_mixer backend with SDL's dummy audio driver, which mixes in real
// time without a sound card. The finished mix is captured after the mixer
// and compared with what each sound should have produced: single passes,
// exact loops, restarts after a stop, and plays that keep a sound going.
#include "platform/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>

using namespace zelgara;

namespace {

// No sound card is needed: SDL's dummy driver mixes in real time without
// one (unless the environment already chose a driver).
const bool kDummyAudio = setenv("SDL_AUDIODRIVER", "dummy", 0) == 0;

// Sample i of a ramp: every frame says where in the sound it came from.
int Ramp(std::size_t i, int first) { return first + int(i % 10000); }

// A 16-bit stereo WAV file of a ramp, in the mixer's own format so that
// nothing converts (and rounds) its samples.
std::vector<std::uint8_t> RampWav(int frames, int first) {
    std::vector<std::uint8_t> b;
    auto u32 = [&](std::uint32_t v) {
        for (int k = 0; k < 4; ++k) b.push_back(std::uint8_t(v >> (8 * k)));
    };
    auto u16 = [&](std::uint16_t v) {
        b.push_back(std::uint8_t(v));
        b.push_back(std::uint8_t(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int k = 0; k < 4; ++k) b.push_back(std::uint8_t(t[k]));
    };
    std::uint32_t data = std::uint32_t(frames) * 4;
    tag("RIFF");
    u32(36 + data);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(2);  // channels
    u32(44100);
    u32(44100 * 4);
    u16(4);
    u16(16);
    tag("data");
    u32(data);
    for (int i = 0; i < frames; ++i)
        for (int channel = 0; channel < 2; ++channel) u16(std::uint16_t(std::int16_t(Ramp(std::size_t(i), first))));
    return b;
}

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Mix_SetPostMix(&SdlAudioTest::Capture, this);
        ASSERT_TRUE(device_.Open(44100)) << device_.LastErrorText();
        int freq = 0, channels = 0;
        Uint16 format = 0;
        ASSERT_TRUE(Mix_QuerySpec(&freq, &format, &channels));
        ASSERT_EQ(channels, 2);
        device_.SetEndHandler([this](SoundHandle h) { ended_.push_back(h); });
    }
    void TearDown() override {
        Mix_SetPostMix(nullptr, nullptr);
        device_.Close();
    }

    static void SDLCALL Capture(void* self, Uint8* stream, int length) {
        auto* test = static_cast<SdlAudioTest*>(self);
        std::lock_guard<std::mutex> lock(test->lock_);
        const auto* s = reinterpret_cast<const std::int16_t*>(stream);
        for (int i = 0; i + 1 < length / 2; i += 2) test->left_.push_back(s[i]);
    }

    // The left channel as mixed so far.
    std::vector<std::int16_t> Mixed() {
        std::lock_guard<std::mutex> lock(lock_);
        return left_;
    }

    // Waits `ms`, running the main-thread side every 10 ms; `each` runs too.
    void Run(int ms, const std::function<void()>& each = nullptr) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            if (each) each();
            device_.Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        device_.Update();
    }

    SdlAudioDevice device_;
    std::vector<SoundHandle> ended_;
    std::mutex lock_;
    std::vector<std::int16_t> left_;
};

// Runs of non-silent frames in the mix, as (first index, length).
std::vector<std::pair<std::size_t, std::size_t>> Runs(const std::vector<std::int16_t>& mix) {
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    for (std::size_t i = 0; i < mix.size();) {
        if (mix[i] == 0) {
            ++i;
            continue;
        }
        std::size_t start = i;
        while (i < mix.size() && mix[i] != 0) ++i;
        runs.emplace_back(start, i - start);
    }
    return runs;
}

// Whether mix[start + k] is frame k of plays of a ramp sound of `frames`
// repeated without a gap: the ramp, faded in over the first frames of the
// play (with the backend's own integer arithmetic) when it is a chunk.
bool FollowsRamp(const std::vector<std::int16_t>& mix, std::size_t start, std::size_t count, int frames, int first,
                 bool fadedIn = true) {
    const std::size_t fade = fadedIn ? SdlAudioDevice::kStartFadeFrames : 0;
    for (std::size_t k = 0; k < count; ++k) {
        int want = Ramp(k % std::size_t(frames), first);
        if (k < fade) want = want * int(k + 1) / int(fade + 1);
        if (mix[start + k] != want) return false;
    }
    return true;
}

constexpr int kFrames = 2205;  // 50 ms
constexpr int kFirst = 1000;

TEST_F(SdlAudioTest, ReportsItsLibrary) {
    AudioLibrary library = device_.Library();
    EXPECT_EQ(library.name, "SDL_mixer");
    EXPECT_EQ(library.built.major, SDL_MIXER_MAJOR_VERSION);
    EXPECT_EQ(library.loaded.major, library.built.major);
}

TEST_F(SdlAudioTest, AOnceSoundPlaysOnePassAndItsEndReachesUpdate) {
    SoundHandle sound = device_.Load(RampWav(kFrames, kFirst), AudioKind::Stream);
    ASSERT_NE(sound, 0u) << device_.LastErrorText();
    EXPECT_FALSE(device_.IsStreamed(sound));
    ASSERT_TRUE(device_.Play(sound, false));
    EXPECT_TRUE(device_.IsPlaying(sound));
    Run(250);
    EXPECT_FALSE(device_.IsPlaying(sound));
    EXPECT_EQ(ended_, std::vector<SoundHandle>{sound});

    auto mix = Mixed();
    auto runs = Runs(mix);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].second, std::size_t(kFrames));
    EXPECT_TRUE(FollowsRamp(mix, runs[0].first, kFrames, kFrames, kFirst));
}

TEST_F(SdlAudioTest, ALoopRepeatsExactlyUntilPlayedOnce) {
    SoundHandle sound = device_.Load(RampWav(kFrames, kFirst), AudioKind::Stream);
    ASSERT_NE(sound, 0u);
    ASSERT_TRUE(device_.Play(sound, true));
    Run(300);
    EXPECT_TRUE(device_.IsPlaying(sound));
    EXPECT_TRUE(ended_.empty());
    ASSERT_TRUE(device_.Play(sound, false));  // let it end at the end of this pass
    Run(200);
    EXPECT_FALSE(device_.IsPlaying(sound));
    EXPECT_EQ(ended_, std::vector<SoundHandle>{sound});

    auto mix = Mixed();
    auto runs = Runs(mix);
    ASSERT_EQ(runs.size(), 1u) << "no gap between passes";
    EXPECT_EQ(runs[0].second % kFrames, 0u) << "it ends at the end of a pass";
    EXPECT_GE(runs[0].second, std::size_t(4 * kFrames));
    EXPECT_TRUE(FollowsRamp(mix, runs[0].first, runs[0].second, kFrames, kFirst));
}

TEST_F(SdlAudioTest, StopRewindsAndVolumeScales) {
    SoundHandle sound = device_.Load(RampWav(kFrames * 4, kFirst), AudioKind::Stream);
    ASSERT_NE(sound, 0u);
    ASSERT_TRUE(device_.Play(sound, false));
    Run(60);
    device_.Stop(sound);
    EXPECT_FALSE(device_.IsPlaying(sound));
    Run(60);
    EXPECT_TRUE(ended_.empty()) << "a stop is no end of playback";
    ASSERT_TRUE(device_.SetVolume(sound, 50));
    ASSERT_TRUE(device_.Play(sound, false));
    Run(350);

    auto mix = Mixed();
    auto runs = Runs(mix);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_LT(runs[0].second, std::size_t(kFrames * 4)) << "the first play was cut short";
    EXPECT_TRUE(FollowsRamp(mix, runs[0].first, runs[0].second, kFrames * 4, kFirst));
    // The second play starts from the beginning, at half volume.
    EXPECT_EQ(runs[1].second, std::size_t(kFrames * 4));
    const int scale = (50 * MIX_MAX_VOLUME + 50) / 100;
    for (std::size_t k = SdlAudioDevice::kStartFadeFrames; k < runs[1].second; k += 97)
        EXPECT_NEAR(mix[runs[1].first + k], Ramp(k, kFirst) * scale / MIX_MAX_VOLUME, 1) << k;
}

TEST_F(SdlAudioTest, PlayingAgainAndAgainKeepsASoundGoingWithoutAGap) {
    SoundHandle sound = device_.Load(RampWav(kFrames, kFirst), AudioKind::Stream);
    ASSERT_NE(sound, 0u);
    ASSERT_TRUE(device_.Play(sound, false));
    Run(220, [&] { EXPECT_TRUE(device_.Play(sound, false)); });  // as a game does every tick
    Run(250);
    EXPECT_FALSE(device_.IsPlaying(sound));

    auto mix = Mixed();
    auto runs = Runs(mix);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_GE(runs[0].second, std::size_t(3 * kFrames));
    EXPECT_EQ(runs[0].second % kFrames, 0u);
    EXPECT_TRUE(FollowsRamp(mix, runs[0].first, runs[0].second, kFrames, kFirst));
    EXPECT_EQ(ended_, std::vector<SoundHandle>{sound});
}

TEST_F(SdlAudioTest, SamplesOverlapAndStopTogether) {
    SoundHandle sample = device_.Load(RampWav(kFrames * 8, kFirst), AudioKind::Sample);
    ASSERT_NE(sample, 0u);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(device_.Play(sample, false));
        Run(20);
    }
    Run(40);
    EXPECT_TRUE(device_.IsPlaying(sample));
    auto mix = Mixed();
    device_.Stop(sample);
    EXPECT_FALSE(device_.IsPlaying(sample));
    // Each voice adds a ramp that rises by one a frame, so once all have
    // faded in the mix rises by the number of voices: the fourth play took
    // over the oldest voice, leaving three.
    ASSERT_GT(mix.size(), 1000u);
    std::map<int, int> rises;
    for (std::size_t i = mix.size() - 1000; i < mix.size(); ++i) ++rises[mix[i] - mix[i - 1]];
    auto common = std::max_element(rises.begin(), rises.end(),
                                   [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_EQ(common->first, AudioDevice::kSampleVoices);
}

TEST_F(SdlAudioTest, LongStreamsStreamAndKeepTheirPlace) {
    // 21 s: longer than what is decoded at load.
    SoundHandle music = device_.Load(RampWav(44100 * 21, kFirst), AudioKind::Stream);
    ASSERT_NE(music, 0u) << device_.LastErrorText();
    EXPECT_TRUE(device_.IsStreamed(music));
    ASSERT_TRUE(device_.Play(music, true));
    Run(150);
    ASSERT_TRUE(device_.Play(music, true));  // goes on
    Run(150);
    ASSERT_TRUE(device_.SetVolume(music, 0));
    Run(50);
    EXPECT_TRUE(device_.IsPlaying(music));
    device_.Stop(music);
    EXPECT_FALSE(device_.IsPlaying(music));
    device_.Update();
    EXPECT_TRUE(ended_.empty());

    auto mix = Mixed();
    auto runs = Runs(mix);
    ASSERT_FALSE(runs.empty());
    // Up to the volume change the ramp runs on without a restart.
    EXPECT_TRUE(FollowsRamp(mix, runs[0].first, runs[0].second, 44100 * 21, kFirst, false));
    EXPECT_GE(runs[0].second, 44100u / 5);
}

TEST_F(SdlAudioTest, RefusesWhatItCannotLoad) {
    std::vector<std::uint8_t> junk(300, 0x42);
    EXPECT_EQ(device_.Load(junk, AudioKind::Stream), 0u);
    EXPECT_EQ(device_.LastError(), AudioError::BadData);
    EXPECT_EQ(device_.Load({}, AudioKind::Sample), 0u);
    EXPECT_EQ(device_.LastError(), AudioError::BadData);
    EXPECT_FALSE(device_.Play(12345, false));
    EXPECT_EQ(device_.LastError(), AudioError::NoSound);

    // Freed while playing, and left loaded at Close: nothing leaks or hangs.
    SoundHandle a = device_.Load(RampWav(kFrames, kFirst), AudioKind::Stream);
    SoundHandle b = device_.Load(RampWav(kFrames, kFirst), AudioKind::Sample);
    ASSERT_TRUE(device_.Play(a, true));
    ASSERT_TRUE(device_.Play(b, true));
    device_.Free(a);
    EXPECT_FALSE(device_.IsPlaying(a));
    Mix_SetPostMix(nullptr, nullptr);
    device_.Close();
    EXPECT_FALSE(device_.IsOpen());
    EXPECT_EQ(device_.Load(RampWav(kFrames, kFirst), AudioKind::Stream), 0u);
    EXPECT_EQ(device_.LastError(), AudioError::NotOpen);
}

}  // namespace
