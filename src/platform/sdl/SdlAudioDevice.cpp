/*
 * Plays sounds through SDL_mixer and keeps each loaded sound behind a handle in sounds_. Open
 * claims the process-wide mixer and a pool of channels. Load checks the bytes: it keeps a long
 * stream as compressed music, decodes a sample into a chunk at once, and leaves a short stream
 * waiting for Decode, which also gives each chunk its voices on channels of their own. Play, Stop
 * and SetVolume act on those voices or on the one music, while the mixer-thread callbacks
 * VoiceEffect and MusicFinished only set flags and counters. Update, called regularly, decodes
 * waiting sounds, halts ended voices and then calls NotifyEnd.
 */
#include "platform/sdl/SdlAudioDevice.h"

#include <SDL.h>

#include <cstring>

namespace zelgara {

namespace {

// The buffer size the device is opened with, in sample frames; each mixer callback covers that
// many frames.
constexpr int kChunkFrames = 1024;

// Maps the sound's volume (100 at load) onto the mixer's 0..MIX_MAX_VOLUME scale and rounds to
// nearest: 50 gives (50 * 128 + 50) / 100 = 64.
int MixerVolume(int volume) { return (ClampVolume(volume) * MIX_MAX_VOLUME + 50) / 100; }

}  // namespace

// Set by the mixer's music-finished hook on its own thread; Update takes and clears it, and
// HaltMusic and every music start clear it too.
std::atomic<bool> SdlAudioDevice::musicFinished_{false};
// Holds the device that owns SDL_mixer, or null. Open claims it by compare-and-swap, so a second
// device fails instead of sharing the mixer.
std::atomic<SdlAudioDevice*> SdlAudioDevice::openDevice_{nullptr};

// One voice of a chunk. `loop`, `ended` and `replayAt` are shared with the
// mixer thread; `position` belongs to the mixer thread while the voice plays
// (the main thread resets it only while the channel is halted).
struct SdlAudioDevice::Voice {
    // The mixer channel this voice keeps for as long as its sound lives; Free and a failed Decode
    // return it to freeChannels_.
    int channel = -1;
    std::atomic<bool> loop{false};
    std::atomic<bool> ended{false};
    // Tick time of a Play that arrived while the voice sounded, or 0 for none; VoiceEffect takes
    // it when a pass ends.
    std::atomic<std::uint64_t> replayAt{0};
    // The chunk's length in bytes; position counts bytes as well, 4 per 16-bit stereo frame.
    std::size_t length = 0;
    std::size_t position = 0;
    // Tick time of the last successful start, which Play uses to pick the oldest voice of a sample
    // to cut off.
    std::uint64_t startedAt = 0;
    bool started = false;
    bool fresh = false;  // still in the fade-in of its first pass (mixer thread)
};

struct SdlAudioDevice::Sound {
    AudioKind kind = AudioKind::Stream;
    // Streamed music reads them until Mix_FreeMusic; a sound that waits to
    // be decoded keeps them until then.
    std::vector<std::uint8_t> bytes;
    // Set for a short stream whose chunk is not made yet; Update or the first Play calls Decode
    // for it.
    bool waiting = false;
    Mix_Chunk* chunk = nullptr;
    Mix_Music* music = nullptr;
    std::vector<std::unique_ptr<Voice>> voices;
    // Kept on the sound so that voices started later and a restarted music come up at the same
    // level.
    int volume = 100;
    bool musicLoop = false;
};

SdlAudioDevice::SdlAudioDevice() = default;
SdlAudioDevice::~SdlAudioDevice() { Close(); }

AudioLibrary SdlAudioDevice::Library() const {
    AudioLibrary library;
    library.name = "SDL_mixer";
    library.built = {SDL_MIXER_MAJOR_VERSION, SDL_MIXER_MINOR_VERSION, SDL_MIXER_PATCHLEVEL};
    const SDL_version* linked = Mix_Linked_Version();
    library.loaded = {linked->major, linked->minor, linked->patch};
    return library;
}

bool SdlAudioDevice::Fail(AudioError error, const std::string& text) {
    error_ = error;
    errorText_ = text;
    return false;
}

bool SdlAudioDevice::Open(int frequency) {
    // Opening an already open device does nothing and keeps the current frequency.
    if (open_) return true;
    SdlAudioDevice* none = nullptr;
    // Claims the single mixer slot before touching SDL; every failure below gives it back.
    if (!openDevice_.compare_exchange_strong(none, this))
        return Fail(AudioError::Device, "another audio device holds SDL_mixer");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        openDevice_ = nullptr;
        return Fail(AudioError::Device, SDL_GetError());
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    // No format changes allowed: SDL converts the finished mix for the
    // hardware, so chunks keep their own rate and loops stay exact.
    if (Mix_OpenAudioDevice(frequency, AUDIO_S16SYS, 2, kChunkFrames, nullptr, 0) != 0) {
        // Copied first so that the text Fail stores stays that of the failed open and not of the
        // cleanup calls.
        std::string why = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        openDevice_ = nullptr;
        return Fail(AudioError::Device, why);
    }
    musicFinished_ = false;
    Mix_HookMusicFinished(&SdlAudioDevice::MusicFinished);
    // Starts with 16 channels; AcquireChannel grows the pool when they run out.
    channelCount_ = Mix_AllocateChannels(16);
    freeChannels_.clear();
    // Pushed highest first, so back(), which AcquireChannel takes, hands out channel 0 first.
    for (int c = channelCount_ - 1; c >= 0; --c) freeChannels_.push_back(c);
    open_ = true;
    return true;
}

void SdlAudioDevice::Close() {
    if (!open_) return;
    // Every voice and the music are halted before the chunks and music they play are freed.
    StopAll();
    for (auto& [handle, sound] : sounds_) {
        if (sound->chunk) Mix_FreeChunk(sound->chunk);
        if (sound->music) Mix_FreeMusic(sound->music);
    }
    sounds_.clear();
    music_ = nullptr;
    Mix_HookMusicFinished(nullptr);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    freeChannels_.clear();
    channelCount_ = 0;
    open_ = false;
    openDevice_ = nullptr;
}

int SdlAudioDevice::AcquireChannel() {
    if (freeChannels_.empty()) {
        // A small pool grows to 16, a larger one doubles: with 16 all taken it asks for 32 and
        // adds 31 down to 16, so 16 is handed out next.
        int grown = channelCount_ < 8 ? 16 : channelCount_ * 2;
        grown = Mix_AllocateChannels(grown);
        for (int c = grown - 1; c >= channelCount_; --c) freeChannels_.push_back(c);
        channelCount_ = grown;
        // The mixer granted no more channels, so the caller gets -1.
        if (freeChannels_.empty()) return -1;
    }
    int channel = freeChannels_.back();
    freeChannels_.pop_back();
    return channel;
}

SoundHandle SdlAudioDevice::Load(std::vector<std::uint8_t> bytes, AudioKind kind) {
    if (!open_) {
        Fail(AudioError::NotOpen, "audio device is not open");
        return 0;
    }
    if (bytes.empty()) {
        Fail(AudioError::BadData, "no bytes");
        return 0;
    }
    auto sound = std::make_unique<Sound>();
    sound->kind = kind;
    // Makes a fresh read-only stream over bytes each time it is called; the 1 passed with it lets
    // SDL_mixer close that stream itself.
    auto rw = [&] { return SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())); };
    if (kind == AudioKind::Stream) {
        // Opening it as music checks the data and tells its length without
        // decoding it.
        sound->music = Mix_LoadMUS_RW(rw(), 1);
        if (!sound->music) {
            Fail(AudioError::BadData, Mix_GetError());
            return 0;
        }
        // A negative duration means the length is unknown, and such a stream stays music.
        double seconds = Mix_MusicDuration(sound->music);
        // A short stream gives up its music handle and waits to be decoded into a chunk, which
        // brings exact loops and its own voice.
        if (seconds >= 0 && seconds <= kDecodeStreamsUpTo) {
            Mix_FreeMusic(sound->music);
            sound->music = nullptr;
            sound->waiting = true;
        }
        // Music keeps reading these bytes while it plays, and a waiting sound needs them for
        // Decode, so they move into the sound.
        sound->bytes = std::move(bytes);
    } else {
        sound->chunk = Mix_LoadWAV_RW(rw(), 1);
        if (!sound->chunk) {
            Fail(AudioError::BadData, Mix_GetError());
            return 0;
        }
        // A sample is decoded now, and Decode only adds its voices; on failure Decode has already
        // freed the chunk.
        if (!Decode(*sound)) return 0;
    }
    // Handles start at 1 and only grow, so 0 stays the failure value and a freed handle is never
    // handed out again.
    SoundHandle handle = next_++;
    sounds_[handle] = std::move(sound);
    return handle;
}

