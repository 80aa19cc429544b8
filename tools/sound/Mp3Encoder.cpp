/*
 * Turns float PCM into an in-memory MP3 through LAME. It configures a VBR encoder at kRate, splits
 * the samples into channel buffers scaled to the 16-bit range, and feeds them in chunks of frames.
 * It then flushes the encoder and copies LAME's finished info tag over the placeholder first
 * frame. The LAME handle lives in a unique_ptr, so it is closed on the normal return and on each
 * throw.
 */
#include "Mp3Encoder.h"

#include "Dsp.h"

#include <lame/lame.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace zelgara::sound {

std::vector<std::uint8_t> EncodeMp3(const std::vector<float>& pcm, const Mp3Settings& settings) {
    std::unique_ptr<lame_global_flags, decltype(&lame_close)> lame(lame_init(), &lame_close);
    if (!lame) throw std::runtime_error("LAME: cannot start the encoder");
    lame_global_flags* g = lame.get();
    const bool stereo = settings.channels == 2;
    lame_set_in_samplerate(g, kRate);
    lame_set_out_samplerate(g, kRate);
    lame_set_num_channels(g, settings.channels);
    lame_set_mode(g, stereo ? JOINT_STEREO : MONO);
    lame_set_VBR(g, vbr_default);
    lame_set_VBR_quality(g, static_cast<float>(settings.vbrQuality));
    lame_set_quality(g, 2);
    // With no automatic ID3 tag written ahead of the audio, the reserved tag frame is the first
    // thing in the stream, which the memcpy at the end relies on.
    lame_set_write_id3tag_automatic(g, 0);
    // Makes LAME reserve room for the tag frame at the very start of the output; it is filled in
    // after the flush.
    lame_set_bWriteVbrTag(g, 1);
    if (lame_init_params(g) < 0) throw std::runtime_error("LAME: settings refused");

    // Integer division drops a trailing half-frame when a stereo buffer holds an odd number of
    // samples.
    const int frames = static_cast<int>(pcm.size() / static_cast<std::size_t>(settings.channels));
    std::vector<float> left(static_cast<std::size_t>(frames)), right;
    if (stereo) right.resize(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        // LAME's float input is scaled like 16-bit samples.
        left[static_cast<std::size_t>(i)] = pcm[static_cast<std::size_t>(i) * settings.channels] * 32767.0f;
        if (stereo) right[static_cast<std::size_t>(i)] = pcm[static_cast<std::size_t>(i) * 2 + 1] * 32767.0f;
    }
    // The 1.25 × samples + 7200 bytes term matches the per-call worst case that the growth check
    // below also uses, and 16384 bytes more is extra slack.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(frames) * 5 / 4 + 7200 + 16384);
    std::size_t used = 0;
    // Chunks of 16 MP3 frames of 1152 samples each.
    const int step = 1152 * 16;
    for (int at = 0; at < frames; at += step) {
        int n = std::min(step, frames - at);
        // Grows the buffer before a call whenever the room left is less than the worst case for
        // this chunk.
        if (out.size() - used < static_cast<std::size_t>(n) * 5 / 4 + 7200) out.resize(out.size() * 2);
        // In mono, the left buffer is passed for both channels.
        int wrote = lame_encode_buffer_float(g, left.data() + at, stereo ? right.data() + at : left.data() + at, n,
                                             out.data() + used, static_cast<int>(out.size() - used));
        if (wrote < 0) throw std::runtime_error("LAME: encoding failed (" + std::to_string(wrote) + ")");
        used += static_cast<std::size_t>(wrote);
    }
    // The flush may write up to 7200 bytes, so at least that much room is kept after the data.
    if (out.size() - used < 7200) out.resize(used + 7200);
    int wrote = lame_encode_flush(g, out.data() + used, static_cast<int>(out.size() - used));
    if (wrote < 0) throw std::runtime_error("LAME: flush failed");
    used += static_cast<std::size_t>(wrote);
    out.resize(used);

    // LAME left room for its tag as the first frame; fill it in now that the
    // stream's length, delay and padding are known.
    std::uint8_t tag[4096];
    std::size_t tagSize = lame_get_lametag_frame(g, tag, sizeof tag);
    // The tag overwrites the start of the stream, so it must fit inside what was encoded.
    if (tagSize == 0 || tagSize > out.size()) throw std::runtime_error("LAME: no tag frame");
    std::memcpy(out.data(), tag, tagSize);
    return out;
}

}  // namespace zelgara::sound
