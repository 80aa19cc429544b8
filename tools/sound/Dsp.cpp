/*
 * Offline sound synthesis helpers that build mono float buffers at the fixed rate kRate.
 * Oscillators, a plucked string, FM and noise voices draw their randomness from a caller-owned
 * Rng, so the same seed gives the same sound. Their output is shaped by Biquad and OnePole filters
 * and by time-based envelope functions. Finished voices are mixed with AddAt, given a room with
 * Room, and finished with RemoveDc, fades and TrimTail. MakeLoop and FilterPeriodic produce
 * buffers that repeat without a seam.
 */
#include "Dsp.h"

#include <algorithm>
#include <cmath>

namespace zelgara::sound {

// Rounds to the nearest sample and clamps negative durations to zero, so every buffer size derived
// from it is non-negative.
int Samples(double seconds) { return std::max(0, static_cast<int>(std::lround(seconds * kRate))); }
double DbToGain(double db) { return std::pow(10.0, db / 20.0); }
// Silence and negative gains map to a floor of -200 dB instead of minus infinity.
double GainToDb(double gain) { return gain > 0 ? 20.0 * std::log10(gain) : -200.0; }
double NoteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// Three xor-shifts advance the 64-bit state; the multiplied result's top 53 bits, scaled by 2^-53,
// give a double in [0, 1).
double Rng::Uniform() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return double((state_ * 0x2545F4914F6CDD1Dull) >> 11) * (1.0 / 9007199254740992.0);
}

double Rng::Range(double a, double b) { return a + (b - a) * Uniform(); }

double Rng::Gauss() {
    // Box-Muller transform; u is held above zero so the log never sees 0 and the result stays
    // finite.
    double u = std::max(Uniform(), 1e-12), v = Uniform();
    return std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * kPi * v);
}

// ---- Biquad ----------------------------------------------------------------

