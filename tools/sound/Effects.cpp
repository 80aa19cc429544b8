// The recipes of the game's sound effects. Each effect is built from a few
// physical-sounding parts (struck wood, coins, soil, swishes of air, bells,
// plucked strings, brass) so that it reads at once as what happens in the
// game; the finishing step brings them all to one loudness scale.
#include "Effects.h"

#include "SoundAnalysis.h"

#include <algorithm>
#include <cmath>

namespace zelgara::sound {

namespace {

// ---- parts ---------------------------------------------------------------------

// A short burst of noise, band-passed: the contact of a hit, one crackle.
Buffer Burst(Rng& rng, double seconds, double hz, double q, double attack, double decay) {
    Buffer b(Samples(seconds), 0.0f);
    Biquad bp = Biquad::BandPass(hz, q);
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<float>(bp.Process(static_cast<float>(rng.Bipolar())) * AttackDecay(double(i) / kRate, attack, decay));
    return b;
}

// A sine whose pitch falls from `from` to `to`: the body of a thud.
Buffer Thud(double from, double to, double fall, double decay, double seconds) {
    Buffer b(Samples(seconds), 0.0f);
    double phase = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / kRate;
        double hz = to + (from - to) * std::exp(-t / fall);
        b[i] = static_cast<float>(std::sin(2 * kPi * phase) * AttackDecay(t, 0.0015, decay));
        phase += hz / kRate;
    }
    return b;
}

// A small coin: the partials of a thin metal disc, slightly detuned, with
// the tick of the contact on top.
Buffer Coin(Rng& rng, double hz, double seconds = 0.5) {
    static const double kRatios[] = {1.0, 1.593, 2.136, 2.653, 3.156, 3.652};
    std::vector<Mode> modes;
    for (int k = 0; k < 6; ++k) {
        double r = kRatios[k] * (1.0 + rng.Range(-0.004, 0.004));
        modes.push_back({hz * r, 1.0 / (1.0 + k * 0.7), 0.30 / (1.0 + k * 0.9)});
    }
    // A second, close copy of the fundamental gives the shimmer of a coin
    // that wobbles as it rings.
    modes.push_back({hz * 1.0031, 0.45, 0.32});
    Buffer b = Strike(modes, seconds, 0.0008);
    AddAt(b, Burst(rng, 0.006, 6500, 0.9, 0.0003, 0.0012), 0, 0.5);
    return b;
}

// A knock on wood: a few quickly dying modes and the crack of the contact.
Buffer Knock(Rng& rng, double hz, double length = 0.12) {
    Buffer b = Strike({{hz, 1.0, 0.035}, {hz * 2.71, 0.55, 0.018}, {hz * 4.23, 0.3, 0.009}, {hz * 6.1, 0.12, 0.005}},
                      length, 0.0008);
    AddAt(b, Burst(rng, 0.01, 2800, 1.2, 0.0004, 0.002), 0, 0.35);
    return b;
}

// A bell-like chime (two-operator FM, inharmonic).
Buffer Chime(double hz, double seconds, double decay, double brightness = 1.0) {
    return FmTone(hz, 3.5, 1.6 * brightness, 0.15, seconds, 0.002, decay);
}

// A soft keyed tone (celesta / electric piano).
Buffer Key(double hz, double seconds, double decay) {
    Buffer b = FmTone(hz, 1.0, 1.3, 0.2, seconds, 0.003, decay);
    AddAt(b, FmTone(hz * 2.0, 1.0, 0.5, 0.1, seconds, 0.002, decay * 0.5), 0, 0.25);
    return b;
}

// Dry soil crumbling after a blow: many tiny grains of noise, thinning out.
Buffer Crumble(Rng& rng, double seconds, double density, double brightness) {
    Buffer b(Samples(seconds), 0.0f);
    int grains = static_cast<int>(density * seconds);
    for (int g = 0; g < grains; ++g) {
        double t = seconds * std::pow(rng.Uniform(), 1.8);  // more at the start
        double amp = std::exp(-t / (seconds * 0.45)) * rng.Range(0.2, 1.0);
        Buffer grain = Burst(rng, 0.008, rng.Range(500, 1600 + 2500 * brightness), 1.4, 0.0004, rng.Range(0.0008, 0.003));
        AddAt(b, grain, t, amp);
    }
    return b;
}

// A hoe biting into soil: a dull blow, the crunch of the earth giving way
// and crumbs falling; a better (steel) blade adds a faint ring. The blow is
// kept above the deep bass so that small speakers carry it.
Buffer Chop(Rng& rng, double weight, double metal) {
    Buffer b = Thud(320 - 60 * weight, 140, 0.02, 0.045, 0.3);
    Scale(b, 0.55);
    Buffer crunch(Samples(0.09), 0.0f);
    Biquad bp = Biquad::BandPass(1300, 0.8);
    for (std::size_t i = 0; i < crunch.size(); ++i)
        crunch[i] = static_cast<float>(bp.Process(static_cast<float>(rng.Bipolar())) * AttackDecay(double(i) / kRate, 0.001, 0.022));
    AddAt(b, crunch, 0, 1.1);
    AddAt(b, Crumble(rng, 0.3, 260, 0.9), 0.015, 0.9);
    if (metal > 0) AddAt(b, Strike({{2870, 1.0, 0.07}, {4630, 0.5, 0.045}, {6950, 0.2, 0.03}}, 0.3, 0.001), 0.002, 0.12 * metal);
    Biquad::HighPass(90, 0.7).Process(b);
    return b;
}

// A blade cutting through the air and the stalks.
Buffer Swish(Rng& rng, double seconds, double from, double to, double cut, double ring) {
    auto env = [seconds](double t) {
        double x = t / seconds;
        if (x >= 1) return 0.0;
        // Rises over the first third, dies over the rest.
        return x < 0.35 ? std::pow(std::sin(kPi * 0.5 * x / 0.35), 2.0) : std::pow(std::cos(kPi * 0.5 * (x - 0.35) / 0.65), 1.5);
    };
    Buffer b = NoiseSweep(seconds, from, to, 1.6, env, rng);
    Buffer air = NoiseSweep(seconds, from * 0.5, to * 0.5, 0.7, env, rng);
    AddAt(b, air, 0, 0.35);
    // Stalks snapping in the second half of the stroke.
    int snaps = static_cast<int>(cut * 26);
    for (int s = 0; s < snaps; ++s) {
        double t = seconds * rng.Range(0.35, 0.85);
        AddAt(b, Burst(rng, 0.006, rng.Range(2500, 5500), 1.5, 0.0003, rng.Range(0.0006, 0.0015)), t, rng.Range(0.3, 0.9) * cut);
    }
    if (ring > 0) AddAt(b, Strike({{5240, 1.0, 0.12}, {7380, 0.6, 0.08}, {3910, 0.3, 0.1}}, 0.4, 0.004), seconds * 0.3, 0.06 * ring);
    return b;
}

// A small bell, as on a shop door.
Buffer ShopBell(double hz, double seconds) {
    return Strike({{hz, 1.0, 0.55},
                   {hz * 1.0025, 0.6, 0.5},
                   {hz * 2.32, 0.55, 0.35},
                   {hz * 3.88, 0.35, 0.22},
                   {hz * 5.31, 0.2, 0.15},
                   {hz * 6.74, 0.1, 0.1}},
                  seconds, 0.0015);
}

// A clarinet-like reed tone: odd harmonics through a soft low pass.
Buffer Reed(double hz, double seconds, double release, double droopCents, Rng& rng) {
    Buffer b(Samples(seconds + release), 0.0f);
    Oscillator sq(Oscillator::Shape::Square, rng.Uniform());
    Biquad lp = Biquad::LowPass(hz * 3.2, 0.7);
    double vib = rng.Uniform();
    for (std::size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / kRate;
        double droop = std::pow(2.0, droopCents * SmoothStep(t, seconds * 0.4, seconds + release) / 1200.0);
        double v = 1.0 + 0.006 * SmoothStep(t, 0.15, 0.4) * std::sin(2 * kPi * (4.8 * t + vib));
        double s = sq.Next(hz * droop * v);
        b[i] = static_cast<float>(lp.Process(static_cast<float>(s)) * Adsr(t, 0.04, 0.2, 0.8, seconds, release));
    }
    return b;
}

void WithRoom(Buffer& b, double size, double damping, double wet) {
    b.resize(b.size() + static_cast<std::size_t>(Samples(0.25)), 0.0f);
    Buffer r = Room(b, size, damping);
    AddAt(b, r, 0, wet);
}

// ---- effects ------------------------------------------------------------------

// Cursor over a game button: a light wooden tick.
Buffer Button1() {
    Rng rng(101);
    Buffer b = Strike({{1900, 1.0, 0.016}, {3150, 0.4, 0.009}, {760, 0.3, 0.022}}, 0.11, 0.001);
    AddAt(b, Burst(rng, 0.01, 4200, 0.8, 0.0004, 0.0015), 0, 0.25);
    WithRoom(b, 0.2, 0.5, 0.5);
    return b;
}

// A click on a market cell or a production icon: a fuller "tok".
Buffer Button2() {
    Rng rng(102);
    Buffer b = Strike({{1150, 1.0, 0.028}, {2480, 0.5, 0.014}, {4100, 0.18, 0.007}}, 0.16, 0.001);
    AddAt(b, Thud(240, 150, 0.01, 0.025, 0.08), 0, 0.55);
    AddAt(b, Burst(rng, 0.01, 3000, 1.0, 0.0004, 0.0015), 0, 0.2);
    WithRoom(b, 0.25, 0.5, 0.5);
    return b;
}

// Cursor over a menu button: a soft rising blip.
Buffer Button3() {
    Buffer b(Samples(0.1), 0.0f);
    double phase = 0, phase2 = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / kRate;
        double hz = 1250 + 450 * SmoothStep(t, 0, 0.035);
        double env = AttackDecay(t, 0.004, 0.022);
        b[i] = static_cast<float>(env * (std::sin(2 * kPi * phase) + 0.18 * std::sin(2 * kPi * phase2)));
        phase += hz / kRate;
        phase2 += hz * 1.5 / kRate;
    }
    WithRoom(b, 0.2, 0.6, 0.4);
    return b;
}

