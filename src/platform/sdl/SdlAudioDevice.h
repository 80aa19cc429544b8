#pragma once

#include "platform/AudioDevice.h"

#include <SDL_mixer.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zelgara {

// Sounds on SDL_mixer, 16-bit stereo output.
//
// Samples and short streams are decoded into chunks: not when they are
// loaded (start-up would wait for every sound of the game) but one at a
// time in Update(), or at once when one is played first; each of their voices plays on a mixer channel of its own, so every sound
// keeps its own place and volume. A chunk voice always runs in the mixer's
// endless loop and a small effect on its channel counts where it is: at the
// end of a pass it lets the next pass through (looped, or played again just
// before the end) or silences the channel and flags the end for Update().
// That keeps loops sample-exact and lets the loop flag change while the
// sound plays. The same effect fades the first few milliseconds of a play
// in.
//
// Long streams (the music) stay compressed and stream from their bytes as
// SDL_mixer music; the library plays one of those at a time, so starting a
// second one stops the first.
//
// Only one SdlAudioDevice can be open at a time (SDL_mixer is one mixer per
// process). The mixer's callbacks only set flags; Update() acts on them.
class SdlAudioDevice : public AudioDevice {
public:
    // Streams up to this many seconds long are decoded into chunks.
    static constexpr double kDecodeStreamsUpTo = 20.0;
    // A stream played again within this time before its end runs straight
    // on into its next pass (a game that keeps a sound going by playing it
    // every tick hears it repeat without a gap).
    static constexpr std::uint64_t kReplayGraceMs = 150;
    // Every play of a chunk rises from silence over this many frames (4 ms),
    // so that a loop that starts mid-waveform does not click.
    static constexpr std::size_t kStartFadeFrames = 176;

    SdlAudioDevice();
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    AudioLibrary Library() const override;
    bool Open(int frequency) override;
    void Close() override;
    bool IsOpen() const override { return open_; }

    SoundHandle Load(std::vector<std::uint8_t> bytes, AudioKind kind) override;
    void Free(SoundHandle sound) override;
    bool Play(SoundHandle sound, bool loop) override;
    void Stop(SoundHandle sound) override;
    bool SetVolume(SoundHandle sound, int volume) override;
    bool IsPlaying(SoundHandle sound) const override;
    void StopAll() override;
    void Update() override;

    AudioError LastError() const override { return error_; }
    std::string LastErrorText() const override { return errorText_; }

    // Whether the sound streams as SDL_mixer music rather than a decoded
    // chunk (false for unknown handles).
    bool IsStreamed(SoundHandle sound) const;
    // How many loaded sounds still wait to be decoded.
    int WaitingToDecode() const;

private:
    struct Voice;
    struct Sound;

    static void SDLCALL VoiceEffect(int channel, void* stream, int length, void* voice);
    static void SDLCALL MusicFinished();

    bool Fail(AudioError error, const std::string& text);
    Sound* Find(SoundHandle sound) const;
    int AcquireChannel();
    bool StartVoice(Sound& sound, Voice& voice, bool loop);
    void HaltVoice(Voice& voice);
    bool VoiceSounds(const Voice& voice) const;
    // Makes the chunk of a sound that waits for it, and its voices.
    bool Decode(Sound& sound);
    void HaltMusic();

    std::map<SoundHandle, std::unique_ptr<Sound>> sounds_;
    std::vector<int> freeChannels_;
    int channelCount_ = 0;
    Sound* music_ = nullptr;  // the music that was started last
    SoundHandle next_ = 1;
    bool open_ = false;
    AudioError error_ = AudioError::None;
    std::string errorText_;

    static std::atomic<bool> musicFinished_;
    static std::atomic<SdlAudioDevice*> openDevice_;
};

}  // namespace zelgara
