/*
 * Keeps a list of loaded sounds, each a device handle with its name, index, type and volume, and
 * turns name-based calls into index-based ones by a linear search for the first matching name.
 * Loading goes from archive record to bytes to device, with the extension choosing a sample for
 * WAV and a stream for every other supported type. Errors reach OnError as text rather than being
 * thrown. Destroy stops output, frees every handle and then closes the device, and it runs only
 * once.
 */
#include "app/TSoundSystem.h"

#include "platform/Archive.h"

#include <exception>

namespace zelgara {

namespace {

std::string VersionText(const AudioVersion& v) { return std::to_string(v.major) + "." + std::to_string(v.minor); }

// Newer minor releases of the library keep its interface; a different
// major release or an older minor one may lack what we were built for.
bool Compatible(const AudioLibrary& library) {
    // For example, a library built as 2.8 passes when 2.10 is loaded, but fails when 2.6 or 3.0 is
    // loaded.
    return library.loaded.major == library.built.major && library.loaded.minor >= library.built.minor;
}

}  // namespace

// A failed version check is only reported: the device is still opened, and a failed open is
// reported too.
TSoundSystem::TSoundSystem(AudioDevice& device, ErrorEvent onError) : OnError(std::move(onError)), device_(device) {
    AudioLibrary library = device_.Library();
    if (!Compatible(library))
        Report("Error initializing sound. " + library.name + " version " + VersionText(library.built) +
               " was not loaded!");
    if (!device_.Open(kFrequency)) Report("Error initializing sound");
}

TSoundSystem::~TSoundSystem() { Destroy(); }

void TSoundSystem::Report(const std::string& message) {
    if (OnError) OnError(*this, message);
}

std::uint8_t TSoundSystem::SoundTypeOf(std::string_view key) {
    // The last dot decides, so "a.b.WAV" gives ".WAV", which is lowered to ".wav"; a key with no
    // dot is unsupported.
    auto dot = key.rfind('.');
    if (dot == std::string_view::npos) return kUnsupported;
    std::string ext = AsciiLower(key.substr(dot));
    for (const char* module : {".mod", ".xm", ".s3m", ".mtm", ".umx", ".mo3", ".it"})
        if (ext == module) return kModule;
    if (ext == ".mp3") return kMp3;
    if (ext == ".ogg") return kOgg;
    if (ext == ".wav") return kWav;
    return kUnsupported;
}

bool TSoundSystem::LoadFromArchive(const std::string& key, const ArchiveReader& archive) {
    int record = archive.Find(key);
    // A missing record returns false without a report.
    if (record < 0) return false;
    std::vector<std::uint8_t> bytes;
    try {
        bytes = archive.Read(record);
    } catch (const std::exception& e) {
        Report("Unable to load sound " + key + ". " + e.what());
        return false;
    }
    return LoadFromMemory(key, std::move(bytes));
}

bool TSoundSystem::LoadFromMemory(const std::string& key, std::vector<std::uint8_t> bytes) {
    try {
        std::uint8_t type = SoundTypeOf(key);
        if (type == kUnsupported) return false;
        // Modules and compressed files keep one voice with its own place;
        // WAV samples are decoded once and can overlap themselves.
        AudioKind kind = type == kWav ? AudioKind::Sample : AudioKind::Stream;
        // A zero handle means the device refused the bytes.
        SoundHandle handle = device_.Load(std::move(bytes), kind);
        if (handle == 0) {
            Report("Unable to load sound " + key + " - " + device_.Library().name + " errocode " +
                   std::to_string(static_cast<int>(device_.LastError())));
            return false;
        }
        TSoundData data;
        data.Handle = handle;
        data.Name = key;
        // Taken before the push, so Index equals the new item's position in items_, which the
        // by-index calls and IndexOf rely on.
        data.Index = Count();
        data.SoundType = type;
        data.Volume = 100;
        device_.SetVolume(handle, data.Volume);
        items_.push_back(std::move(data));
        // OnLoad runs only after the item is stored, so the handler can already find it by name.
        if (OnLoad) OnLoad(*this, items_.back().Index, key);
        return true;
    } catch (const std::exception& e) {
        Report("Unable to load sound " + key + ". " + e.what());
        return false;
    }
}

int TSoundSystem::IndexOf(std::string_view name) const {
    for (const TSoundData& item : items_)
        if (item.Name == name) return item.Index;
    return -1;
}

void TSoundSystem::PlayByIndex(int index, bool loop) {
    // The -1 that IndexOf returns for an unknown name ends here, so name-based calls on unknown
    // names do nothing.
    if (index < 0 || index >= Count()) return;
    TSoundData& item = items_[index];
    // The loop flag is the sound's "end sync": playing it again only
    // replaces it, a sound that is already playing goes on.
    item.Looped = loop;
    if (!device_.Play(item.Handle, loop)) Report("Unable to play sound " + item.Name);
}

void TSoundSystem::StopByIndex(int index) {
    if (index < 0 || index >= Count()) return;
    device_.Stop(items_[index].Handle);
}

void TSoundSystem::SetVolumeByIndex(int index, int volume) {
    if (index < 0 || index >= Count()) return;
    TSoundData& item = items_[index];
    item.Volume = ClampVolume(volume);
    device_.SetVolume(item.Handle, item.Volume);
}

void TSoundSystem::Play(std::string_view name, bool loop) { PlayByIndex(IndexOf(name), loop); }

void TSoundSystem::Stop(std::string_view name) { StopByIndex(IndexOf(name)); }

void TSoundSystem::SetVolume(std::string_view name, int volume) { SetVolumeByIndex(IndexOf(name), volume); }

bool TSoundSystem::IsPlaying(std::string_view name) const {
    int index = IndexOf(name);
    // The index check comes first, so an unknown name never reaches items_.
    return index >= 0 && device_.IsPlaying(items_[index].Handle);
}

void TSoundSystem::FreeAll() {
    // Output stops before any handle is freed.
    device_.StopAll();
    for (const TSoundData& item : items_) device_.Free(item.Handle);
    items_.clear();
}

void TSoundSystem::Destroy() {
    // Guarded so that the destructor, after an explicit Destroy, does not free or close a second
    // time.
    if (destroyed_) return;
    destroyed_ = true;
    FreeAll();
    device_.Close();
}

void TSoundSystem::Update() { device_.Update(); }

}  // namespace zelgara
