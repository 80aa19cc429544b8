#include "platform/FixedStepTimer.h"

namespace zelgara {

namespace {
constexpr std::int64_t kSecond = 1'000'000'000;
}

int FixedStepTimer::Advance(std::int64_t elapsedNanoseconds) {
    if (elapsedNanoseconds < 0) elapsedNanoseconds = 0;
    // At most 32 ticks' worth of time is credited per pass.
    const std::int64_t cap = kSecond * kMaxTicksPerPass / kTicksPerSecond + 1;
    if (elapsedNanoseconds > cap) elapsedNanoseconds = cap;
    carried_ += elapsedNanoseconds * kTicksPerSecond;
    std::int64_t ticks = carried_ / kSecond;
    carried_ -= ticks * kSecond;
    if (ticks > kMaxTicksPerPass) {
        // Only reachable through the carry; the credited time is then spent.
        ticks = kMaxTicksPerPass;
        carried_ = 0;
    }
    return static_cast<int>(ticks);
}

}  // namespace zelgara