// A window opens or a disaster happens: a gentle bubble pop.
Buffer Popup() {
    Rng rng(116);
    Buffer b(Samples(0.2), 0.0f);
    double phase = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / kRate;
        double hz = 380 * std::pow(1150.0 / 380.0, SmoothStep(t, 0.0, 0.045));
        double env = AttackDecay(t, 0.003, 0.045);
        b[i] = static_cast<float>(env * (std::sin(2 * kPi * phase) + 0.15 * std::sin(4 * kPi * phase)));
        phase += hz / kRate;
    }
    Buffer puff = Burst(rng, 0.03, 900, 0.7, 0.001, 0.006);
    AddAt(b, puff, 0, 0.25);
    WithRoom(b, 0.3, 0.5, 0.6);
    return b;
}

// A market sale: two coins meeting.
Buffer Coin2() {
    Rng rng(106);
    Buffer b;
    AddAt(b, Coin(rng, 2760), 0.0, 1.0);
    AddAt(b, Coin(rng, 3310), 0.075, 0.7);
    WithRoom(b, 0.35, 0.4, 0.35);
    return b;
}

// A contract fulfilled: a handful of coins poured out, then a bright chime.
Buffer Coin1() {
    Rng rng(105);
    Buffer b;
    const double times[] = {0.0, 0.055, 0.10, 0.14, 0.175, 0.215, 0.26, 0.31};
    for (int k = 0; k < 8; ++k) AddAt(b, Coin(rng, rng.Range(2350, 3600), 0.45), times[k], 1.0 - 0.07 * k);
    AddAt(b, Chime(NoteHz(88), 0.8, 0.3, 0.7), 0.30, 0.35);  // E7
    AddAt(b, Chime(NoteHz(93), 0.8, 0.35, 0.7), 0.40, 0.35);  // A7
    WithRoom(b, 0.4, 0.4, 0.4);
    return b;
}

