// The platform's run-time generator: its sequences are known answers, since the formation's
// heights and the cost of the height loop depend on them.
#include <gtest/gtest.h>

#include <vector>

#include "support/layer_fixture.h"
#include "win16/kernel.h"

namespace {

using namespace win16;

std::vector<SHORT> FirstValues(int count) {
    std::vector<SHORT> values;
    for (int i = 0; i < count; ++i) values.push_back(win16::rand());
    return values;
}

TEST(PlatformRand, SeededSequencesAreTheRunTimesOwn) {
    const struct {
        UINT seed;
        std::vector<SHORT> values;
    } cases[] = {
        {1, {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358}},
        {0xFFFF, {17440, 23604, 14611, 31702, 3417, 22935, 2042, 17198}},
        {0, {38, 7719, 21238, 2437, 8855, 11797, 8365, 32285}},
    };
    for (const auto& c : cases) {
        win16::srand(c.seed);
        EXPECT_EQ(FirstValues(8), c.values) << "srand(" << c.seed << ")";
    }
}

// The next session starts as if srand(1) had been called, whatever this one drew.
class PlatformRandSession : public zanto::test::LayerTest {};

TEST_F(PlatformRandSession, EndingASessionPutsTheGeneratorBack) {
    win16::srand(0xFFFF);
    (void)win16::rand();
    win16::host::EndSession();
    EXPECT_EQ(FirstValues(3), (std::vector<SHORT>{41, 18467, 6334}));
}

}  // namespace
