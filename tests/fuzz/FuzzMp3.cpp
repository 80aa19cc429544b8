// The MPEG audio length reader the headless audio device times its sounds
// by: any bytes give nothing or a length within what the frames can hold,
// and a sound of that length plays and ends on the device.
#include "FuzzSupport.h"
#include "platform/Mp3Length.h"
#include "platform/null/NullAudioDevice.h"

using namespace zelgara;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const auto length = ReadMp3Length(bytes);
    if (length) {
        static constexpr int kRates[] = {44100, 48000, 32000, 22050, 24000, 16000, 11025, 12000, 8000};
        bool known = false;
        for (int rate : kRates) known |= length->sampleRate == rate;
        if (!known) fuzz::CheckingDevice::Fail("a sample rate no header can give");
        if (length->samples < 0 || length->samples > std::int64_t(length->frames) * 1152)
            fuzz::CheckingDevice::Fail("more samples than the frames hold");
        // The smallest frame (layer I, 32 kbit/s at 48 kHz) is 32 bytes: no
        // more frames than the bytes hold.
        if (std::size_t(length->frames) > size / 32) fuzz::CheckingDevice::Fail("frames beyond the bytes");
        if (length->Nanoseconds() < 0) fuzz::CheckingDevice::Fail("a negative length");
    }
    if (size == 0) return 0;
    NullAudioDevice device;
    device.SetRecordCalls(false);
    device.Open(44100);
    const SoundHandle sound = device.Load(fuzz::ToVector(data, size), AudioKind::Stream);
    if (!sound) fuzz::CheckingDevice::Fail("bytes refused by the null device");
    device.Play(sound, false);
    const std::int64_t total = length ? length->Nanoseconds() : 0;
    for (std::int64_t t = 0; t <= total + 16'666'667 && t < 3'600'000'000'000; t += 16'666'667)
        device.Advance(16'666'667);
    if (length && length->samples > 0 && device.IsPlaying(sound))
        fuzz::CheckingDevice::Fail("a sound of known length that never ends");
    return 0;
}
