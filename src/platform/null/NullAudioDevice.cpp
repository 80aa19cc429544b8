/*
 * Implements an audio device without output that keeps each sound's playback state in a map keyed
 * by handle and logs every call. Time passes only through Advance or EndPass; sounds that stop on
 * their own queue their handle in ended_, and Update hands those to NotifyEnd. Failures set the
 * last error through Fail and are still logged.
 */
#include "platform/null/NullAudioDevice.h"

#include "platform/Mp3Length.h"

#include <algorithm>

namespace zelgara {

NullAudioDevice::NullAudioDevice() {
    library_.name = "null audio";
    library_.built = library_.loaded = AudioVersion{1, 0, 0};
}

// Returns false so that bool methods can return its result directly.
bool NullAudioDevice::Fail(AudioError error, std::string text) {
    error_ = error;
    errorText_ = std::move(text);
    return false;
}

// The reference lasts only until the next Record, since a push may move the vector; callers fill
// it in at once.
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
    // Logged before any check, so failed calls appear too.
    Record({Op::Open, 0, frequency});
    if (open_) return true;
    if (openFails_) return Fail(AudioError::Device, "no output device");
    open_ = true;
    frequency_ = frequency;
    return true;
}

void NullAudioDevice::Close() {
    Record({Op::Close});
    // Drops every sound and pending notice; next_ keeps counting, so old handles never match new
    // ones.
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
    // Handles start at 1 and are never reused, leaving 0 for a failed load.
    SoundHandle handle = next_++;
    SoundState& s = sounds_[handle];
    s.kind = kind;
    s.bytes = std::move(bytes);
    // Bytes that do not parse as MPEG audio leave length 0, so the sound never ends by itself.
    if (const auto mp3 = ReadMp3Length(s.bytes)) s.length = mp3->Nanoseconds();
    call.sound = handle;
    return handle;
}

void NullAudioDevice::Free(SoundHandle sound) {
    Record({Op::Free, sound});
    sounds_.erase(sound);
    // Pending end notices for the handle go too.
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
        if (s->positions.size() >= std::size_t(kSampleVoices)) s->positions.erase(s->positions.begin());
        s->positions.push_back(0);
        s->voices = int(s->positions.size());
        call.started = true;
    } else if (s->voices == 0) {
        s->positions.assign(1, 0);
        s->voices = 1;
        s->replayAt = -1;
        call.started = true;
    } else {
        s->replayAt = now_;
    }
    call.value = s->volume;
    return true;
}

void NullAudioDevice::Stop(SoundHandle sound) {
    Record({Op::Stop, sound});
    if (SoundState* s = Find(sound)) {
        // Stopping queues no end notice.
        s->voices = 0;
        s->positions.clear();
        s->replayAt = -1;
    }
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
    for (auto& [handle, s] : sounds_) {
        s.voices = 0;
        s.positions.clear();
        s.replayAt = -1;
    }
}

void NullAudioDevice::EndPass(SoundHandle sound) {
    SoundState* s = Find(sound);
    if (!s || s->voices == 0) return;
    // A looped sound counts a pass and rewinds every voice; any other stops and queues a notice.
    if (s->loop) {
        ++s->passes;
        for (auto& position : s->positions) position = 0;
        return;
    }
    s->voices = 0;
    s->positions.clear();
    s->replayAt = -1;
    ended_.push_back(sound);
}

void NullAudioDevice::SetLength(SoundHandle sound, std::int64_t nanoseconds) {
    if (SoundState* s = Find(sound)) s->length = std::max<std::int64_t>(0, nanoseconds);
}

void NullAudioDevice::Advance(std::int64_t nanoseconds) {
    if (nanoseconds <= 0) return;
    now_ += nanoseconds;
    for (auto& [handle, s] : sounds_) {
        if (s.length <= 0 || s.voices == 0) continue;
        for (std::size_t v = 0; v < s.positions.size();) {
            std::int64_t& position = s.positions[v];
            position += nanoseconds;
            bool ended = false;
            // E.g. length 1 s, looped, a voice at 0.8 s and 2.5 s passing: 3.3 s adds 3 passes and
            // leaves 0.3 s.
            while (position >= s.length) {
                // Subtracting the overshoot gives when the pass ended; e.g. a stream at 0.9 s of 1
                // s, played again at T and advanced 0.2 s, ended at T+0.1, within the 150 ms
                // grace, so it runs on at 0.1 s.
                const std::int64_t endedAt = now_ - (position - s.length);
                const bool replayed = s.replayAt >= 0 && endedAt - s.replayAt <= kReplayGrace;
                // Cleared at the first end checked, so one replay buys at most one extra pass.
                s.replayAt = -1;
                if (s.loop) {
                    // On from the beginning, as many passes as the time holds.
                    s.passes += int(position / s.length);
                    position %= s.length;
                } else if (replayed) {
                    // Played again just before its end: one more pass.
                    ++s.passes;
                    position -= s.length;
                } else {
                    ended = true;
                    break;
                }
            }
            if (ended)
                s.positions.erase(s.positions.begin() + std::ptrdiff_t(v));
            else
                ++v;
        }
        // A sound whose voices all ended queues a single notice.
        if (s.positions.empty()) {
            s.voices = 0;
            ended_.push_back(handle);
        } else {
            s.voices = int(s.positions.size());
        }
    }
}

void NullAudioDevice::Update() {
    // The handler may play or free sounds: take the notices out first.
    std::deque<SoundHandle> ended;
    // Swapping empties ended_, so ends caused inside the handler wait for the next Update.
    ended.swap(ended_);
    for (SoundHandle sound : ended) NotifyEnd(sound);
}

}  // namespace zelgara
