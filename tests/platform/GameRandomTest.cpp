/*
 * Tests GameRandom: RandomRange returns values in [a, b) and reaches each one, bounds given in
 * reverse order are still honoured, equal bounds return that value, Random of zero or a negative
 * number returns 0, and the same seed replays the same sequence while another seed changes it.
 */
#include "platform/GameRandom.h"

#include <gtest/gtest.h>

#include <set>

using namespace zelgara;

namespace {

TEST(GameRandom, RandomRangeStaysInsideItsBoundsAndReachesThem) {
    GameRandom rng(42);
    struct Case { int a, b; };
    const Case cases[] = {{60, 130}, {600, 1200}, {0, 1}, {-5, 5}, {85, 120}};
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 20000; ++i) {
            int r = rng.RandomRange(c.a, c.b);
            ASSERT_GE(r, c.a);
            ASSERT_LT(r, c.b);
            seen.insert(r);
        }
        // 20000 draws cover every value in these ranges, the widest being 600 values (600 to
        // 1200).
        EXPECT_EQ(int(seen.size()), c.b - c.a) << c.a << ".." << c.b;  // every value occurs
    }
}

TEST(GameRandom, DegenerateAndSwappedRanges) {
    GameRandom rng(7);
    EXPECT_EQ(rng.RandomRange(5, 5), 5);
    EXPECT_EQ(rng.Random(0), 0);
    EXPECT_EQ(rng.Random(-3), 0);
    for (int i = 0; i < 1000; ++i) {
        int r = rng.RandomRange(10, 3);
        ASSERT_GE(r, 3);
        ASSERT_LT(r, 10);
    }
}

TEST(GameRandom, SameSeedSameSequence) {
    GameRandom a(123), b(123), c(124);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        int x = a.Random(1000);
        EXPECT_EQ(x, b.Random(1000));
        differs |= x != c.Random(1000);
    }
    EXPECT_TRUE(differs);
}

}  // namespace
