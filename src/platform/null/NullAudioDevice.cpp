#include "platform/null/NullAudioDevice.h"

#include <algorithm>

namespace zelgara {

NullAudioDevice::NullAudioDevice() {
    library_.name = "null audio";
    library_.built = library_.loaded = AudioVersion{1, 0, 0};
}

bool NullAudioDevice::Fail(AudioError error, std::string text) {
    error_ = error;
    errorText_ = std::move(text);
    return false;
}

NullAudioDevice::Call& NullAudioDevice::Record(Call call) {
    if (!record_) return scratch_ = call;
    calls_.push_back(call);
    return calls_.back();
}

NullAudioDevice::SoundState* NullAudioDevice::Find(SoundHandle sound) {
    auto it = sounds_.find(sound);
    return it == sounds_.end() ? nullptr : &it->second;
}

const NullAudioDevice::SoundState* NullAudioDevice::State(SoundHandle sound) const {
    auto it = sounds_.find(sound);
    return it == sounds_.end() ? nullptr : &it->second;
}

bool NullAudioDevice::Open(int frequency) {
    Record({Op::Open, 0, frequency});
    if (open_) return true;
    if (openFails_) return Fail(AudioError::Device, "no output device");
    open_ = true;
    frequency_ = frequency;
    return true;
}

void NullAudioDevice::Close() {
    Record({Op::Close});
    sounds_.clear();
    ended_.clear();
    open_ = false;
}

SoundHandle NullAudioDevice::Load(std::vector<std::uint8_t> bytes, AudioKind kind) {
    Call& call = Record({Op::Load});
    if (!open_) {
        Fail(AudioError::NotOpen, "audio device is not open");
        return 0;
    }
    if (loadError_ != AudioError::None) {
        Fail(loadError_, "refused by the test");
        return 0;
    }
    if (bytes.empty()) {
        Fail(AudioError::BadData, "no bytes");
        return 0;
    }
    SoundHandle handle = next_++;
    SoundState& s = sounds_[handle];
    s.kind = kind;
    s.bytes = std::move(bytes);
    call.sound = handle;
    return handle;
}

void NullAudioDevice::Free(SoundHandle sound) {
    Record({Op::Free, sound});
    sounds_.erase(sound);
    ended_.erase(std::remove(ended_.begin(), ended_.end(), sound), ended_.end());
}

bool NullAudioDevice::Play(SoundHandle sound, bool loop) {
    Call& call = Record({Op::Play, sound, 0, loop});
    SoundState* s = Find(sound);
    if (!s) return Fail(AudioError::NoSound, "no such sound");
    if (playFails_) return Fail(AudioError::NoVoice, "refused by the test");
    s->loop = loop;
    if (s->kind == AudioKind::Sample) {
        // A new voice each time; with all voices busy the oldest restarts.
        s->voices = std::min(s->voices + 1, kSampleVoices);
        call.started = true;
    } else if (s->voices == 0) {
        s->voices = 1;
        call.started = true;
    }
    call.value = s->volume;
    return true;
}

void NullAudioDevice::Stop(SoundHandle sound) {
    Record({Op::Stop, sound});
    if (SoundState* s = Find(sound)) s->voices = 0;
}

bool NullAudioDevice::SetVolume(SoundHandle sound, int volume) {
    volume = ClampVolume(volume);
    Record({Op::SetVolume, sound, volume});
    SoundState* s = Find(sound);
    if (!s) return Fail(AudioError::NoSound, "no such sound");
    s->volume = volume;
    return true;
}

bool NullAudioDevice::IsPlaying(SoundHandle sound) const {
    const SoundState* s = State(sound);
    return s && s->voices > 0;
}

void NullAudioDevice::StopAll() {
    Record({Op::StopAll});
    for (auto& [handle, s] : sounds_) s.voices = 0;
}

void NullAudioDevice::EndPass(SoundHandle sound) {
    SoundState* s = Find(sound);
    if (!s || s->voices == 0) return;
    if (s->loop) {
        ++s->passes;
        return;
    }
    s->voices = 0;
    ended_.push_back(sound);
}

void NullAudioDevice::Update() {
    // The handler may play or free sounds: take the notices out first.
    std::deque<SoundHandle> ended;
    ended.swap(ended_);
    for (SoundHandle sound : ended) NotifyEnd(sound);
}

}  // namespace zelgara