// Buying: the till's click, its bell and a coin dropped in.
Buffer Buy() {
    Rng rng(104);
    Buffer b = Knock(rng, 1650, 0.08);
    Scale(b, 0.6);
    AddAt(b, ShopBell(2093, 0.7), 0.07, 0.8);
    AddAt(b, Coin(rng, 3050, 0.4), 0.16, 0.6);
    Buffer slide = NoiseSweep(0.18, 500, 260, 1.2, [](double t) { return AttackDecay(t, 0.03, 0.06); }, rng);
    AddAt(b, slide, 0.02, 0.35);
    WithRoom(b, 0.35, 0.45, 0.35);
    return b;
}

// A building bought: three hammer blows on timber, then a cheerful two-note
// pluck: done!
Buffer Build() {
    Rng rng(100);
    Buffer b;
    const double times[] = {0.0, 0.17, 0.34};
    for (int k = 0; k < 3; ++k) {
        double hz = 470 * (1.0 + 0.04 * k);
        AddAt(b, Knock(rng, hz, 0.2), times[k], 0.8);
        AddAt(b, Thud(140, 85, 0.02, 0.05, 0.2), times[k], 0.7);
    }
    AddAt(b, Pluck(NoteHz(79), 0.7, 0.7, 0.5, rng), 0.55, 0.55);  // G5
    AddAt(b, Pluck(NoteHz(84), 0.75, 0.7, 0.55, rng), 0.67, 0.6);  // C6
    AddAt(b, Chime(NoteHz(84), 0.7, 0.25, 0.5), 0.67, 0.18);
    WithRoom(b, 0.45, 0.4, 0.45);
    return b;
}