void Biquad::Set(double b0, double b1, double b2, double a0, double a1, double a2) {
    // Dividing every coefficient by a0 here lets Process run without a division per sample.
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

namespace {
// Shared angle terms for the filter designs: w is the normalised angular frequency and alpha sets
// the bandwidth from q.
struct Trig {
    double cosw, alpha;
    Trig(double hz, double q) {
        // The clamp keeps w between a tiny positive value and just under pi, so out-of-range
        // frequencies give a stable filter rather than a degenerate one.
        double w = 2.0 * kPi * std::clamp(hz, 1.0, kRate * 0.49) / kRate;
        cosw = std::cos(w);
        alpha = std::sin(w) / (2.0 * q);
    }
};
}  // namespace

Biquad Biquad::LowPass(double hz, double q) {
    Biquad f;
    f.SetLowPass(hz, q);
    return f;
}

// Changes only the coefficients and leaves z1_/z2_ alone, so a running filter can be re-tuned
// without a click, as NoiseSweep and Brass do.
void Biquad::SetLowPass(double hz, double q) {
    Trig t(hz, q);
    Set((1 - t.cosw) / 2, 1 - t.cosw, (1 - t.cosw) / 2, 1 + t.alpha, -2 * t.cosw, 1 - t.alpha);
}

Biquad Biquad::HighPass(double hz, double q) {
    Trig t(hz, q);
    Biquad f;
    f.Set((1 + t.cosw) / 2, -(1 + t.cosw), (1 + t.cosw) / 2, 1 + t.alpha, -2 * t.cosw, 1 - t.alpha);
    return f;
}

Biquad Biquad::BandPass(double hz, double q) {
    Biquad f;
    f.SetBandPass(hz, q);
    return f;
}

void Biquad::SetBandPass(double hz, double q) {
    Trig t(hz, q);
    Set(t.alpha, 0, -t.alpha, 1 + t.alpha, -2 * t.cosw, 1 - t.alpha);
}

Biquad Biquad::Peak(double hz, double q, double db) {
    Trig t(hz, q);
    // The square root of the linear gain: the response at hz then reaches a*a, that is db; for db
    // = 6, a is about 1.41 and the peak about 2.0.
    double a = std::pow(10.0, db / 40.0);
    Biquad f;
    f.Set(1 + t.alpha * a, -2 * t.cosw, 1 - t.alpha * a, 1 + t.alpha / a, -2 * t.cosw, 1 - t.alpha / a);
    return f;
}

Biquad Biquad::LowShelf(double hz, double db) {
    // Shelves use a fixed q of 0.7071 for a monotonic transition between the flat band and the
    // shelf.
    Trig t(hz, 0.7071);
    double a = std::pow(10.0, db / 40.0), s = 2 * std::sqrt(a) * t.alpha;
    Biquad f;
    f.Set(a * ((a + 1) - (a - 1) * t.cosw + s), 2 * a * ((a - 1) - (a + 1) * t.cosw), a * ((a + 1) - (a - 1) * t.cosw - s),
          (a + 1) + (a - 1) * t.cosw + s, -2 * ((a - 1) + (a + 1) * t.cosw), (a + 1) + (a - 1) * t.cosw - s);
    return f;
}

Biquad Biquad::HighShelf(double hz, double db) {
    Trig t(hz, 0.7071);
    double a = std::pow(10.0, db / 40.0), s = 2 * std::sqrt(a) * t.alpha;
    Biquad f;
    f.Set(a * ((a + 1) + (a - 1) * t.cosw + s), -2 * a * ((a - 1) + (a + 1) * t.cosw), a * ((a + 1) + (a - 1) * t.cosw - s),
          (a + 1) - (a - 1) * t.cosw + s, 2 * ((a - 1) - (a + 1) * t.cosw), (a + 1) - (a - 1) * t.cosw - s);
    return f;
}

float Biquad::Process(float x) {
    // Transposed direct form II: well behaved when re-tuned on the fly.
    double y = b0_ * x + z1_;
    // z1_ and z2_ are the two state values carried between samples; they start at zero and only
    // Process changes them.
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return static_cast<float>(y);
}

void Biquad::Process(Buffer& b) {
    for (float& s : b) s = Process(s);
}

// ---- OnePole ---------------------------------------------------------------

OnePole OnePole::LowPass(double hz) {
    OnePole f;
    // Feedback coefficient from the cutoff: close to 1 for low cutoffs, so the output follows the
    // input slowly.
    f.a_ = std::exp(-2.0 * kPi * hz / kRate);
    return f;
}

OnePole OnePole::HighPass(double hz) {
    OnePole f = LowPass(hz);
    f.high_ = true;
    return f;
}

float OnePole::Process(float x) {
    if (high_) {
        // y[n] = a * (y[n-1] + x[n] - x[n-1])
        y_ = a_ * (y_ + x - x1_);
        x1_ = x;
        return static_cast<float>(y_);
    }
    // Low-pass: a weighted blend of the new input and the previous output, with unity gain at DC.
    y_ = (1 - a_) * x + a_ * y_;
    return static_cast<float>(y_);
}

void OnePole::Process(Buffer& b) {
    for (float& s : b) s = Process(s);
}

// ---- Oscillator ------------------------------------------------------------

namespace {
// Polynomial correction for a unit step, nonzero only within one sample period dt either side of
// the wrap at phase 0/1; subtracting it softens the jump and cuts aliasing.
double Blep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}
}  // namespace

float Oscillator::Next(double hz) {
    // Phase step per sample; clamped to half a cycle so frequencies above Nyquist stall there, and
    // negative frequencies stop the phase instead of running it backwards.
    double dt = std::clamp(hz / kRate, 0.0, 0.5);
    double v = 0;
    switch (shape_) {
    case Shape::Sine:
        v = std::sin(2.0 * kPi * phase_);
        break;
    case Shape::Saw:
        // The saw jumps from +1 to -1 at the wrap, so the correction is subtracted there.
        v = 2.0 * phase_ - 1.0 - Blep(phase_, dt);
        break;
    case Shape::Square:
    case Shape::Triangle: {
        // The square rises at phase 0 and falls at 0.5; the second correction is the first shifted
        // by half a cycle with its sign flipped.
        v = phase_ < 0.5 ? 1.0 : -1.0;
        v += Blep(phase_, dt);
        v -= Blep(std::fmod(phase_ + 0.5, 1.0), dt);
        // A half period lasts 0.5/dt samples, so a gain of 4*dt moves the integral by 2 per half
        // period, giving a triangle of about ±1; the 0.05*dt leak stops DC from building up.
        if (shape_ == Shape::Triangle) {
            // Leaky integration of the square.
            triangle_ = dt * v * 4.0 + (1.0 - dt * 0.05) * triangle_;
            v = triangle_;
        }
        break;
    }
    }
    phase_ += dt;
    if (phase_ >= 1.0) phase_ -= 1.0;
    return static_cast<float>(v);
}

