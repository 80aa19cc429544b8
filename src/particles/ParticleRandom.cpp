#include "particles/ParticleRandom.h"

#include <algorithm>

namespace zelgara {

float ParticleRandom::Between(float a, float b) {
    seed_ = seed_ * 214013u + 2531011u;
    const float lo = std::min(a, b), hi = std::max(a, b);
    // The top 16 bits over 65535 reach 1 exactly, so both bounds occur.
    return lo + float(seed_ >> 16) / 65535.0f * (hi - lo);
}

}  // namespace zelgara