// An upgrade: a rising sparkle of keyed notes with a lift of air.
Buffer Upgrade() {
    Rng rng(122);
    Buffer b;
    const int notes[] = {72, 76, 79, 84};  // C E G C
    for (int k = 0; k < 4; ++k) AddAt(b, Key(NoteHz(notes[k] + 12), 0.7, 0.22 + 0.06 * k), 0.065 * k, 0.8);
    const int glints[] = {96, 100, 103, 108, 100, 103};
    for (int k = 0; k < 6; ++k) AddAt(b, Chime(NoteHz(glints[k]), 0.4, 0.12, 0.6), 0.22 + 0.08 * k + rng.Range(0, 0.02), 0.12);
    Buffer lift = NoiseSweep(0.35, 900, 7000, 1.0, [](double t) { return std::sin(kPi * std::min(t / 0.35, 1.0)); }, rng);
    AddAt(b, lift, 0.0, 0.12);
    WithRoom(b, 0.5, 0.35, 0.5);
    return b;
}

// A contract offered: a sheet of paper unfolded and straightened.
Buffer Dogovor() {
    Rng rng(107);
    const double total = 0.85;
    Buffer b(Samples(total), 0.0f);
    struct Gesture {
        double from, to, strength;
    } gestures[] = {{0.0, 0.32, 1.0}, {0.38, 0.82, 0.8}};
    for (const Gesture& g : gestures) {
        auto env = [&](double t) {
            if (t < g.from || t > g.to) return 0.0;
            double x = (t - g.from) / (g.to - g.from);
            return g.strength * std::pow(std::sin(kPi * x), 1.5);
        };
        // The crisp crackle: many tiny grains of bright noise.
        int grains = static_cast<int>((g.to - g.from) * 260);
        for (int k = 0; k < grains; ++k) {
            double t = rng.Range(g.from, g.to);
            double amp = env(t) * std::pow(rng.Uniform(), 2.0);
            AddAt(b, Burst(rng, 0.006, rng.Range(1800, 7500), 1.3, 0.0002, rng.Range(0.0005, 0.002)), t, amp);
        }
        // The soft rush of the sheet moving through the air.
        Buffer rush = NoiseSweep(g.to - g.from, 1400, 2600, 0.8,
                                 [&](double t) { return env(t + g.from) * 0.3; }, rng);
        AddAt(b, rush, g.from, 1.0);
    }
    Biquad body = Biquad::Peak(3500, 0.8, 3.0);
    body.Process(b);
    WithRoom(b, 0.25, 0.5, 0.3);
    return b;
}

// A contract failed: a soft, sad falling phrase on a reed, with a plucked
// string under it.
Buffer QuestFail() {
    Rng rng(109);
    Buffer b;
    struct Note {
        int midi;
        double at, length, droop;
    } notes[] = {{67, 0.0, 0.2, 0}, {63, 0.24, 0.2, 0}, {60, 0.48, 0.5, -40}};  // G Eb C, minor
    for (const Note& n : notes) {
        AddAt(b, Reed(NoteHz(n.midi), n.length, 0.12, n.droop, rng), n.at, 0.6);
        AddAt(b, Pluck(NoteHz(n.midi - 12), n.length + 0.25, 0.35, 0.4, rng), n.at, 0.35);
    }
    WithRoom(b, 0.45, 0.5, 0.4);
    return b;
}

