// The layer's one rule for the ASCII case of CP932 text: single-byte letters change, the two
// bytes of a double-byte character never do, even where its trail byte is 'a' to 'z' or 'A' to
// 'Z'.
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "common/cp932.h"

namespace win16 {
namespace {

struct FoldCase {
    std::string_view text;
    std::string_view upper;
    std::string_view lower;
};

TEST(Cp932CaseTest, OnlySingleByteLettersChange) {
    using namespace std::string_view_literals;
    const FoldCase cases[] = {
        {"abcXYZ09_"sv, "ABCXYZ09_"sv, "abcxyz09_"sv},
        // "ヂ" (83 61) and "ピ" (83 73): lower-case letters as trail bytes, then a letter.
        {"\x83\x61" "a\x83\x73"sv, "\x83\x61" "A\x83\x73"sv, "\x83\x61" "a\x83\x73"sv},
        // "ア" (83 41) and a character 84 5A: upper-case letters as trail bytes.
        {"\x83\x41" "B\x84\x5A"sv, "\x83\x41" "B\x84\x5A"sv, "\x83\x41" "b\x84\x5A"sv},
        // A lead byte of the upper range (E0 7A), and two lead bytes in a row: the second is
        // the trail of the first, so the 'q' after them is a letter.
        {"\xE0\x7A\x81\x81q"sv, "\xE0\x7A\x81\x81Q"sv, "\xE0\x7A\x81\x81q"sv},
        // Half-width katakana (B1, DF) are single bytes but no letters.
        {"\xB1z\xDF"sv, "\xB1Z\xDF"sv, "\xB1z\xDF"sv},
        // A lead byte at the end is a byte of its own.
        {"a\x83"sv, "A\x83"sv, "a\x83"sv},
        {""sv, ""sv, ""sv},
    };
    for (const FoldCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        EXPECT_EQ(Cp932AsciiUpperCopy(c.text), c.upper);
        EXPECT_EQ(Cp932AsciiLowerCopy(c.text), c.lower);
        EXPECT_TRUE(Cp932SameIgnoringAsciiCase(c.upper, c.lower));
        EXPECT_EQ(Cp932CompareIgnoringAsciiCase(c.upper, c.lower), 0);
    }
}

TEST(Cp932CaseTest, EveryLetterAsATrailByteStaysItself) {
    for (unsigned char lead : {0x81, 0x83, 0x9F, 0xE0, 0xFC}) {
        for (unsigned char trail = 0x61; trail <= 0x7A; ++trail) {
            const std::string text{char(lead), char(trail)};
            const std::string other{char(lead), char(trail - 0x20)};  // the same with 'A'-'Z'
            SCOPED_TRACE(testing::PrintToString(text));
            EXPECT_EQ(Cp932AsciiUpperCopy(text), text);
            EXPECT_EQ(Cp932AsciiLowerCopy(other), other);
            EXPECT_FALSE(Cp932SameIgnoringAsciiCase(text, other));
            EXPECT_EQ(Cp932CompareIgnoringAsciiCase(text, other), 1);
            EXPECT_EQ(Cp932CompareIgnoringAsciiCase(other, text), -1);
        }
    }
}

struct OrderCase {
    std::string_view a;
    std::string_view b;
    int order;  // of a against b
};

TEST(Cp932CaseTest, ComparesUnsignedBytesAfterUpperCasingLetters) {
    using namespace std::string_view_literals;
    const OrderCase cases[] = {
        {"abc"sv, "ABC"sv, 0},
        {"ab"sv, "ABC"sv, -1},          // the start of the other comes first
        {"a_"sv, "AZ"sv, 1},            // '_' (5F) after 'Z' (5A): the letters are upper-cased
        {"z"sv, "\xB1"sv, -1},          // unsigned: 5A before B1
        {"\x83\x61"sv, "\x83\x42"sv, 1},  // 61 stays above 42
        {"\x83\x41"sv, "\x83\x61"sv, -1},
        {"\x83\x61x"sv, "\x83\x61X"sv, 0},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.a)) + " / " + testing::PrintToString(std::string(c.b)));
        EXPECT_EQ(Cp932CompareIgnoringAsciiCase(c.a, c.b), c.order);
        EXPECT_EQ(Cp932CompareIgnoringAsciiCase(c.b, c.a), -c.order);
        EXPECT_EQ(Cp932SameIgnoringAsciiCase(c.a, c.b), c.order == 0);
    }
}

}  // namespace
}  // namespace win16
