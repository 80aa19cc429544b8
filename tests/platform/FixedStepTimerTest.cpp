#include "platform/FixedStepTimer.h"

#include <gtest/gtest.h>

using namespace zelgara;

namespace {

constexpr std::int64_t kMs = 1'000'000;

TEST(FixedStepTimer, FractionCarriesSoOneSecondIsSixtyTicks) {
    FixedStepTimer t;
    int ticks = 0;
    for (int i = 0; i < 100; ++i) ticks += t.Advance(10 * kMs);  // 100 frames of 10 ms
    EXPECT_EQ(ticks, 60);
    // 7 ms frames: no tick is lost or doubled over 3 s.
    FixedStepTimer u;
    ticks = 0;
    for (int i = 0; i < 428; ++i) ticks += u.Advance(7 * kMs);  // 2996 ms
    EXPECT_EQ(ticks, 179);
    ticks += u.Advance(4 * kMs);  // 3000 ms
    EXPECT_EQ(ticks, 180);
}

TEST(FixedStepTimer, ShortFramesAccumulate) {
    FixedStepTimer t;
    EXPECT_EQ(t.Advance(16 * kMs), 0);  // 16 ms < 1/60 s
    EXPECT_EQ(t.Advance(1 * kMs), 1);   // 17 ms in all
    EXPECT_NEAR(double(t.CarriedNanoseconds()), 17 * kMs - 1e9 / 60, 1.0);
}

TEST(FixedStepTimer, AtMostThirtyTwoTicksPerPass) {
    FixedStepTimer t;
    EXPECT_EQ(t.Advance(5000 * kMs), 32);  // a five-second stall
    EXPECT_LT(t.CarriedNanoseconds(), 1'000'000'000 / 60);
    EXPECT_EQ(t.Advance(-5), 0);  // a clock that goes back credits nothing
    FixedStepTimer u;
    EXPECT_EQ(u.Advance(std::int64_t{1'000'000'000} * 32 / 60 + 1), 32);
}

}  // namespace