// A reward: a short brass fanfare over a held chord, with glints.
Buffer Reward() {
    Rng rng(117);
    Buffer b;
    const double hits[] = {0.0, 0.11, 0.22};
    for (double t : hits) AddAt(b, Brass(NoteHz(72), 0.07, 0.012, 0.05, 0.8, rng), t, 0.55);  // C5 x3
    AddAt(b, Brass(NoteHz(79), 0.62, 0.02, 0.25, 1.0, rng), 0.33, 0.6);                      // G5 held
    for (int midi : {60, 64, 67}) AddAt(b, Brass(NoteHz(midi), 0.62, 0.03, 0.25, 0.5, rng), 0.33, 0.28);
    AddAt(b, Thud(95, 65, 0.05, 0.25, 0.6), 0.33, 0.45);
    const int glints[] = {96, 100, 103, 108, 103, 108};
    for (int k = 0; k < 6; ++k) AddAt(b, Chime(NoteHz(glints[k]), 0.45, 0.13, 0.6), 0.36 + 0.08 * k, 0.1);
    WithRoom(b, 0.5, 0.35, 0.5);
    return b;
}

// Into the market: the shop door's bell rings twice.
Buffer Rinok() {
    Buffer b;
    AddAt(b, ShopBell(1850, 1.2), 0.0, 1.0);
    AddAt(b, ShopBell(1850, 1.0), 0.17, 0.7);
    Rng rng(118);
    AddAt(b, Knock(rng, 380, 0.12), 0.0, 0.2);  // the door
    WithRoom(b, 0.45, 0.4, 0.35);
    return b;
}

// ---- actions: they repeat while the player works, so they loop -------------------------

void RoomPost(Buffer& b, double size, double wet) {
    Buffer r = Room(b, size, 0.45);
    AddAt(b, r, 0, wet);
    RemoveDc(b);
}

Buffer Tilling(double period, std::initializer_list<double> times, double weight, double metal, std::uint64_t seed) {
    std::vector<double> at(times);
    return MakeLoop(
        period, seed,
        [&](Buffer& out, Rng& rng) {
            for (std::size_t k = 0; k < at.size(); ++k) AddAt(out, Chop(rng, weight, metal), at[k], k == 0 ? 1.0 : 0.9);
            // The blade pulled back through loose soil.
            Buffer scrape = NoiseSweep(0.18, 700, 380, 1.0, [](double t) { return AttackDecay(t, 0.05, 0.05); }, rng);
            AddAt(out, scrape, at.back() + 0.22, 0.12);
        },
        [](Buffer& b) { RoomPost(b, 0.25, 0.3); });
}

Buffer Obrabotka1() { return Tilling(0.95, {0.02}, 1.0, 0.0, 112); }
Buffer Obrabotka2() { return Tilling(0.90, {0.02, 0.47}, 0.8, 0.5, 113); }
Buffer Obrabotka3() { return Tilling(0.84, {0.02, 0.30, 0.58}, 0.6, 1.0, 114); }

Buffer Reaping(double period, std::initializer_list<double> times, double length, double cut, double ring,
               std::uint64_t seed) {
    std::vector<double> at(times);
    return MakeLoop(
        period, seed,
        [&](Buffer& out, Rng& rng) {
            for (std::size_t k = 0; k < at.size(); ++k) {
                bool back = k % 2 == 1;  // a return stroke is lower and softer
                AddAt(out, Swish(rng, length, back ? 2400 : 700, back ? 900 : 2700, cut, ring), at[k], back ? 0.7 : 1.0);
            }
        },
        [](Buffer& b) { RoomPost(b, 0.3, 0.3); });
}

Buffer Sborka1() { return Reaping(1.0, {0.05}, 0.36, 0.7, 0.0, 119); }
Buffer Sborka2() { return Reaping(0.9, {0.03, 0.45}, 0.3, 0.9, 0.4, 120); }
Buffer Sborka3() { return Reaping(0.8, {0.02, 0.40}, 0.26, 1.0, 1.0, 121); }

