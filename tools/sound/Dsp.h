#pragma once

// Small building blocks for synthesising the game's sound effects: noise,
// oscillators, filters, envelopes, struck and plucked tones, a room, and
// the finishing steps (fades, loops, levels). Everything is mono float at
// 44.1 kHz and deterministic: the same recipe always gives the same sound.

#include <cstdint>
#include <functional>
#include <vector>

namespace zelgara::sound {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<float>;

int Samples(double seconds);
double DbToGain(double db);
double GainToDb(double gain);
// Frequency of a note: MIDI number (60 = middle C, 69 = A 440 Hz).
double NoteHz(double midi);

// A small, fast, seedable generator (xorshift64*).
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    double Uniform();                 // [0, 1)
    double Range(double a, double b); // [a, b)
    double Bipolar() { return Uniform() * 2.0 - 1.0; }
    double Gauss();

private:
    std::uint64_t state_;
};

// A second-order filter (the usual audio cookbook forms).
class Biquad {
public:
    static Biquad LowPass(double hz, double q = 0.7071);
    static Biquad HighPass(double hz, double q = 0.7071);
    static Biquad BandPass(double hz, double q);  // 0 dB at the centre
    static Biquad Peak(double hz, double q, double db);
    static Biquad LowShelf(double hz, double db);
    static Biquad HighShelf(double hz, double db);
    float Process(float x);
    void Process(Buffer& b);
    // Re-tunes a band pass without clearing its state (for sweeps).
    void SetBandPass(double hz, double q);
    void SetLowPass(double hz, double q);

private:
    void Set(double b0, double b1, double b2, double a0, double a1, double a2);
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double z1_ = 0, z2_ = 0;
};

// First-order smoothing / DC blocking.
class OnePole {
public:
    static OnePole LowPass(double hz);
    static OnePole HighPass(double hz);
    float Process(float x);
    void Process(Buffer& b);

private:
    double a_ = 0;
    bool high_ = false;
    double y_ = 0, x1_ = 0;
};

// A band-limited oscillator (PolyBLEP), with its phase carried on.
class Oscillator {
public:
    enum class Shape { Sine, Saw, Square, Triangle };
    explicit Oscillator(Shape shape, double phase = 0) : shape_(shape), phase_(phase) {}
    float Next(double hz);

private:
    Shape shape_;
    double phase_;
    double triangle_ = 0;
};

// Envelopes, as gains at time t (seconds).
// Raised-cosine rise over `attack`, then exponential fall with time constant `decay`.
double AttackDecay(double t, double attack, double decay);
// Attack, decay to sustain, release after `hold` (note length).
double Adsr(double t, double attack, double decay, double sustain, double hold, double release);
// 0 -> 1 smoothly over [a, b].
double SmoothStep(double t, double a, double b);

// One partial of a struck object.
struct Mode {
    double hz;
    double gain;
    double decay;  // seconds to fall by 1/e
};
// A struck object: decaying partials with a short rise (no click).
Buffer Strike(const std::vector<Mode>& modes, double seconds, double attack = 0.0015);
// A plucked string (Karplus-Strong with a tuned fractional delay).
// brightness 0..1 colours the pluck, sustain 0..1 how long it rings.
Buffer Pluck(double hz, double seconds, double brightness, double sustain, Rng& rng);
// Two-operator FM tone: modulator at carrier * ratio, the index falling from
// `index` to `index * indexEnd` over the note; bell-like for non-integer ratios.
Buffer FmTone(double hz, double ratio, double index, double indexEnd, double seconds, double attack, double decay);
// Shaped noise: white noise through a band pass that moves from `hzFrom`
// to `hzTo`, with an amplitude envelope given as a function of time.
Buffer NoiseSweep(double seconds, double hzFrom, double hzTo, double q, const std::function<double(double)>& env,
                  Rng& rng);
// A brassy note: detuned saws through a low pass that opens with the attack.
Buffer Brass(double hz, double seconds, double attack, double release, double brightness, Rng& rng);

// Adds src * gain into dst from `at` seconds on (growing dst if needed).
void AddAt(Buffer& dst, const Buffer& src, double at, double gain = 1.0);
void Scale(Buffer& b, double gain);
// A small, soft room (parallel combs and all-passes); returns only the wet signal.
Buffer Room(const Buffer& dry, double size, double damping);

// Finishing.
void RemoveDc(Buffer& b);
void FadeIn(Buffer& b, double seconds);
void FadeOut(Buffer& b, double seconds);
// Cuts trailing near-silence (below `db` relative to the peak) and fades
// out the last `fade` seconds.
void TrimTail(Buffer& b, double db, double fade);
double Peak(const Buffer& b);

// A seamless loop of `seconds`: `period` renders one period of the sound
// (its tails may run past the end); copies of it are laid end to end, the
// whole passed through `post` (room, filters), and the last period kept, so
// every tail wraps around exactly as it would in an endless repetition.
// The loop is then rotated to begin at its quietest moment, so that starting
// it from silence does not click.
Buffer MakeLoop(double seconds, std::uint64_t seed, const std::function<void(Buffer& out, Rng& rng)>& period,
                const std::function<void(Buffer&)>& post = nullptr);
// Runs `filter` over `one` as if it repeated for ever and returns one
// period of the result: beds and drones under a loop stay seamless.
Buffer FilterPeriodic(const Buffer& one, const std::function<void(Buffer&)>& filter);
Buffer WhiteNoise(int samples, Rng& rng);
// The nearest frequency with a whole number of cycles in `seconds`.
double LoopHz(double hz, double seconds);

}  // namespace zelgara::sound