bool SdlAudioDevice::Decode(Sound& sound) {
    if (sound.waiting) {
        // Cleared before trying, so Update does not pick the same sound again whatever the
        // outcome.
        sound.waiting = false;
        auto rw = SDL_RWFromConstMem(sound.bytes.data(), static_cast<int>(sound.bytes.size()));
        sound.chunk = Mix_LoadWAV_RW(rw, 1);
        if (!sound.chunk) {
            // It opened as music, so it can still stream as music.
            sound.music = Mix_LoadMUS_RW(SDL_RWFromConstMem(sound.bytes.data(), static_cast<int>(sound.bytes.size())), 1);
            return sound.music ? true : Fail(AudioError::BadData, Mix_GetError());
        }
        // Swapping with an empty vector releases the bytes' memory, which the decoded chunk no
        // longer needs.
        std::vector<std::uint8_t>().swap(sound.bytes);
    }
    // Music has no voices, and a sound that already has voices keeps them, so a second Decode adds
    // nothing.
    if (!sound.chunk || !sound.voices.empty()) return true;
    // A sample gets kSampleVoices voices so that several plays can overlap; a stream gets one.
    int voices = sound.kind == AudioKind::Sample ? kSampleVoices : 1;
    for (int v = 0; v < voices; ++v) {
        auto voice = std::make_unique<Voice>();
        voice->channel = AcquireChannel();
        voice->length = sound.chunk->alen;
        // When channels run out, the ones taken so far go back to the pool and the sound is left
        // with neither chunk nor voices.
        if (voice->channel < 0) {
            for (auto& taken : sound.voices) freeChannels_.push_back(taken->channel);
            sound.voices.clear();
            Mix_FreeChunk(sound.chunk);
            sound.chunk = nullptr;
            return Fail(AudioError::NoVoice, "no mixer channel left");
        }
        Mix_Volume(voice->channel, MixerVolume(sound.volume));
        sound.voices.push_back(std::move(voice));
    }
    return true;
}