// ---- buildings: machinery that runs while a building works ----------------------------

constexpr double kMachine = 1.5;  // seconds per loop

// A periodic bed of filtered noise.
Buffer Bed(Rng& rng, const std::function<void(Buffer&)>& filter) {
    return FilterPeriodic(WhiteNoise(Samples(kMachine), rng), filter);
}

// A hum: harmonics of a whole number of cycles per loop.
Buffer Hum(double hz, std::initializer_list<double> harmonics, double wobble) {
    Buffer b(Samples(kMachine), 0.0f);
    double f = LoopHz(hz, kMachine);
    int k = 1;
    for (double gain : harmonics) {
        for (std::size_t i = 0; i < b.size(); ++i) {
            double t = double(i) / kRate;
            double am = 1.0 + wobble * std::sin(2 * kPi * t * 4.0 / kMachine + k);
            b[i] += static_cast<float>(gain * am * std::sin(2 * kPi * f * k * t));
        }
        ++k;
    }
    return b;
}

// Amplitude swing of a bed, `cycles` times per loop.
void Swing(Buffer& b, int cycles, double depth, double phase) {
    for (std::size_t i = 0; i < b.size(); ++i) {
        double x = double(i) / double(b.size());
        b[i] *= static_cast<float>(1.0 - depth * 0.5 * (1.0 + std::cos(2 * kPi * (cycles * x + phase))));
    }
}

// Grain elevator: buckets clacking round on a chain, grain pouring, a motor.
Buffer Elevator() {
    return MakeLoop(
        kMachine, 108,
        [](Buffer& out, Rng& rng) {
            AddAt(out, Hum(74, {0.3, 0.3, 0.2, 0.1}, 0.15), 0, 0.3);
            Buffer pour = Bed(rng, [](Buffer& b) {
                Biquad::BandPass(3200, 0.7).Process(b);
                Biquad::HighShelf(6000, -6).Process(b);
            });
            Swing(pour, 8, 0.5, 0.3);
            AddAt(out, pour, 0, 0.22);
            for (int k = 0; k < 8; ++k) {
                double t = k * kMachine / 8 + 0.01;
                Buffer clack = Strike({{880 * (k % 2 ? 1.06 : 1.0), 1.0, 0.02}, {2130, 0.5, 0.012}, {3420, 0.25, 0.007}}, 0.12);
                AddAt(clack, Burst(rng, 0.008, 2500, 1.0, 0.0003, 0.0015), 0, 0.3);
                AddAt(out, clack, t, k % 4 == 0 ? 0.5 : 0.32);
            }
        },
        [](Buffer& b) { RoomPost(b, 0.4, 0.35); });
}

// Mill: the millstone's grinding rumble turning round, wooden gears
// clunking, a creak of timber.
Buffer Melnica() {
    return MakeLoop(
        kMachine, 111,
        [](Buffer& out, Rng& rng) {
            Buffer rumble = Bed(rng, [](Buffer& b) {
                Biquad::LowPass(220, 0.8).Process(b);
                Biquad::Peak(420, 1.2, 6).Process(b);
            });
            Swing(rumble, 1, 0.35, 0.0);
            AddAt(out, rumble, 0, 1.2);
            // Stone on stone: a gritty scrape that swells as the runner stone turns.
            Buffer grit = Bed(rng, [](Buffer& b) {
                Biquad::BandPass(900, 1.2).Process(b);
                Biquad::Peak(1800, 2.0, 4).Process(b);
            });
            Swing(grit, 2, 0.6, 0.25);
            AddAt(out, grit, 0, 0.3);
            for (double t : {0.02, 0.77}) {
                AddAt(out, Knock(rng, 235, 0.25), t, 0.55);
                AddAt(out, Thud(120, 80, 0.03, 0.06, 0.25), t, 0.4);
            }
            // Creak: a slow, uneven train of pulses ringing in the wood.
            Buffer creak(Samples(0.4), 0.0f);
            double next = 0;
            while (next < 0.4) {
                std::size_t i = static_cast<std::size_t>(Samples(next));
                if (i < creak.size()) creak[i] = static_cast<float>(std::sin(kPi * next / 0.4));
                next += 1.0 / (38 + 14 * std::sin(kPi * next / 0.4)) * rng.Range(0.9, 1.1);
            }
            Buffer ring = creak;
            Biquad::BandPass(640, 6).Process(creak);
            Biquad::BandPass(1450, 8).Process(ring);
            AddAt(creak, ring, 0, 0.6);
            AddAt(out, creak, 1.02, 2.0);
        },
        [](Buffer& b) { RoomPost(b, 0.45, 0.35); });
}

