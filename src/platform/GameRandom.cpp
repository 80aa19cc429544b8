/*
 * Seeds a four-word xoshiro256** state and turns its 64-bit outputs into integers in a range and
 * doubles in [0, 1). Every public draw goes through Next.
 */
#include "platform/GameRandom.h"

namespace zelgara {

namespace {
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void GameRandom::Seed(std::uint64_t seed) {
    // splitmix64 spreads any seed, 0 included, over the whole state.
    for (auto& word : s_) {
        seed += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = seed;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        word = z ^ (z >> 31);
    }
}

std::uint64_t GameRandom::Next() {
    // The output comes from s_[1] before the state is changed, and t is taken before s_[1] is
    // rewritten.
    std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

int GameRandom::Random(int n) {
    if (n <= 0) return 0;
    // Lemire's multiply-shift with rejection: exactly uniform.
    const std::uint32_t range = std::uint32_t(n);
    // threshold is 2^32 mod range; for n = 6 it is 4. Low words below it are rejected so that each
    // of the 6 results has equal weight.
    const std::uint32_t threshold = (0u - range) % range;
    while (true) {
        std::uint64_t m = (Next() >> 32) * range;
        if (std::uint32_t(m) >= threshold) return int(m >> 32);
    }
}

int GameRandom::RandomRange(int a, int b) {
    // With a > b the result runs from b up to a - 1; with a = b, Random(0) gives 0.
    if (a > b) return b + Random(a - b);
    return a + Random(b - a);
}

// The top 53 bits scaled by 2^-53 give every multiple of 2^-53 below 1 with equal chance.
double GameRandom::RandomDouble() { return double(Next() >> 11) * 0x1.0p-53; }

}  // namespace zelgara
