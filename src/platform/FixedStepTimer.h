#pragma once

#include <cstdint>

namespace zelgara {

// Turns elapsed wall time into whole game ticks: 60 per second, the fraction
// carried to the next pass, and at most 32 ticks' worth of time credited per
// pass, so that a long stall (a dragged window, a debugger) does not make the
// game race to catch up.
class FixedStepTimer {
public:
    static constexpr int kTicksPerSecond = 60;
    static constexpr int kMaxTicksPerPass = 32;

    // Credits `elapsedNanoseconds` and returns how many ticks to run now.
    int Advance(std::int64_t elapsedNanoseconds);
    // Time already credited towards the next tick, in nanoseconds.
    std::int64_t CarriedNanoseconds() const { return carried_ / kTicksPerSecond; }
    void Reset() { carried_ = 0; }

private:
    // Kept in units of 1/60 ns (nanoseconds x 60) so that the carry is exact.
    std::int64_t carried_ = 0;
};

}  // namespace zelgara