// Bakery: the oven's fire roaring and crackling, the dough mixer's paddle
// thumping round, a tray set down.
Buffer Pekarnya() {
    return MakeLoop(
        kMachine, 115,
        [](Buffer& out, Rng& rng) {
            Buffer fire = Bed(rng, [](Buffer& b) {
                Biquad::LowPass(380, 0.7).Process(b);
                Biquad::HighPass(60, 0.7).Process(b);
            });
            Swing(fire, 3, 0.3, 0.1);
            AddAt(out, fire, 0, 1.0);
            // The breath of the flames.
            Buffer flames = Bed(rng, [](Buffer& b) { Biquad::BandPass(700, 0.9).Process(b); });
            Swing(flames, 2, 0.5, 0.6);
            AddAt(out, flames, 0, 0.25);
            // Wood crackling in the fire, in little clusters.
            for (int k = 0; k < 9; ++k) {
                double t = rng.Range(0, kMachine - 0.1);
                int pops = 1 + static_cast<int>(rng.Uniform() * 3);
                for (int p = 0; p < pops; ++p)
                    AddAt(out, Burst(rng, 0.01, rng.Range(1800, 5000), 1.0, 0.0002, rng.Range(0.0006, 0.002)),
                          t + p * rng.Range(0.008, 0.03), rng.Range(0.25, 0.7));
            }
            AddAt(out, Hum(88, {0.4, 0.25, 0.1}, 0.3), 0, 0.25);
            for (double t : {0.05, 0.80}) {
                // The paddle folding dough: a soft, low, squashy thump.
                Buffer squash = NoiseSweep(0.2, 420, 160, 1.0, [](double u) { return AttackDecay(u, 0.02, 0.05); }, rng);
                AddAt(out, squash, t, 0.9);
                AddAt(out, Thud(110, 70, 0.03, 0.07, 0.25), t, 0.45);
            }
            AddAt(out, Strike({{2630, 1.0, 0.09}, {4190, 0.5, 0.06}, {6100, 0.2, 0.04}}, 0.4), 1.12, 0.12);
        },
        [](Buffer& b) { RoomPost(b, 0.4, 0.3); });
}

// Pasta factory: the extruder's press stamping, a pneumatic hiss, the whine
// of its motor.
Buffer Makaron() {
    return MakeLoop(
        kMachine, 110,
        [](Buffer& out, Rng& rng) {
            AddAt(out, Hum(110, {0.3, 0.22, 0.16, 0.1, 0.06}, 0.1), 0, 0.3);
            AddAt(out, Hum(880, {0.05}, 0.4), 0, 0.25);
            for (int k = 0; k < 4; ++k) {
                double t = k * kMachine / 4 + 0.01;
                Buffer press = Strike({{1480, 1.0, 0.03}, {3120, 0.6, 0.018}, {4710, 0.3, 0.01}}, 0.15, 0.0008);
                AddAt(press, Thud(190, 100, 0.015, 0.035, 0.12), 0, 0.9);
                AddAt(press, Burst(rng, 0.01, 3500, 1.0, 0.0003, 0.002), 0, 0.3);
                AddAt(out, press, t, k % 2 ? 0.35 : 0.5);
            }
            Buffer hiss = NoiseSweep(0.3, 5200, 3800, 0.9, [](double t) { return AttackDecay(t, 0.02, 0.09); }, rng);
            AddAt(out, hiss, 0.56, 0.25);
        },
        [](Buffer& b) { RoomPost(b, 0.35, 0.3); });
}

