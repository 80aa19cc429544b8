#pragma once

#include <cstdint>

namespace zelgara {

// The game's one random generator (xoshiro256**), seedable for tests and the
// scenario tool.
class GameRandom {
public:
    explicit GameRandom(std::uint64_t seed = 0x5A454C47415241ull) { Seed(seed); }
    void Seed(std::uint64_t seed);

    // 0 <= r < n; 0 when n <= 0.
    int Random(int n);
    // a <= r < b, and a when a = b. With the bounds swapped the range is
    // b <= r < a, as the game's toolkit did.
    int RandomRange(int a, int b);
    // Uniform in [0, 1).
    double RandomDouble();

private:
    std::uint64_t Next();
    std::uint64_t s_[4];
};

}  // namespace zelgara