// ---- Envelopes ---------------------------------------------------------------

double AttackDecay(double t, double attack, double decay) {
    if (t < 0) return 0;
    // A raised-cosine rise from 0 to 1; with attack 0 this branch is skipped and the decay starts
    // at 1 when t is 0.
    if (t < attack) return 0.5 - 0.5 * std::cos(kPi * t / attack);
    return std::exp(-(t - attack) / decay);
}

double Adsr(double t, double attack, double decay, double sustain, double hold, double release) {
    if (t < 0) return 0;
    auto before = [&](double u) {
        if (u < attack) return 0.5 - 0.5 * std::cos(kPi * u / attack);
        return sustain + (1.0 - sustain) * std::exp(-(u - attack) / decay);
    };
    // hold is the time the release begins; the level reached then is the one the release fades
    // from.
    if (t < hold) return before(t);
    double level = before(hold);
    // The release is a raised-cosine fall over release seconds: with hold 1 and release 0.5, t =
    // 1.25 gives r = 0.5 and half the held level, and from t = 1.5 on it is 0.
    double r = (t - hold) / release;
    if (r >= 1) return 0;
    return level * (0.5 + 0.5 * std::cos(kPi * r));
}

double SmoothStep(double t, double a, double b) {
    if (t <= a) return 0;
    if (t >= b) return 1;
    double x = (t - a) / (b - a);
    // Cubic ease, 3x²−2x³, flat at both ends.
    return x * x * (3 - 2 * x);
}

// ---- Voices ------------------------------------------------------------------

Buffer Strike(const std::vector<Mode>& modes, double seconds, double attack) {
    Buffer out(Samples(seconds), 0.0f);
    for (const Mode& m : modes) {
        // Partials at or above 0.45 of the rate are dropped, so none can alias.
        if (m.hz >= kRate * 0.45) continue;
        double w = 2.0 * kPi * m.hz / kRate;
        for (std::size_t i = 0; i < out.size(); ++i) {
            double t = double(i) / kRate;
            out[i] += static_cast<float>(m.gain * AttackDecay(t, attack, m.decay) * std::sin(w * double(i)));
        }
    }
    return out;
}

Buffer Pluck(double hz, double seconds, double brightness, double sustain, Rng& rng) {
    Buffer out(Samples(seconds), 0.0f);
    double period = kRate / hz;
    // The averaging filter delays by half a sample; the rest is a whole
    // delay plus an all-pass for the fraction, so the pitch is exact.
    double delay = period - 0.5;
    int whole = static_cast<int>(std::floor(delay));
    double frac = delay - whole;
    // A fraction below 0.1 would put the all-pass coefficient close to 1; one sample is moved into
    // the fraction instead, so it lies in [0.1, 1.1). For delay 100.05: whole 99, frac 1.05.
    if (frac < 0.1) {
        whole -= 1;
        frac += 1.0;
    }
    // First-order all-pass coefficient for a delay of frac samples: frac 0.8 gives about 0.111,
    // frac 1.05 about -0.024.
    double ap = (1.0 - frac) / (1.0 + frac);
    std::vector<double> line(static_cast<std::size_t>(whole) + 1, 0.0);
    // Excitation: noise, softened for a darker pluck.
    OnePole soft = OnePole::LowPass(200.0 + brightness * 9000.0);
    // The delay line is seeded with noise through a one-pole low-pass whose cutoff runs from 200
    // Hz at brightness 0 to 9200 Hz at brightness 1.
    for (double& v : line) v = soft.Process(static_cast<float>(rng.Bipolar()));
    double mean = 0;
    for (double v : line) mean += v;
    mean /= double(line.size());
    // The mean is removed so no DC offset circulates in the loop.
    for (double& v : line) v -= mean;
    // Per-pass gain between 0.990 and 0.9999; a higher sustain lets the string ring longer.
    double loss = 0.990 + 0.0099 * std::clamp(sustain, 0.0, 1.0);
    std::size_t pos = 0;
    double prev = 0, apX1 = 0, apY1 = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double x = line[pos];
        double avg = loss * 0.5 * (x + prev);
        prev = x;
        double y = ap * avg + apX1 - ap * apY1;
        apX1 = avg;
        apY1 = y;
        line[pos] = y;
        pos = (pos + 1) % line.size();
        // The output is the sample read from the line before the averaging and all-pass are
        // applied to it.
        out[i] = static_cast<float>(x);
    }
    FadeIn(out, 0.001);
    return out;
}