// Limits peaks to `ceiling` with a gain that bends down shortly before a
// peak and recovers smoothly after it.
void Limit(Buffer& b, double ceiling) {
    const std::size_t n = b.size();
    std::vector<double> gain(n, 1.0);
    for (std::size_t i = 0; i < n; ++i) {
        double a = std::fabs(b[i]);
        if (a > ceiling) gain[i] = ceiling / a;
    }
    const double attack = 1.0 - std::exp(-1.0 / (0.0015 * kRate));
    const double release = 1.0 - std::exp(-1.0 / (0.06 * kRate));
    for (std::size_t i = n - 1; i-- > 0;) gain[i] = std::min(gain[i], gain[i + 1] + (1.0 - gain[i + 1]) * attack);
    for (std::size_t i = 1; i < n; ++i) gain[i] = std::min(gain[i], gain[i - 1] + (1.0 - gain[i - 1]) * release);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<float>(b[i] * gain[i]);
}

// Loudness as heard: the mono effect comes out of both speakers (+3 dB
// against one channel), and a loop is measured over repeats.
double Loudness(const EffectRecipe& recipe, const Buffer& b) {
    const double bothSpeakers = 10.0 * std::log10(2.0);
    Pcm pcm;
    if (recipe.loop) {
        for (int k = 0; k < 3; ++k) pcm.samples.insert(pcm.samples.end(), b.begin(), b.end());
        return IntegratedLufs(pcm) + bothSpeakers;
    }
    pcm.samples = b;
    return MaxMomentaryLufs(pcm) + bothSpeakers;
}

}  // namespace

const std::vector<EffectRecipe>& Effects() {
    static const std::vector<EffectRecipe> effects = {
        {"build.mp3", false, -13, Build},
        {"button_1.mp3", false, -20, Button1},
        {"button_2.mp3", false, -18, Button2},
        {"button_3.mp3", false, -20, Button3},
        {"buy.mp3", false, -14, Buy},
        {"coin_1.mp3", false, -13, Coin1},
        {"coin_2.mp3", false, -14, Coin2},
        {"dogovor.mp3", false, -15, Dogovor},
        {"elevator.mp3", true, -22, Elevator},
        {"quest_fail.mp3", false, -15, QuestFail},
        {"makaron.mp3", true, -22, Makaron},
        {"melnica.mp3", true, -22, Melnica},
        {"obrabotka_1.mp3", true, -18, Obrabotka1},
        {"obrabotka_2.mp3", true, -18, Obrabotka2},
        {"obrabotka_3.mp3", true, -18, Obrabotka3},
        {"pekarnya.mp3", true, -22, Pekarnya},
        {"popup.mp3", false, -15, Popup},
        {"reward.mp3", false, -12, Reward},
        {"rinok.mp3", false, -14, Rinok},
        {"sborka_1.mp3", true, -18, Sborka1},
        {"sborka_2.mp3", true, -18, Sborka2},
        {"sborka_3.mp3", true, -18, Sborka3},
        {"upgrade.mp3", false, -14, Upgrade},
    };
    return effects;
}

Buffer Finish(const EffectRecipe& recipe, Buffer b) {
    const double ceiling = DbToGain(kCeilingDb);
    if (recipe.loop) {
        // Already seamless; every step below treats it as endless.
        auto limitPeriodic = [&](Buffer& loop) {
            // Limit three copies and keep the middle one: the limiter looks
            // both ways, so the middle copy sees endless neighbours.
            Buffer three;
            for (int k = 0; k < 3; ++k) three.insert(three.end(), loop.begin(), loop.end());
            Limit(three, ceiling);
            loop.assign(three.begin() + static_cast<std::ptrdiff_t>(loop.size()),
                        three.begin() + static_cast<std::ptrdiff_t>(2 * loop.size()));
        };
        b = FilterPeriodic(b, [](Buffer& x) { RemoveDc(x); });
        for (int pass = 0; pass < 3; ++pass) {
            Scale(b, DbToGain(recipe.targetLufs - Loudness(recipe, b)));
            limitPeriodic(b);
        }
        Scale(b, std::min(1.0, ceiling / std::max(Peak(b), 1e-9)));
        return b;
    }
    RemoveDc(b);
    TrimTail(b, -50.0, 0.04);
    FadeIn(b, 0.002);
    for (int pass = 0; pass < 3; ++pass) {
        Scale(b, DbToGain(recipe.targetLufs - Loudness(recipe, b)));
        Limit(b, ceiling);
    }
    Scale(b, std::min(1.0, ceiling / std::max(Peak(b), 1e-9)));
    return b;
}

}  // namespace zelgara::sound