int SdlAudioDevice::WaitingToDecode() const {
    int n = 0;
    for (const auto& [handle, sound] : sounds_) n += sound->waiting;
    return n;
}

SdlAudioDevice::Sound* SdlAudioDevice::Find(SoundHandle sound) const {
    auto it = sounds_.find(sound);
    return it == sounds_.end() ? nullptr : it->second.get();
}

bool SdlAudioDevice::IsStreamed(SoundHandle sound) const {
    Sound* s = Find(sound);
    return s && s->music;
}

void SdlAudioDevice::Free(SoundHandle handle) {
    Sound* sound = Find(handle);
    if (!sound) return;
    // Stopped first so that no channel still plays the chunk or runs its effect on a voice that is
    // about to be destroyed.
    Stop(handle);
    for (auto& voice : sound->voices) freeChannels_.push_back(voice->channel);
    if (sound->chunk) Mix_FreeChunk(sound->chunk);
    if (sound->music) Mix_FreeMusic(sound->music);
    // Keeps music_ from pointing at the Sound erased below.
    if (music_ == sound) music_ = nullptr;
    sounds_.erase(handle);
}

void SDLCALL SdlAudioDevice::VoiceEffect(int, void* stream, int length, void* data) {
    // Runs on the mixer thread with the mixer locked: only flags and
    // counters here. The mixer hands the channel's data over in pieces that
    // never cross the end of the chunk.
    auto* voice = static_cast<Voice*>(data);
    // An ended voice keeps running in the mixer's endless loop until Update halts it, so its
    // output is silenced here in the meantime.
    if (voice->ended.load(std::memory_order_relaxed)) {
        std::memset(stream, 0, static_cast<std::size_t>(length));
        return;
    }
    // At the end of a pass the next one plays only if the loop flag is set or a Play came within
    // kReplayGraceMs; a replay at tick 1000 and an end at 1120 carries on, an end at 1200 does
    // not.
    if (voice->position >= voice->length) {
        voice->position = 0;
        // The exchange consumes the replay request, so one Play buys at most one extra pass.
        std::uint64_t replay = voice->replayAt.exchange(0);
        bool again = voice->loop.load() || (replay != 0 && SDL_GetTicks64() - replay <= kReplayGraceMs);
        if (!again) {
            voice->ended.store(true);
            std::memset(stream, 0, static_cast<std::size_t>(length));
            return;
        }
    }
    if (voice->fresh) {
        // 16-bit stereo: the format the mixer was opened with.
        auto* samples = static_cast<std::int16_t*>(stream);
        // Both are counted in frames of 4 bytes: two 16-bit channels.
        const std::size_t first = voice->position / 4, frames = static_cast<std::size_t>(length) / 4;
        for (std::size_t f = 0; f < frames && first + f < kStartFadeFrames; ++f) {
            // The gain runs from 1/177 on the first frame to 176/177 on the last faded one, with
            // kStartFadeFrames at 176.
            const int gain = static_cast<int>(first + f + 1);
            for (int c = 0; c < 2; ++c)
                samples[2 * f + c] = static_cast<std::int16_t>(samples[2 * f + c] * gain / int(kStartFadeFrames + 1));
        }
        // Only the first pass fades; later passes of a loop run through untouched.
        if (first + frames >= kStartFadeFrames) voice->fresh = false;
    }
    // Advanced after the fade, which needs the position at the start of this piece.
    voice->position += static_cast<std::size_t>(length);
}

