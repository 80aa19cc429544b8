#pragma once

// Measurements of a finished sound, as a player would notice them: level
// (peak, RMS, loudness after ITU-R BS.1770), offset, how it starts and
// ends, and whether a loop's wrap-around stands out from its inside.
// Header-only so that the sound tool and the tests of the built media
// measure with the same ruler.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace zelgara::sound {

// Interleaved float samples in [-1, 1].
struct Pcm {
    int rate = 44100;
    int channels = 1;
    std::vector<float> samples;

    std::size_t Frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    double Seconds() const { return double(Frames()) / rate; }
    float At(std::size_t frame, int channel) const { return samples[frame * static_cast<std::size_t>(channels) + channel]; }
};

inline double ToDb(double gain) { return gain > 1e-10 ? 20.0 * std::log10(gain) : -200.0; }

inline double PeakDb(const Pcm& pcm) {
    double p = 0;
    for (float s : pcm.samples) p = std::max(p, double(std::fabs(s)));
    return ToDb(p);
}

inline double RmsDb(const Pcm& pcm) {
    if (pcm.samples.empty()) return -200.0;
    double sum = 0;
    for (float s : pcm.samples) sum += double(s) * s;
    return 10.0 * std::log10(std::max(sum / double(pcm.samples.size()), 1e-20));
}

// Mean of each channel, the largest in magnitude.
inline double DcOffset(const Pcm& pcm) {
    double worst = 0;
    for (int c = 0; c < pcm.channels; ++c) {
        double sum = 0;
        for (std::size_t f = 0; f < pcm.Frames(); ++f) sum += pcm.At(f, c);
        double mean = pcm.Frames() ? sum / double(pcm.Frames()) : 0;
        if (std::fabs(mean) > std::fabs(worst)) worst = mean;
    }
    return worst;
}

// Peak (dBFS) over the first or last `seconds`: a sound that starts or ends
// loud clicks when it starts or stops.
inline double EdgePeakDb(const Pcm& pcm, double seconds, bool atEnd) {
    std::size_t n = std::min(pcm.Frames(), static_cast<std::size_t>(seconds * pcm.rate));
    double p = 0;
    for (std::size_t k = 0; k < n; ++k) {
        std::size_t f = atEnd ? pcm.Frames() - 1 - k : k;
        for (int c = 0; c < pcm.channels; ++c) p = std::max(p, double(std::fabs(pcm.At(f, c))));
    }
    return ToDb(p);
}

// The first sample's level (dBFS): the step from silence when it starts.
inline double FirstSampleDb(const Pcm& pcm) {
    double p = 0;
    for (int c = 0; c < pcm.channels && pcm.Frames(); ++c) p = std::max(p, double(std::fabs(pcm.At(0, c))));
    return ToDb(p);
}

// K-weighting of BS.1770 (a high shelf, then a high pass), for any rate.
class KWeighting {
public:
    explicit KWeighting(int rate) {
        double f0 = 1681.974450955533, g = 3.999843853973347, q = 0.7071752369554196;
        double k = std::tan(3.14159265358979323846 * f0 / rate);
        double vh = std::pow(10.0, g / 20.0), vb = std::pow(vh, 0.4996667741545416);
        double a0 = 1.0 + k / q + k * k;
        s1_[0] = (vh + vb * k / q + k * k) / a0;
        s1_[1] = 2.0 * (k * k - vh) / a0;
        s1_[2] = (vh - vb * k / q + k * k) / a0;
        s1_[3] = 2.0 * (k * k - 1.0) / a0;
        s1_[4] = (1.0 - k / q + k * k) / a0;
        f0 = 38.13547087602444;
        q = 0.5003270373238773;
        k = std::tan(3.14159265358979323846 * f0 / rate);
        double d = 1.0 + k / q + k * k;
        s2_[0] = 1.0;
        s2_[1] = -2.0;
        s2_[2] = 1.0;
        s2_[3] = 2.0 * (k * k - 1.0) / d;
        s2_[4] = (1.0 - k / q + k * k) / d;
    }
    double Process(double x) {
        double y = Stage(s1_, z1_, x);
        return Stage(s2_, z2_, y);
    }

private:
    static double Stage(const double* c, double* z, double x) {
        double y = c[0] * x + z[0];
        z[0] = c[1] * x - c[3] * y + z[1];
        z[1] = c[2] * x - c[4] * y;
        return y;
    }
    double s1_[5] = {}, s2_[5] = {};
    double z1_[2] = {}, z2_[2] = {};
};

