// The handle tables of the layer: the values they issue, lookups of values they did not issue,
// and stale handles after a free.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/handle_table.h"

namespace {

using win16::HandleTable;
using win16::WORD;

struct Tag {};
using H = win16::Handle<Tag>;

TEST(HandleTable, IssuesValuesByTheStepAndFindsOnlyThose) {
    HandleTable<H, int, 0x0200, 4> table;
    const H a = table.add(std::make_unique<int>(1));
    const H b = table.add(std::make_unique<int>(2));
    EXPECT_EQ(a.value(), 0x0200);
    EXPECT_EQ(b.value(), 0x0204);
    ASSERT_NE(table.get(b), nullptr);
    EXPECT_EQ(*table.get(b), 2);
    EXPECT_EQ(table.size(), 2u);
    // Values the table never issues: off the step, below the first, past the last issued, none.
    for (WORD value : {WORD{0x0201}, WORD{0x0206}, WORD{0x01FC}, WORD{0x0208}, WORD{0xFFFC}, WORD{0}})
        EXPECT_EQ(table.get(H(value)), nullptr) << std::hex << value;
}

TEST(HandleTable, AFreedValueStaysStaleUntilTheRangeIsUsedUp) {
    // Room for four: 0xFF00, 0xFF40, 0xFF80, 0xFFC0.
    HandleTable<H, int, 0xFF00, 0x40> table;
    std::vector<WORD> values;
    for (int i = 0; i < 4; ++i) values.push_back(table.add(std::make_unique<int>(i)).value());
    EXPECT_EQ(values, (std::vector<WORD>{0xFF00, 0xFF40, 0xFF80, 0xFFC0}));
    EXPECT_FALSE(table.add(std::make_unique<int>(9)));  // full
    auto taken = table.take(H(0xFF40));
    ASSERT_TRUE(taken);
    EXPECT_EQ(*taken, 1);
    EXPECT_EQ(table.get(H(0xFF40)), nullptr);
    EXPECT_EQ(table.take(H(0xFF40)), nullptr);
    EXPECT_EQ(table.size(), 3u);
    // The only free value is the freed one: issued again once the range wrapped.
    EXPECT_EQ(table.add(std::make_unique<int>(5)).value(), 0xFF40);
    EXPECT_EQ(*table.get(H(0xFF40)), 5);
}

TEST(HandleTable, AFreedValueIsNotTheNextOneIssued) {
    HandleTable<H, int, 0x1000, 8> table;
    const H a = table.add(std::make_unique<int>(1));
    table.take(a);
    EXPECT_EQ(table.add(std::make_unique<int>(2)).value(), 0x1008);
    EXPECT_EQ(table.get(a), nullptr);
}

TEST(HandleTable, VisitsInHandleOrderAndClearsToTheFirstValue) {
    HandleTable<H, int, 0x0100, 4> table;
    for (int i = 0; i < 4; ++i) table.add(std::make_unique<int>(i * 10));
    table.take(H(0x0104));
    std::vector<std::pair<WORD, int>> seen;
    table.forEach([&](H h, const int& v) { seen.emplace_back(h.value(), v); });
    EXPECT_EQ(seen, (std::vector<std::pair<WORD, int>>{{0x0100, 0}, {0x0108, 20}, {0x010C, 30}}));
    table.clear();
    EXPECT_EQ(table.size(), 0u);
    EXPECT_EQ(table.get(H(0x0100)), nullptr);
    EXPECT_EQ(table.add(std::make_unique<int>(7)).value(), 0x0100);
}

}  // namespace