Buffer FmTone(double hz, double ratio, double index, double indexEnd, double seconds, double attack, double decay) {
    Buffer out(Samples(seconds), 0.0f);
    double pc = 0, pm = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        double env = AttackDecay(t, attack, decay);
        // The modulation index starts at index and decays toward index*indexEnd with a time
        // constant of 0.35*decay, so the tone darkens as it fades.
        double idx = index * (indexEnd + (1.0 - indexEnd) * std::exp(-t / (decay * 0.35)));
        out[i] = static_cast<float>(env * std::sin(2 * kPi * pc + idx * std::sin(2 * kPi * pm)));
        pc += hz / kRate;
        pm += hz * ratio / kRate;
        // Both phases are kept in [0, 1) so long tones keep their precision.
        pc -= std::floor(pc);
        pm -= std::floor(pm);
    }
    return out;
}

Buffer NoiseSweep(double seconds, double hzFrom, double hzTo, double q, const std::function<double(double)>& env,
                  Rng& rng) {
    Buffer out(Samples(seconds), 0.0f);
    Biquad bp = Biquad::BandPass(hzFrom, q);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        double k = seconds > 0 ? t / seconds : 0;
        // Exponential sweep from hzFrom to hzTo over the buffer; retuning every 16 samples keeps
        // the cost down, and the filter state carries through each retune.
        if (i % 16 == 0) bp.SetBandPass(hzFrom * std::pow(hzTo / hzFrom, k), q);
        out[i] = static_cast<float>(bp.Process(static_cast<float>(rng.Bipolar())) * env(t));
    }
    return out;
}

Buffer Brass(double hz, double seconds, double attack, double release, double brightness, Rng& rng) {
    // The buffer runs release seconds past the note, since the Adsr release starts at seconds.
    Buffer out(Samples(seconds + release), 0.0f);
    Oscillator a(Oscillator::Shape::Saw, rng.Uniform()), b(Oscillator::Shape::Saw, rng.Uniform());
    Biquad lp = Biquad::LowPass(hz * 2, 0.9);
    double vibPhase = rng.Uniform();
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        double env = Adsr(t, attack, 0.25, 0.75, seconds, release);
        // A lip-like blip at the start, then gentle vibrato once the note sits.
        double vib = 1.0 + 0.004 * SmoothStep(t, 0.25, 0.5) * std::sin(2 * kPi * (5.2 * t + vibPhase));
        // The pitch starts 2% flat and settles with a 30 ms time constant; the vibrato, 0.4% deep
        // at 5.2 Hz, fades in between 0.25 and 0.5 s.
        double f = hz * vib * (1.0 - 0.02 * std::exp(-t / 0.03));
        double v = 0.5 * (a.Next(f * 1.0015) + b.Next(f * 0.9985));
        // The cutoff follows the envelope, up to hz*(1 + 5*brightness), so the note is brightest
        // when loudest; at i = 0 this also replaces the initial setting.
        if (i % 8 == 0) lp.SetLowPass(hz * (1.0 + brightness * 5.0 * env), 0.8);
        out[i] = static_cast<float>(lp.Process(static_cast<float>(v)) * env);
    }
    return out;
}