// Mean square of the K-weighted signal summed over channels, per block of
// 400 ms stepped by 100 ms (the "momentary" blocks). A sound shorter than
// one block counts as one block padded with silence.
inline std::vector<double> LoudnessBlocks(const Pcm& pcm) {
    std::vector<std::vector<double>> weighted(static_cast<std::size_t>(pcm.channels));
    for (int c = 0; c < pcm.channels; ++c) {
        KWeighting k(pcm.rate);
        weighted[c].resize(pcm.Frames());
        for (std::size_t f = 0; f < pcm.Frames(); ++f) weighted[c][f] = k.Process(pcm.At(f, c));
    }
    const std::size_t block = static_cast<std::size_t>(0.4 * pcm.rate), step = block / 4;
    std::vector<double> out;
    for (std::size_t start = 0; start == 0 || start + block <= pcm.Frames(); start += step) {
        double sum = 0;
        for (int c = 0; c < pcm.channels; ++c)
            for (std::size_t f = start; f < std::min(start + block, pcm.Frames()); ++f)
                sum += weighted[c][f] * weighted[c][f];
        out.push_back(sum / double(block));
        if (start + block >= pcm.Frames()) break;
    }
    return out;
}

inline double BlockLufs(double meanSquare) { return -0.691 + 10.0 * std::log10(std::max(meanSquare, 1e-20)); }

// The loudest momentary (400 ms) loudness, in LUFS: how loud a short effect
// is at its loudest.
inline double MaxMomentaryLufs(const Pcm& pcm) {
    double most = 0;
    for (double ms : LoudnessBlocks(pcm)) most = std::max(most, ms);
    return BlockLufs(most);
}

// Integrated loudness with the absolute (-70 LUFS) and relative (-10 LU)
// gates, in LUFS: how loud a longer sound is overall.
inline double IntegratedLufs(const Pcm& pcm) {
    std::vector<double> blocks = LoudnessBlocks(pcm);
    auto meanAbove = [&](double gate) {
        double sum = 0;
        int n = 0;
        for (double ms : blocks)
            if (BlockLufs(ms) > gate) {
                sum += ms;
                ++n;
            }
        return n ? sum / n : 0.0;
    };
    double ungated = meanAbove(-70.0);
    if (ungated <= 0) return -200.0;
    double gated = meanAbove(BlockLufs(ungated) - 10.0);
    return BlockLufs(gated);
}

// How much the wrap from the last frame to the first stands out: the
// second difference across the seam against the 99.9th percentile of second
// differences inside the sound. Near or below 1 the seam is as smooth as the
// sound itself; a click gives a large ratio.
inline double SeamRatio(const Pcm& pcm) {
    const std::size_t n = pcm.Frames();
    if (n < 8) return 0;
    double worstSeam = 0;
    std::vector<double> inside;
    inside.reserve(n * static_cast<std::size_t>(pcm.channels));
    for (int c = 0; c < pcm.channels; ++c) {
        auto x = [&](std::size_t i) { return double(pcm.At(i % n, c)); };
        for (std::size_t i = 1; i + 1 < n; ++i) inside.push_back(std::fabs(x(i + 1) - 2 * x(i) + x(i - 1)));
        // The three second differences that straddle the wrap.
        for (std::size_t i : {n - 2, n - 1, n})
            worstSeam = std::max(worstSeam, std::fabs(x(i + 1) - 2 * x(i) + x(i - 1)));
    }
    std::size_t at = static_cast<std::size_t>(double(inside.size()) * 0.999);
    std::nth_element(inside.begin(), inside.begin() + static_cast<std::ptrdiff_t>(at), inside.end());
    double typical = std::max(inside[at], 1e-9);
    return worstSeam / typical;
}

}  // namespace zelgara::sound