void SDLCALL SdlAudioDevice::MusicFinished() { musicFinished_.store(true); }

void SdlAudioDevice::HaltVoice(Voice& voice) {
    // A voice that never started, or is already halted, is not halted again; clearing ended keeps
    // Update from reporting it twice.
    if (voice.started) Mix_HaltChannel(voice.channel);
    voice.started = false;
    voice.ended = false;
}

bool SdlAudioDevice::VoiceSounds(const Voice& voice) const {
    // All three must hold: a voice flagged ended is silent even though its channel still runs.
    return voice.started && !voice.ended.load() && Mix_Playing(voice.channel);
}

bool SdlAudioDevice::StartVoice(Sound& sound, Voice& voice, bool loop) {
    // Halting drops the channel's effects, so the counter goes on afresh.
    Mix_HaltChannel(voice.channel);
    voice.started = false;
    voice.ended = false;
    voice.loop = loop;
    voice.replayAt = 0;
    voice.position = 0;
    voice.fresh = true;
    voice.length = sound.chunk->alen;
    Mix_Volume(voice.channel, MixerVolume(sound.volume));
    // The effect receives the voice's address, which stays put because each voice lives in its own
    // unique_ptr in the sound.
    if (!Mix_RegisterEffect(voice.channel, &SdlAudioDevice::VoiceEffect, nullptr, &voice))
        return Fail(AudioError::NoVoice, Mix_GetError());
    // -1 loops the chunk without end, so VoiceEffect, not the mixer, decides when a play ends.
    if (Mix_PlayChannel(voice.channel, sound.chunk, -1) < 0) {
        Mix_UnregisterAllEffects(voice.channel);
        return Fail(AudioError::NoVoice, Mix_GetError());
    }
    voice.started = true;
    voice.startedAt = SDL_GetTicks64();
    return true;
}

void SdlAudioDevice::HaltMusic() {
    Mix_HaltMusic();
    musicFinished_ = false;  // our own halt is no end of playback
    music_ = nullptr;
}

