#pragma once

#include "platform/AudioDevice.h"

#include <cstdint>
#include <deque>
#include <map>
#include <optional>

namespace zelgara {

// An audio device without output. It keeps the playback state of every
// sound the way a real device would and records every call, so that tests
// and the headless sim can see what was played, stopped and set. Time moves
// only when told (Advance): a sound whose length is known (an MP3 file, as
// the game's sounds are) then ends when a real device would end it; one
// whose length is not known never ends by itself. EndPass() stands in for a
// sound reaching its end at any moment.
class NullAudioDevice : public AudioDevice {
public:
    enum class Op { Open, Close, Load, Free, Play, Stop, SetVolume, StopAll };

    struct Call {
        Op op;
        SoundHandle sound = 0;
        int value = 0;         // SetVolume: the clamped volume; Play: the sound's volume; Open: the rate
        bool loop = false;     // Play: the loop flag
        bool started = false;  // Play: it started from its beginning (else it went on)
    };

    struct SoundState {
        AudioKind kind = AudioKind::Stream;
        std::vector<std::uint8_t> bytes;
        int volume = 100;
        bool loop = false;
        int voices = 0;  // sounding voices: 0 or 1 for a stream, up to kSampleVoices for a sample
        int passes = 0;  // times it started again from the beginning by looping
        std::int64_t length = 0;  // nanoseconds one pass lasts; 0 when not known
        // How far each sounding voice has played (nanoseconds), oldest first.
        std::vector<std::int64_t> positions;
        // The device's time of the last play that let a sounding stream go
        // on, or -1: played again just before its end, it runs on into a new
        // pass, as the real device lets it.
        std::int64_t replayAt = -1;
    };

    // A stream played again this close to its end runs on into a new pass.
    static constexpr std::int64_t kReplayGrace = 150'000'000;

    NullAudioDevice();

    AudioLibrary Library() const override { return library_; }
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

    // --- for tests and the sim ---
    // The sound reaches the end of what it plays: a looped sound starts
    // again from its beginning; any other stops, and its end notice waits
    // for Update().
    void EndPass(SoundHandle sound);
    // Time passes: every sounding voice of a sound with a known length plays
    // on, and those that reach their end end as above.
    void Advance(std::int64_t nanoseconds);
    // The length of one pass (0: never ends by itself); loading sets it for
    // MPEG audio.
    void SetLength(SoundHandle sound, std::int64_t nanoseconds);
    std::int64_t Now() const { return now_; }
    void SetLoadedVersion(AudioVersion version) { library_.loaded = version; }
    void SetOpenFails(bool fails) { openFails_ = fails; }
    // Loads fail with this error until it is cleared with AudioError::None.
    void SetLoadError(AudioError error) { loadError_ = error; }
    void SetPlayFails(bool fails) { playFails_ = fails; }

    // Calls are recorded unless this is turned off (benchmarks, which play
    // sounds for hours and read none of it).
    void SetRecordCalls(bool record) { record_ = record; }
    const std::vector<Call>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }
    // The state of a loaded sound, or nullptr once it is freed.
    const SoundState* State(SoundHandle sound) const;
    int LoadedCount() const { return static_cast<int>(sounds_.size()); }
    int OpenFrequency() const { return frequency_; }

private:
    // The record of the call being made, or a scratch one when not recording.
    Call& Record(Call call);
    bool Fail(AudioError error, std::string text);
    SoundState* Find(SoundHandle sound);

    AudioLibrary library_;
    std::map<SoundHandle, SoundState> sounds_;
    std::deque<SoundHandle> ended_;
    std::vector<Call> calls_;
    Call scratch_{Op::Open};
    SoundHandle next_ = 1;
    std::int64_t now_ = 0;
    int frequency_ = 0;
    bool open_ = false;
    bool record_ = true;
    bool openFails_ = false;
    bool playFails_ = false;
    AudioError loadError_ = AudioError::None;
    AudioError error_ = AudioError::None;
    std::string errorText_;
};

}  // namespace zelgara
