/*
 * Renders a Score into a levelled, seamless stereo loop with FluidSynth, without an audio device.
 * It sets up the synth with reverb and no chorus, then selects each instrument's program and
 * controllers. The arranged events are laid out twice as time-sorted note-on/off messages on a
 * 64-sample grid, and the synth is rendered up to each message before that message is applied.
 * Afterwards the start of the first pass is crossfaded with the same span of the second pass. Each
 * channel's mean is removed, and one gain sets the integrated loudness, capped by the peak
 * ceiling.
 */
#include "Music.h"

#include "Dsp.h"
#include "SoundAnalysis.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace zelgara::sound {

namespace {

// Grid step in samples; every message time is a multiple of it.
constexpr long long kBlock = 64;

struct Message {
    long long at;
    // Sorting by order puts the 0 (off) before the 1 (on) at the same moment, so a note that ends
    // as the same key restarts does not cut off the new note.
    int order;  // note-offs before note-ons at the same moment
    int channel, key, velocity;
};

}  // namespace

// Rounds to the nearest whole block: at 44.1 kHz, 1.0 s gives 44100 / 64 = 689.06, which rounds to
// 689 blocks, or 44096 samples.
long long MusicSampleAt(double seconds) { return std::llround(seconds * kRate / double(kBlock)) * kBlock; }