bool SdlAudioDevice::Play(SoundHandle handle, bool loop) {
    Sound* sound = Find(handle);
    if (!sound) return Fail(AudioError::NoSound, "no such sound");
    // A waiting sound is decoded on its first play instead of waiting for Update.
    if (sound->waiting && !Decode(*sound)) return false;
    // Reached when an earlier Decode ran out of channels and left the sound with neither chunk nor
    // voices.
    if (!sound->music && sound->voices.empty()) return Fail(AudioError::NoVoice, "no mixer channel left");

    if (sound->music) {
        // Playing the music that already plays keeps it going; only a changed loop flag restarts
        // it.
        if (music_ == sound && Mix_PlayingMusic()) {
            if (sound->musicLoop != loop) {
                // The library fixes the number of passes when music starts:
                // start it again at the same place with the new count.
                double at = Mix_GetMusicPosition(sound->music);
                if (Mix_PlayMusic(sound->music, loop ? -1 : 1) != 0) return Fail(AudioError::NoVoice, Mix_GetError());
                // A position of 0, or an unknown negative one, leaves the music at its start.
                if (at > 0) Mix_SetMusicPosition(at);
                musicFinished_ = false;
                sound->musicLoop = loop;
            }
            return true;
        }
        // Any other music is replaced, since SDL_mixer plays one music at a time.
        Mix_VolumeMusic(MixerVolume(sound->volume));
        if (Mix_PlayMusic(sound->music, loop ? -1 : 1) != 0) return Fail(AudioError::NoVoice, Mix_GetError());
        musicFinished_ = false;
        music_ = sound;
        sound->musicLoop = loop;
        return true;
    }

    if (sound->kind == AudioKind::Stream) {
        Voice& voice = *sound->voices.front();
        // Already sounding: taking the new loop flag and marking a replay lets the current pass
        // run on into the next with no restart and no fade.
        if (VoiceSounds(voice)) {
            voice.loop = loop;
            voice.replayAt = SDL_GetTicks64();
            return true;
        }
        return StartVoice(*sound, voice, loop);
    }

    // A sample: a free voice, or else the one that started first.
    Voice* chosen = nullptr;
    for (auto& voice : sound->voices) {
        if (!VoiceSounds(*voice)) {
            chosen = voice.get();
            break;
        }
        // Among sounding voices, the one with the smallest startedAt is cut off and restarted.
        if (!chosen || voice->startedAt < chosen->startedAt) chosen = voice.get();
    }
    return StartVoice(*sound, *chosen, loop);
}

void SdlAudioDevice::Stop(SoundHandle handle) {
    Sound* sound = Find(handle);
    if (!sound) return;
    for (auto& voice : sound->voices) HaltVoice(*voice);
    // Music stops only if it is the current music; another sound's music goes on.
    if (sound->music && music_ == sound) HaltMusic();
}

bool SdlAudioDevice::SetVolume(SoundHandle handle, int volume) {
    Sound* sound = Find(handle);
    if (!sound) return Fail(AudioError::NoSound, "no such sound");
    sound->volume = ClampVolume(volume);
    // Applies at once to every voice's channel and, if this sound is the current music, to the
    // music volume.
    for (auto& voice : sound->voices) Mix_Volume(voice->channel, MixerVolume(sound->volume));
    if (sound->music && music_ == sound) Mix_VolumeMusic(MixerVolume(sound->volume));
    return true;
}

bool SdlAudioDevice::IsPlaying(SoundHandle handle) const {
    Sound* sound = Find(handle);
    if (!sound) return false;
    // A music counts as playing only while it is the current music.
    if (sound->music) return music_ == sound && Mix_PlayingMusic();
    for (auto& voice : sound->voices)
        if (VoiceSounds(*voice)) return true;
    return false;
}

void SdlAudioDevice::StopAll() {
    // When the device is closed nothing plays, and the mixer is not called.
    if (!open_) return;
    for (auto& [handle, sound] : sounds_)
        for (auto& voice : sound->voices) HaltVoice(*voice);
    // HaltMusic also clears musicFinished_, so this stop is not reported as a natural end.
    HaltMusic();
}

void SdlAudioDevice::Update() {
    // One waiting sound a frame is decoded, so that none waits for its
    // first play and no frame waits for them all.
    for (auto& [handle, sound] : sounds_)
        if (sound->waiting) {
            // The result is not checked here; on failure Fail has stored the reason for LastError.
            Decode(*sound);
            break;
        }
    std::vector<SoundHandle> ended;
    for (auto& [handle, sound] : sounds_) {
        bool finished = false;
        for (auto& voice : sound->voices)
            if (voice->started && voice->ended.load()) {
                // Halting clears ended, so each end is collected once.
                HaltVoice(*voice);
                finished = true;
            }
        // A sample reports its end only when no other voice of it still sounds.
        if (finished && !IsPlaying(handle)) ended.push_back(handle);
    }
    // The flag alone is not enough: a music started again since the hook fired is playing and is
    // not reported.
    if (musicFinished_.exchange(false) && music_ && !Mix_PlayingMusic()) {
        for (auto& [handle, sound] : sounds_)
            if (sound.get() == music_) ended.push_back(handle);
        music_ = nullptr;
    }
    // The handler may play or free sounds, so the notices go out last.
    for (SoundHandle handle : ended) NotifyEnd(handle);
}

}  // namespace zelgara
