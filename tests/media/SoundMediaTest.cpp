// The built sounds, as the game will hear them: all 24 keys are in
// sounds.dat, each one loads through the sound system on the SDL backend
// from memory, and decoded through SDL_mixer each one is within level, has
// no offset, starts and ends without a click, and loops without a seam.
// The music's loop is checked through SDL_mixer's own streaming too.
#include "../../tools/sound/SoundAnalysis.h"
#include "app/TSoundSystem.h"
#include "platform/Archive.h"
#include "platform/Mp3Length.h"
#include "platform/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

using namespace zelgara;
using zelgara::sound::Pcm;

namespace {

// No sound card is needed: SDL's dummy driver mixes in real time without
// one (unless the environment already chose a driver).
const bool kDummyAudio = setenv("SDL_AUDIODRIVER", "dummy", 0) == 0;

const std::string kSounds = std::string(ZELGARA_DATA_DIR) + "/sounds.dat";

enum class Kind { Hover, Effect, Action, Machine, Music };

struct Expectation {
    const char* key;
    Kind kind;
};

// The game's sound keys in load order, with what each one is for.
const Expectation kKeys[] = {
    {"build.mp3", Kind::Effect},         {"button_1.mp3", Kind::Hover},       {"button_2.mp3", Kind::Hover},
    {"button_3.mp3", Kind::Hover},       {"buy.mp3", Kind::Effect},           {"coin_1.mp3", Kind::Effect},
    {"coin_2.mp3", Kind::Effect},        {"dogovor.mp3", Kind::Effect},       {"elevator.mp3", Kind::Machine},
    {"quest_fail.mp3", Kind::Effect},    {"makaron.mp3", Kind::Machine},      {"melnica.mp3", Kind::Machine},
    {"obrabotka_1.mp3", Kind::Action},   {"obrabotka_2.mp3", Kind::Action},   {"obrabotka_3.mp3", Kind::Action},
    {"pekarnya.mp3", Kind::Machine},     {"popup.mp3", Kind::Effect},         {"reward.mp3", Kind::Effect},
    {"rinok.mp3", Kind::Effect},         {"sborka_1.mp3", Kind::Action},      {"sborka_2.mp3", Kind::Action},
    {"sborka_3.mp3", Kind::Action},      {"upgrade.mp3", Kind::Effect},       {"music_01.mp3", Kind::Music},
};

// What each kind of sound must be: length, and loudness (LUFS, as heard
// from both speakers) at its loudest moment (one-shots) or overall as it
// repeats (loops).
struct Limits {
    double minSeconds, maxSeconds;
    bool loop;
    double minLufs, maxLufs;
};

Limits LimitsOf(Kind kind) {
    switch (kind) {
    case Kind::Hover: return {0.1, 0.5, false, -23, -16};    // soft ticks under the cursor
    case Kind::Effect: return {0.1, 1.5, false, -17, -10};   // events
    case Kind::Action: return {0.5, 1.5, true, -21, -15};    // tools at work, repeated
    case Kind::Machine: return {0.5, 1.5, true, -25, -19};   // buildings, in the background
    case Kind::Music: return {60.0, 120.0, true, -26, -20};  // under the effects
    }
    return {};
}

// The mixer opened as the game opens it, for decoding records to PCM.
class SoundMediaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        Mix_Init(MIX_INIT_MP3);
        ASSERT_EQ(Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, 0), 0) << Mix_GetError();
    }
    void TearDown() override {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    static Pcm Decode(const std::vector<std::uint8_t>& bytes) {
        Pcm pcm;
        pcm.channels = 2;
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
        if (!chunk) return pcm;
        const auto* s = reinterpret_cast<const std::int16_t*>(chunk->abuf);
        pcm.samples.resize(chunk->alen / 2);
        for (std::size_t i = 0; i < pcm.samples.size(); ++i) pcm.samples[i] = s[i] / 32768.0f;
        Mix_FreeChunk(chunk);
        return pcm;
    }
};

TEST_F(SoundMediaTest, TheArchiveHoldsExactlyTheGamesSounds) {
    ArchiveReader archive(kSounds);
    ASSERT_EQ(archive.Count(), int(std::size(kKeys)));
    for (const Expectation& e : kKeys) {
        int index = archive.Find(e.key);
        ASSERT_GE(index, 0) << e.key;
        EXPECT_EQ(archive.Key(index), e.key);
        EXPECT_EQ(archive.Type(index), RecordType::Sound) << e.key;
    }
}

TEST_F(SoundMediaTest, EverySoundDecodesWithinItsLimits) {
    ArchiveReader archive(kSounds);
    double quietestEffect = 0, loudestEffect = -100;
    for (const Expectation& e : kKeys) {
        SCOPED_TRACE(e.key);
        Pcm pcm = Decode(archive.Read(e.key));
        ASSERT_FALSE(pcm.samples.empty()) << Mix_GetError();
        const Limits limits = LimitsOf(e.kind);
        EXPECT_GE(pcm.Seconds(), limits.minSeconds);
        EXPECT_LE(pcm.Seconds(), limits.maxSeconds);
        EXPECT_LT(sound::PeakDb(pcm), -1.0) << "no clipping, some headroom";
        EXPECT_LT(std::fabs(sound::DcOffset(pcm)), 0.002);

        double lufs;
        if (limits.loop) {
            // Heard repeated; and the wrap must be as smooth as the inside.
            Pcm repeated = pcm;
            for (int k = 0; k < 2; ++k) repeated.samples.insert(repeated.samples.end(), pcm.samples.begin(), pcm.samples.end());
            lufs = sound::IntegratedLufs(repeated);
            EXPECT_LT(sound::SeamRatio(pcm), 2.0) << "the loop's seam stands out";
        } else {
            lufs = sound::MaxMomentaryLufs(pcm);
            EXPECT_LT(sound::FirstSampleDb(pcm), -50.0) << "starts from silence";
            EXPECT_LT(sound::EdgePeakDb(pcm, 0.010, true), -40.0) << "dies away before its end";
            if (e.kind == Kind::Effect) {
                quietestEffect = std::min(quietestEffect, lufs);
                loudestEffect = std::max(loudestEffect, lufs);
            }
        }
        EXPECT_GE(lufs, limits.minLufs);
        EXPECT_LE(lufs, limits.maxLufs);
    }
    EXPECT_LE(loudestEffect - quietestEffect, 4.0) << "the event sounds sit at one loudness";
}