std::vector<float> RenderMusic(const Score& score, const std::string& soundFont, double targetLufs, double ceilingDb) {
    // Only real trouble is worth a line on the build's output.
    for (int level : {FLUID_WARN, FLUID_INFO, FLUID_DBG}) fluid_set_log_function(level, nullptr, nullptr);

    // Declared before the synth, so it is destroyed after it.
    std::unique_ptr<fluid_settings_t, decltype(&delete_fluid_settings)> settings(new_fluid_settings(),
                                                                                  &delete_fluid_settings);
    fluid_settings_t* s = settings.get();
    fluid_settings_setnum(s, "synth.sample-rate", kRate);
    fluid_settings_setnum(s, "synth.gain", 0.3);
    fluid_settings_setint(s, "synth.polyphony", 256);
    fluid_settings_setint(s, "synth.cpu-cores", 1);
    // Chorus modulates with a free-running clock, which would make the two
    // passes differ; the room is enough.
    fluid_settings_setint(s, "synth.chorus.active", 0);
    fluid_settings_setint(s, "synth.reverb.active", 1);
    fluid_settings_setnum(s, "synth.reverb.room-size", 0.45);
    fluid_settings_setnum(s, "synth.reverb.damp", 0.4);
    fluid_settings_setnum(s, "synth.reverb.width", 0.9);
    fluid_settings_setnum(s, "synth.reverb.level", 0.6);
    std::unique_ptr<fluid_synth_t, decltype(&delete_fluid_synth)> synthOwner(new_fluid_synth(s), &delete_fluid_synth);
    fluid_synth_t* synth = synthOwner.get();
    if (!synth) throw std::runtime_error("fluidsynth: cannot create a synthesiser");
    int font = fluid_synth_sfload(synth, soundFont.c_str(), 1);
    if (font == FLUID_FAILED) throw std::runtime_error("fluidsynth: cannot load the sound font " + soundFont);
    for (const Instrument& i : score.instruments) {
        // Channel 9 takes its programs from bank 128, the SoundFont percussion bank; other
        // channels use bank 0.
        int bank = i.channel == 9 ? 128 : 0;
        if (fluid_synth_program_select(synth, i.channel, font, bank, i.program) == FLUID_FAILED)
            throw std::runtime_error("fluidsynth: no program " + std::to_string(i.program) + " for " + i.name);
        // Controllers 7, 10, 91 and 93 are channel volume, pan, reverb send and chorus send; the
        // chorus send is set to 0.
        fluid_synth_cc(synth, i.channel, 7, i.volume);
        fluid_synth_cc(synth, i.channel, 10, i.pan);
        fluid_synth_cc(synth, i.channel, 91, i.reverb);
        fluid_synth_cc(synth, i.channel, 93, 0);
    }

    const double spb = score.SecondsPerBeat();
    const double formBeats = double(score.Bars()) * score.meter;
    // One pass of the form in samples, a whole number of blocks: 16 bars of 4 at 0.5 s per beat
    // gives 32 s, or 1411200 samples.
    const long long loop = MusicSampleAt(formBeats * spb);
    const long long overlap = MusicSampleAt(2.0 * score.meter * spb);  // two bars
    // Rendering runs two bars past one pass, so the second pass's opening is available for the
    // crossfade.
    const long long total = loop + overlap;

    std::vector<Message> messages;
    // The form is arranged once and shifted by one loop for the second pass, so both passes carry
    // the same jitter and sound alike to the sample.
    const std::vector<NoteEvent> pass = Arrange(score, 1);
    for (long long p = 0; p < 2; ++p)
        for (const NoteEvent& e : pass) {
            long long on = MusicSampleAt(e.beat * spb) + p * loop;
            // A note lasts at least one block, so its off never sorts before its own on.
            long long off = std::max(on + kBlock, MusicSampleAt((e.beat + e.beats) * spb) + p * loop);
            // Notes starting at or after the end are dropped; notes that start inside and end
            // later keep their late note-offs, which the loop below stops at.
            if (on >= total) continue;
            messages.push_back({on, 1, e.channel, e.midi, e.velocity});
            messages.push_back({off, 0, e.channel, e.midi, 0});
        }
    // Sorts by time, with offs before ons at the same time; the stable sort keeps generation order
    // otherwise.
    std::stable_sort(messages.begin(), messages.end(),
                     [](const Message& a, const Message& b) { return a.at != b.at ? a.at < b.at : a.order < b.order; });

    std::vector<float> left(static_cast<std::size_t>(total)), right(static_cast<std::size_t>(total));
    long long cursor = 0;
    // Renders from the cursor up to `until` (clamped to total) straight into the two buffers, in
    // pieces of at most 4096 frames.
    auto renderTo = [&](long long until) {
        until = std::min(until, total);
        while (cursor < until) {
            int n = static_cast<int>(std::min<long long>(until - cursor, 4096));
            fluid_synth_write_float(synth, n, left.data(), static_cast<int>(cursor), 1, right.data(),
                                    static_cast<int>(cursor), 1);
            cursor += n;
        }
    };
    for (const Message& m : messages) {
        // Audio is rendered up to the message's sample before the event is applied, so each note
        // starts exactly on its grid point.
        renderTo(m.at);
        if (m.at >= total) break;
        if (m.velocity > 0) fluid_synth_noteon(synth, m.channel, m.key, m.velocity);
        else fluid_synth_noteoff(synth, m.channel, m.key);
    }
    renderTo(total);

    // The loop: the first pass, its first bars crossfaded with the same bars
    // of the second pass.
    std::vector<float> out(static_cast<std::size_t>(loop) * 2);
    for (long long i = 0; i < loop; ++i) {
        double l = left[static_cast<std::size_t>(i)], r = right[static_cast<std::size_t>(i)];
        if (i < overlap) {
            // Raised-cosine weight going from 0 to 1 over the overlap. At i = 0 the output is the
            // second pass's sample at `loop`, the sound that follows the last bar, so wrapping
            // from out[loop-1] to out[0] is continuous; at i = overlap/2 the two passes are mixed
            // equally.
            double w = 0.5 - 0.5 * std::cos(kPi * double(i) / double(overlap));
            l = w * l + (1 - w) * left[static_cast<std::size_t>(loop + i)];
            r = w * r + (1 - w) * right[static_cast<std::size_t>(loop + i)];
        }
        out[static_cast<std::size_t>(i) * 2] = static_cast<float>(l);
        out[static_cast<std::size_t>(i) * 2 + 1] = static_cast<float>(r);
    }

    // The synth leaves a trace of offset; taking each channel's mean away
    // keeps the loop whole.
    for (int c = 0; c < 2; ++c) {
        double mean = 0;
        for (std::size_t i = static_cast<std::size_t>(c); i < out.size(); i += 2) mean += out[i];
        // Each channel holds `loop` samples, so the sum is divided by that.
        mean /= double(loop);
        for (std::size_t i = static_cast<std::size_t>(c); i < out.size(); i += 2) out[i] = static_cast<float>(out[i] - mean);
    }

    Pcm pcm;
    pcm.channels = 2;
    pcm.samples = out;
    // The gain first aims at the target loudness; the cap below wins whenever it would push the
    // highest peak past the ceiling, so a loop with sharp peaks ends up quieter than the target.
    double gain = DbToGain(targetLufs - IntegratedLufs(pcm));
    double peak = 0;
    for (float v : out) peak = std::max(peak, double(std::fabs(v)));
    // The floor on peak avoids dividing by zero on a silent render.
    gain = std::min(gain, DbToGain(ceilingDb) / std::max(peak, 1e-9));
    for (float& v : out) v = static_cast<float>(v * gain);
    return out;
}

}  // namespace zelgara::sound
