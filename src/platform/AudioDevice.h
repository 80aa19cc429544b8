#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zelgara {

// A sound loaded into an audio device; 0 is no sound.
using SoundHandle = std::uint32_t;

// How a sound is held and played.
enum class AudioKind : std::uint8_t {
    // Decoded when it is loaded. Every play starts a new voice, up to
    // AudioDevice::kSampleVoices at once; when all of them sound, the oldest
    // starts again. Stop silences all of its voices.
    Sample,
    // One voice that keeps its place: playing it while it plays lets it go on
    // from where it is, stopping it rewinds it to the start.
    Stream,
};

struct AudioVersion {
    int major = 0, minor = 0, patch = 0;
};

// The audio library behind a device: the version the program was built
// against and the one actually loaded at run time.
struct AudioLibrary {
    std::string name;
    AudioVersion built;
    AudioVersion loaded;
};

// Why the last call of a device failed.
enum class AudioError : int {
    None = 0,
    NotOpen = 1,     // no output device is open
    BadData = 2,     // the bytes are not a sound the library can decode
    NoSound = 3,     // the handle names no loaded sound
    Device = 4,      // the output device could not be opened
    NoVoice = 5,     // the library could not start playback
};

// Where sounds play. Everything here is called on the main thread; the
// library's own thread never reaches game code: a sound that ends there is
// reported by Update(), on the main thread.
class AudioDevice {
public:
    static constexpr int kSampleVoices = 3;

    using EndHandler = std::function<void(SoundHandle)>;

    virtual ~AudioDevice() = default;

    virtual AudioLibrary Library() const = 0;

    // Opens the default output at this rate (samples per second). True when
    // it is open, also when it was open already.
    virtual bool Open(int frequency) = 0;
    // Stops everything, frees every sound and closes the output.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;

    // Loads a sound from bytes in memory (MP3, OGG, WAV, tracker modules, as
    // far as the library decodes them). The device keeps the bytes for as
    // long as the sound needs them. Returns 0 on failure (see LastError).
    virtual SoundHandle Load(std::vector<std::uint8_t> bytes, AudioKind kind) = 0;
    virtual void Free(SoundHandle sound) = 0;

    // Starts the sound; a stream that is already playing goes on from where
    // it is. With `loop` the sound starts again from its beginning whenever
    // it reaches its end, without a gap, until it is stopped or played again
    // without `loop`, after which it ends at its end. A stream that is played
    // again just before its end may run straight on into a new pass: that is
    // how a sound kept going by repeated plays repeats without a gap.
    virtual bool Play(SoundHandle sound, bool loop) = 0;
    // Stops the sound and rewinds it to its start. No end notice follows.
    virtual void Stop(SoundHandle sound) = 0;
    // 0 (silent) to 100 (as recorded); out-of-range values are clamped. A
    // sound keeps its volume from one play to the next.
    virtual bool SetVolume(SoundHandle sound, int volume) = 0;
    virtual bool IsPlaying(SoundHandle sound) const = 0;
    // Stops every sound (rewinding each), without end notices.
    virtual void StopAll() = 0;

    // Called on the main thread (once a frame): passes every sound that
    // reached its end since the last call to the end handler, in the order
    // they ended. Looped sounds do not end.
    virtual void Update() = 0;
    void SetEndHandler(EndHandler handler) { endHandler_ = std::move(handler); }

    // The reason of the last failed call, as a number and as text.
    virtual AudioError LastError() const = 0;
    virtual std::string LastErrorText() const = 0;

protected:
    void NotifyEnd(SoundHandle sound) {
        if (endHandler_) endHandler_(sound);
    }

private:
    EndHandler endHandler_;
};

// 0-100 clamped.
inline int ClampVolume(int volume) { return volume < 0 ? 0 : volume > 100 ? 100 : volume; }

}  // namespace zelgara
