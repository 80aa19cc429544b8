/*
 * Draws an RGBA picture of a sound and hands it to WritePng. The top 120 rows show, for each
 * column, the lowest and highest value of the channel-averaged signal over that column's slice,
 * plus two grey guide rows. The bottom 256 rows show a spectrogram: a 2048-point Hann-windowed FFT
 * centred on each column's first frame. Its bins are sampled at log-spaced frequencies from 40 Hz
 * to 20 kHz and coloured by Heat over an 80 dB range.
 */
#include "Picture.h"

#include "platform/PngFile.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace zelgara::sound {

namespace {

// In-place iterative radix-2 FFT: a bit-reversal reorder, then butterfly passes of doubling
// length; the size must be a power of two (2048 here).
void Fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    // j tracks i with its bits reversed; each pair is swapped once, when i < j.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        double ang = -2 * 3.14159265358979323846 / double(len);
        std::complex<double> wl(std::cos(ang), std::sin(ang));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w(1);
            for (std::size_t j = 0; j < len / 2; ++j) {
                auto u = a[i + j], v = a[i + j + len / 2] * w;
                a[i + j] = u + v;
                a[i + j + len / 2] = u - v;
                w *= wl;
            }
        }
    }
}

// Dark blue -> purple -> orange -> pale yellow.
void Heat(double x, std::uint8_t* px) {
    x = std::clamp(x, 0.0, 1.0);
    const double stops[][3] = {{10, 10, 30}, {80, 20, 120}, {200, 60, 60}, {250, 160, 40}, {255, 250, 200}};
    // Splits [0, 1] into four colour segments; k is capped at 3 so that x = 1 lands at the end of
    // the last one. Example: x = 0.6 gives p = 2.4, k = 2, f = 0.4, so red = 200 + 50 × 0.4 = 220,
    // green = 100, blue = 52.
    double p = x * 4;
    int k = std::min(3, static_cast<int>(p));
    double f = p - k;
    for (int c = 0; c < 3; ++c) px[c] = static_cast<std::uint8_t>(stops[k][c] + (stops[k + 1][c] - stops[k][c]) * f);
    px[3] = 255;
}

}  // namespace

bool WriteSoundPicture(const Pcm& pcm, const std::string& path) {
    const int waveH = 120, specH = 256;
    const std::size_t frames = pcm.Frames();
    // About one column per 256 frames, held between 200 and 2400 columns.
    const int width = static_cast<int>(std::clamp<std::size_t>(frames / 256, 200, 2400));
    const int height = waveH + specH;
    std::vector<std::uint8_t> img(std::size_t(width) * height * 4, 0);
    auto mono = [&](std::size_t f) {
        double s = 0;
        for (int c = 0; c < pcm.channels; ++c) s += pcm.At(f, c);
        return s / pcm.channels;
    };
    // Waveform: min/max per column, with the -1 dBFS lines.
    for (int x = 0; x < width; ++x) {
        std::size_t a = frames * std::size_t(x) / std::size_t(width), b = frames * std::size_t(x + 1) / std::size_t(width);
        double lo = 0, hi = 0;
        // Each column reads at least one frame even when there are fewer frames than columns; lo
        // and hi start at 0, so the centre line is always inside the drawn bar.
        for (std::size_t f = a; f < std::max(b, a + 1) && f < frames; ++f) {
            lo = std::min(lo, mono(f));
            hi = std::max(hi, mono(f));
        }
        // +1 maps to row 0 and -1 to row waveH-1.
        int y0 = static_cast<int>((1 - hi) * 0.5 * (waveH - 1)), y1 = static_cast<int>((1 - lo) * 0.5 * (waveH - 1));
        for (int y = 0; y < waveH; ++y) {
            std::uint8_t* px = &img[(std::size_t(y) * width + x) * 4];
            bool on = y >= y0 && y <= y1;
            // 0.891 is the linear value of -1 dBFS; guide rows are drawn at that positive level
            // and at the centre.
            bool guide = y == static_cast<int>((1 - 0.891) * 0.5 * (waveH - 1)) || y == waveH / 2;
            px[0] = on ? 120 : guide ? 70 : 20;
            px[1] = on ? 220 : guide ? 70 : 25;
            px[2] = on ? 140 : guide ? 70 : 20;
            px[3] = 255;
        }
    }
    // Spectrogram.
    const std::size_t n = 2048;
    std::vector<double> window(n);
    for (std::size_t i = 0; i < n; ++i) window[i] = 0.5 - 0.5 * std::cos(2 * 3.14159265358979323846 * double(i) / double(n));
    for (int x = 0; x < width; ++x) {
        std::size_t centre = frames * std::size_t(x) / std::size_t(width);
        std::vector<std::complex<double>> a(n);
        for (std::size_t i = 0; i < n; ++i) {
            // Frames before the start or past the end count as silence.
            std::ptrdiff_t f = std::ptrdiff_t(centre) + std::ptrdiff_t(i) - std::ptrdiff_t(n / 2);
            a[i] = (f >= 0 && std::size_t(f) < frames) ? mono(std::size_t(f)) * window[i] : 0.0;
        }
        Fft(a);
        for (int y = 0; y < specH; ++y) {
            // Row specH-1 is 40 Hz and row 0 is 20 kHz, on a log scale; row 128 comes to about 40
            // × 500^0.498 ≈ 885 Hz.
            double hz = 40.0 * std::pow(20000.0 / 40.0, double(specH - 1 - y) / (specH - 1));
            // Nearest lower FFT bin, kept below Nyquist.
            std::size_t bin = std::min(n / 2 - 1, static_cast<std::size_t>(hz * n / pcm.rate));
            // Dividing by n/4 makes a full-scale sine read about 0 dB, because the Hann window
            // sums to n/2 and a real sine splits its energy between two bins.
            double mag = std::abs(a[bin]) / (n / 4);
            double db = 20 * std::log10(std::max(mag, 1e-9));
            // -80 dB maps to 0 (darkest) and 0 dB to 1 (brightest).
            Heat((db + 80) / 80, &img[(std::size_t(waveH + y) * width + x) * 4]);
        }
    }
    return WritePng(path, width, height, img);
}

}  // namespace zelgara::sound