// ---- Mixing ----------------------------------------------------------------

void AddAt(Buffer& dst, const Buffer& src, double at, double gain) {
    // Samples already clamps to zero, so negative times start at the beginning; dst grows when src
    // runs past its end.
    std::size_t start = static_cast<std::size_t>(std::max(0, Samples(at)));
    if (dst.size() < start + src.size()) dst.resize(start + src.size(), 0.0f);
    for (std::size_t i = 0; i < src.size(); ++i) dst[start + i] += static_cast<float>(src[i] * gain);
}

void Scale(Buffer& b, double gain) {
    for (float& s : b) s = static_cast<float>(s * gain);
}

namespace {
class Comb {
public:
    Comb(int length, double feedback, double damping) : line_(static_cast<std::size_t>(length), 0.0), fb_(feedback), damp_(damping) {}
    double Process(double x) {
        double y = line_[pos_];
        // A one-pole low-pass in the feedback path: higher damping takes more treble out of each
        // echo.
        store_ = y * (1 - damp_) + store_ * damp_;
        line_[pos_] = x + store_ * fb_;
        pos_ = (pos_ + 1) % line_.size();
        return y;
    }

private:
    std::vector<double> line_;
    double fb_, damp_, store_ = 0;
    std::size_t pos_ = 0;
};

class AllPass {
public:
    explicit AllPass(int length) : line_(static_cast<std::size_t>(length), 0.0) {}
    double Process(double x) {
        double b = line_[pos_];
        double y = -x + b;
        // Fixed feedback of 0.5 in the delay line; the output mixes the delayed value with the
        // inverted input.
        line_[pos_] = x + b * 0.5;
        pos_ = (pos_ + 1) % line_.size();
        return y;
    }

private:
    std::vector<double> line_;
    std::size_t pos_ = 0;
};
}  // namespace

Buffer Room(const Buffer& dry, double size, double damping) {
    static const int kCombs[] = {1116, 1188, 1277, 1356, 1422, 1491};
    static const int kAllPasses[] = {556, 441, 341};
    // Comb feedback runs from 0.70 at size 0 to 0.96 at size 1; a longer feedback gives a longer
    // tail.
    double feedback = 0.70 + 0.26 * std::clamp(size, 0.0, 1.0);
    std::vector<Comb> combs;
    for (int length : kCombs) combs.emplace_back(length, feedback, damping);
    std::vector<AllPass> passes;
    for (int length : kAllPasses) passes.emplace_back(length);
    Buffer wet(dry.size(), 0.0f);
    for (std::size_t i = 0; i < dry.size(); ++i) {
        // The input is scaled down before the six combs so their summed echoes stay at a moderate
        // level.
        double x = dry[i] * 0.05, sum = 0;
        for (Comb& c : combs) sum += c.Process(x);
        for (AllPass& a : passes) sum = a.Process(sum);
        // Only the wet signal is returned, the same length as dry: any tail past the end of dry is
        // cut, and callers mix it with the dry sound themselves.
        wet[i] = static_cast<float>(sum);
    }
    return wet;
}

// ---- Finishing ---------------------------------------------------------------

void RemoveDc(Buffer& b) {
    // An 18 Hz one-pole high-pass, low enough to leave the audible band intact.
    OnePole hp = OnePole::HighPass(18.0);
    hp.Process(b);
}

void FadeIn(Buffer& b, double seconds) {
    std::size_t n = std::min(b.size(), static_cast<std::size_t>(Samples(seconds)));
    // Raised-cosine gain from 0 toward 1 over n samples, n capped at the buffer length.
    for (std::size_t i = 0; i < n; ++i) b[i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * double(i) / double(n)));
}

void FadeOut(Buffer& b, double seconds) {
    std::size_t n = std::min(b.size(), static_cast<std::size_t>(Samples(seconds)));
    // Mirrors FadeIn from the end: the last sample gets gain 0.
    for (std::size_t i = 0; i < n; ++i)
        b[b.size() - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * double(i) / double(n)));
}

