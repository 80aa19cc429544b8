/*
 * Checks that RoundToInt and RoundEven send exact halves of either sign to the even neighbour,
 * while values just off a half go to the nearer integer.
 */
#include "platform/Rounding.h"

#include <gtest/gtest.h>

using namespace zelgara;

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
    struct Case {
        double in;
        int out;
    };
    const Case cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
                          {2.4999, 2}, {2.5001, 3}, {-2.5001, -3}, {1e6 + 0.5, 1000000}};
    for (const Case& c : cases) {
        EXPECT_EQ(RoundToInt(c.in), c.out) << c.in;
        EXPECT_EQ(RoundEven(c.in), double(c.out)) << c.in;
    }
}
