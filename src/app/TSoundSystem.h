#pragma once

#include "platform/AudioDevice.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zelgara {

class ArchiveReader;

// One loaded sound.
struct TSoundData {
    SoundHandle Handle = 0;  // 0 = not loaded
    std::string Name;        // the key it was loaded under, e.g. "music_01.mp3"
    int Index = 0;           // its position in Items
    std::uint8_t SoundType = 0;
    int Volume = 100;        // 0-100
    bool Looped = false;     // the last play asked it to start again at its end
};

// The game's sounds by name: loads them from the sounds archive into the
// audio device and plays, stops and sets the volume of a sound by its key.
// Every call comes from the main thread. The device must outlive it.
class TSoundSystem {
public:
    // Sound types by file extension.
    static constexpr std::uint8_t kUnsupported = 0;
    static constexpr std::uint8_t kModule = 1;
    static constexpr std::uint8_t kMp3 = 2;
    static constexpr std::uint8_t kOgg = 3;
    static constexpr std::uint8_t kWav = 4;
    static constexpr int kFrequency = 44100;

    using ErrorEvent = std::function<void(TSoundSystem& sender, const std::string& message)>;
    using LoadEvent = std::function<void(TSoundSystem& sender, int index, const std::string& name)>;

    // Checks the audio library's version and opens the default output;
    // failures go to `onError` (when given) and the system carries on, its
    // later calls failing quietly.
    explicit TSoundSystem(AudioDevice& device, ErrorEvent onError = nullptr);
    ~TSoundSystem();
    TSoundSystem(const TSoundSystem&) = delete;
    TSoundSystem& operator=(const TSoundSystem&) = delete;

    // Optional; the game leaves both unset.
    ErrorEvent OnError;
    LoadEvent OnLoad;

    // The sound type of a key by its extension, case-insensitively.
    static std::uint8_t SoundTypeOf(std::string_view key);

    // Loads the record `key` of the archive. False when there is no such
    // record, the type is unsupported (silently) or the device refuses it
    // (reported).
    bool LoadFromArchive(const std::string& key, const ArchiveReader& archive);
    // The same from bytes already in memory.
    bool LoadFromMemory(const std::string& key, std::vector<std::uint8_t> bytes);

    // Out-of-range indexes are ignored.
    void PlayByIndex(int index, bool loop);
    void StopByIndex(int index);
    void SetVolumeByIndex(int index, int volume);

    // By exact (case-sensitive) name; only the first loaded sound with that
    // name is acted on; names never loaded do nothing.
    void Play(std::string_view name, bool loop);
    void Stop(std::string_view name);
    void SetVolume(std::string_view name, int volume);

    // Releases every loaded sound and empties Items.
    void FreeAll();
    // Stops all output, FreeAll, closes the device; loads after it fail.
    // Runs once; the destructor calls it.
    void Destroy();

    // Once a frame on the main thread: lets the device hand over what its
    // own thread noticed (sounds that reached their end).
    void Update();

    const std::vector<TSoundData>& Items() const { return items_; }
    int Count() const { return static_cast<int>(items_.size()); }
    // Index of the first sound with this exact name, or -1.
    int IndexOf(std::string_view name) const;
    bool IsPlaying(std::string_view name) const;

private:
    void Report(const std::string& message);

    AudioDevice& device_;
    std::vector<TSoundData> items_;
    bool destroyed_ = false;
};

}  // namespace zelgara
