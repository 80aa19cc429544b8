#pragma once

#include <cstdint>

namespace zelgara {

// The particles' own random generator: a 32-bit linear congruential
// generator starting from 0. Effects are cosmetic, so they draw from this
// cheap generator and leave the game's generator to the game rules (which
// still choose emitter points and threads).
class ParticleRandom {
public:
    // A value between a and b; either bound may be returned, and the bounds
    // may come in either order.
    float Between(float a, float b);

    std::uint32_t Seed() const { return seed_; }
    void SetSeed(std::uint32_t seed) { seed_ = seed; }

private:
    std::uint32_t seed_ = 0;
};

}  // namespace zelgara
