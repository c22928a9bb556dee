// Division rounded towards minus and plus infinity, on both sides of zero.
#include <cstdint>

#include <gtest/gtest.h>

#include "common/integer_division.h"

namespace win16 {
namespace {

// Checks FloorDiv and CeilDiv against one table of signed quotients, each row once in 64 bits and
// once as int.
struct DivisionCase {
    std::int64_t a, n, floor, ceil;
};

TEST(IntegerDivisionTest, RoundsTowardsEachInfinity) {
    // -7 / 2 is -3.5, so floor -4 and ceil -3, where plain C++ division truncates to -3; exact
    // quotients expect both equal.
    const DivisionCase cases[] = {
        {7, 2, 3, 4},    {6, 2, 3, 3},   {0, 3, 0, 0},      {-1, 3, -1, 0}, {-3, 3, -1, -1},
        {-7, 2, -4, -3}, {7, -2, -4, -3}, {-7, -2, 3, 4},    {-1000, 60, -17, -16},
    };
    for (const DivisionCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " / " << c.n);
        EXPECT_EQ(FloorDiv(c.a, c.n), c.floor);
        EXPECT_EQ(CeilDiv(c.a, c.n), c.ceil);
        // Every table value fits an int, so these casts lose nothing.
        EXPECT_EQ(FloorDiv(static_cast<int>(c.a), static_cast<int>(c.n)), static_cast<int>(c.floor));
        EXPECT_EQ(CeilDiv(static_cast<int>(c.a), static_cast<int>(c.n)), static_cast<int>(c.ceil));
    }
}

}  // namespace
}  // namespace win16