double Peak(const Buffer& b) {
    double p = 0;
    for (float s : b) p = std::max(p, double(std::fabs(s)));
    return p;
}

void TrimTail(Buffer& b, double db, double fade) {
    double threshold = Peak(b) * DbToGain(db);
    std::size_t end = b.size();
    while (end > 0 && std::fabs(b[end - 1]) < threshold) --end;
    // After the last sample above threshold (peak × 0.001 for db = -60), fade seconds more are
    // kept where the buffer has them, then faded out; a silent buffer keeps its full length.
    end = std::min(b.size(), end + static_cast<std::size_t>(Samples(fade)));
    b.resize(end);
    FadeOut(b, fade);
}

Buffer WhiteNoise(int samples, Rng& rng) {
    // A negative count gives an empty buffer.
    Buffer b(static_cast<std::size_t>(std::max(0, samples)));
    for (float& s : b) s = static_cast<float>(rng.Bipolar());
    return b;
}

Buffer FilterPeriodic(const Buffer& one, const std::function<void(Buffer&)>& filter) {
    // Three copies: the first two let every filter settle into the
    // repeating state, the third is one exact period of it.
    Buffer three;
    three.reserve(one.size() * 3);
    for (int k = 0; k < 3; ++k) three.insert(three.end(), one.begin(), one.end());
    filter(three);
    // Only the last copy is returned, as one period of the settled output.
    return Buffer(three.end() - static_cast<std::ptrdiff_t>(one.size()), three.end());
}

double LoopHz(double hz, double seconds) {
    // Rounds to a whole number of cycles in the loop, at least one: 440 Hz over 0.01 s is 4.4
    // cycles, so 4, and 400 Hz is returned.
    double cycles = std::max(1.0, std::round(hz * seconds));
    return cycles / seconds;
}

Buffer MakeLoop(double seconds, std::uint64_t seed, const std::function<void(Buffer&, Rng&)>& period,
                const std::function<void(Buffer&)>& post) {
    const std::size_t n = static_cast<std::size_t>(Samples(seconds));
    constexpr std::size_t kPeriods = 4;
    // Every period is rendered alike and laid down a whole number of
    // samples apart, so the result repeats exactly.
    Buffer one;
    {
        Rng rng(seed);
        // A fresh Rng from the same seed is used for the single render, so each call with that
        // seed gives the same period.
        period(one, rng);
    }
    Buffer all(n * kPeriods, 0.0f);
    // Copies sit n samples apart and add, so a period longer than n spills into the next; with
    // four copies the last one holds the tails of the three before it.
    for (std::size_t p = 0; p < kPeriods; ++p)
        for (std::size_t i = 0; i < one.size() && p * n + i < all.size(); ++i) all[p * n + i] += one[i];
    if (post) post(all);
    // The last n samples are the settled loop; post runs before this cut, so it also acts across
    // the seams.
    Buffer loop(all.end() - static_cast<std::ptrdiff_t>(n), all.end());

    // Begin at the quietest 8 ms stretch, on the sample nearest to zero there.
    const std::size_t window = static_cast<std::size_t>(Samples(0.008));
    double best = 1e30, sum = 0;
    std::size_t bestAt = 0;
    // Sliding sum of squares over the circular loop; running n + window steps tries every start,
    // including windows that wrap past the end.
    for (std::size_t i = 0; i < n + window; ++i) {
        double v = loop[i % n];
        sum += v * v;
        if (i >= window) {
            double old = loop[(i - window) % n];
            sum -= old * old;
            if (sum < best) {
                best = sum;
                bestAt = i - window + 1;
            }
        }
    }
    // Within the quietest window, the sample nearest zero becomes the start.
    std::size_t zero = bestAt % n;
    for (std::size_t k = 0; k < window; ++k) {
        std::size_t i = (bestAt + k) % n;
        if (std::fabs(loop[i]) < std::fabs(loop[zero])) zero = i;
    }
    // Rotating a loop that already repeats only moves its start point, so it still repeats without
    // a seam.
    std::rotate(loop.begin(), loop.begin() + static_cast<std::ptrdiff_t>(zero), loop.end());
    return loop;
}

}  // namespace zelgara::sound