// The headless game times its sounds by their frame headers: each length
// must be what SDL_mixer decodes (both at 44.1 kHz), to the sample.
TEST_F(SoundMediaTest, TheHeadlessLengthOfEachSoundIsItsDecodedLength) {
    ArchiveReader archive(kSounds);
    for (const Expectation& e : kKeys) {
        SCOPED_TRACE(e.key);
        const std::vector<std::uint8_t> bytes = archive.Read(e.key);
        const auto length = ReadMp3Length(bytes);
        ASSERT_TRUE(length);
        ASSERT_EQ(length->sampleRate, 44100);
        EXPECT_EQ(std::uint64_t(length->samples), Decode(bytes).Frames());
    }
}

TEST(SoundMedia, AllLoadThroughTheSoundSystemOnSdl) {
    {
        SdlAudioDevice device;
        std::vector<std::string> errors;
        TSoundSystem sound(device, [&](TSoundSystem&, const std::string& m) { errors.push_back(m); });
        ArchiveReader archive(kSounds);
        for (const Expectation& e : kKeys) EXPECT_TRUE(sound.LoadFromArchive(e.key, archive)) << e.key;
        EXPECT_TRUE(errors.empty()) << errors.front();
        ASSERT_EQ(sound.Count(), int(std::size(kKeys)));
        for (const TSoundData& item : sound.Items())
            EXPECT_EQ(device.IsStreamed(item.Handle), item.Name == "music_01.mp3") << item.Name;
        sound.Play("music_01.mp3", true);
        sound.SetVolume("music_01.mp3", 85);
        sound.Play("elevator.mp3", false);
        EXPECT_TRUE(sound.IsPlaying("music_01.mp3"));
        EXPECT_TRUE(sound.IsPlaying("elevator.mp3"));
    }
}

// SDL_mixer streams the music and loops it itself; near the end of the
// track the stream must run on into its beginning sample for sample.
TEST_F(SoundMediaTest, TheMusicLoopsSeamlesslyAsStreamed) {
    ArchiveReader archive(kSounds);
    std::vector<std::uint8_t> bytes = archive.Read("music_01.mp3");
    Pcm whole = Decode(bytes);
    ASSERT_GT(whole.Frames(), 44100u * 60);

    static std::mutex lock;
    static std::vector<std::int16_t> captured;
    captured.clear();
    Mix_Music* music = Mix_LoadMUS_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
    ASSERT_NE(music, nullptr) << Mix_GetError();
    const double duration = Mix_MusicDuration(music);
    ASSERT_GT(duration, 60.0);
    ASSERT_EQ(Mix_PlayMusic(music, -1), 0) << Mix_GetError();
    ASSERT_EQ(Mix_SetMusicPosition(duration - 0.3), 0) << Mix_GetError();
    Mix_SetPostMix(
        [](void*, Uint8* stream, int length) {
            std::lock_guard<std::mutex> guard(lock);
            const auto* s = reinterpret_cast<const std::int16_t*>(stream);
            captured.insert(captured.end(), s, s + length / 2);
        },
        nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltMusic();
    Mix_FreeMusic(music);

    std::vector<std::int16_t> got;
    {
        std::lock_guard<std::mutex> guard(lock);
        got = captured;
    }
    const std::size_t frames = whole.Frames();
    auto ref = [&](std::size_t frame, int c) {
        return static_cast<int>(std::lround(whole.At(frame % frames, c) * 32768.0f));
    };
    // Find where the first captured (non-silent) stretch sits in the track.
    const std::size_t probe = 512;
    std::size_t begin = 0;
    while (begin + 1 < got.size() / 2 && got[begin * 2] == 0 && got[begin * 2 + 1] == 0) ++begin;
    ASSERT_GT(got.size() / 2, begin + 44100 / 2) << "too little was captured";
    std::size_t at = frames;
    for (std::size_t f = frames - 44100; f < frames && at == frames; ++f) {
        bool same = true;
        for (std::size_t k = 0; k < probe && same; ++k)
            same = std::abs(got[(begin + k) * 2] - ref(f + k, 0)) <= 2;
        if (same) at = f;
    }
    ASSERT_LT(at, frames) << "the streamed audio was not found near the end of the track";
    // From there on, across the end and into the start, it matches.
    std::size_t across = got.size() / 2 - begin;
    ASSERT_GT(at + across, frames + 4410) << "the capture did not reach the loop point";
    std::size_t off = 0;
    for (std::size_t k = 0; k < across; ++k)
        for (int c = 0; c < 2; ++c) off += std::abs(got[(begin + k) * 2 + c] - ref(at + k, c)) > 2;
    EXPECT_EQ(off, 0u) << "samples that differ around the loop point";
}

}  // namespace
