// The text helpers on CP932 text: case changes that leave double-byte characters whole,
// stepping through characters, comparisons, wsprintf with the Win16 argument widths, and the
// DOS names of the Windows folders.
#include <cstdint>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "win16/kernel.h"

namespace win16 {
namespace {

struct CaseChange {
    const char* text;
    const char* upper;
    const char* lower;
};

TEST(TextTest, CaseChangesLeaveDoubleByteCharactersWhole) {
    const CaseChange cases[] = {
        {"abcXYZ09", "ABCXYZ09", "abcxyz09"},
        // "ー" (81 5B) then a: the trail byte 0x5B stays, the letter changes.
        {"\x81\x5B" "a", "\x81\x5B" "A", "\x81\x5B" "a"},
        // Trail bytes that look like letters: "ヂ" (83 61) and "ア" (83 41).
        {"\x83\x61" "b", "\x83\x61" "B", "\x83\x61" "b"},
        {"\x83\x41" "B", "\x83\x41" "B", "\x83\x41" "b"},
        // Full-width letters and half-width katakana have no case here.
        {"\x82\x81\x82\x60\xB1\xDF", "\x82\x81\x82\x60\xB1\xDF", "\x82\x81\x82\x60\xB1\xDF"},
        // A lead byte at the end of the text has no trail to protect.
        {"a\x83", "A\x83", "a\x83"},
        {"", "", ""},
    };
    for (const CaseChange& c : cases) {
        SCOPED_TRACE(c.text);
        std::string upper = c.text;
        EXPECT_EQ(AnsiUpper(upper.data()), upper.data());
        EXPECT_EQ(upper, c.upper);
        std::string lower = c.text;
        EXPECT_EQ(AnsiLower(lower.data()), lower.data());
        EXPECT_EQ(lower, c.lower);
    }
    // A character carried in the low word of the pointer.
    auto asPointer = [](unsigned char c) {
        return reinterpret_cast<LPSTR>(static_cast<std::uintptr_t>(c));
    };
    EXPECT_EQ(AnsiUpper(asPointer('q')), asPointer('Q'));
    EXPECT_EQ(AnsiLower(asPointer('Q')), asPointer('q'));
    EXPECT_EQ(AnsiUpper(asPointer(0xB1)), asPointer(0xB1));
}

TEST(TextTest, LeadBytes) {
    for (int c = 0; c < 256; ++c) {
        const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
        EXPECT_EQ(IsDBCSLeadByte(static_cast<BYTE>(c)), lead ? TRUE : FALSE) << c;
    }
}

TEST(TextTest, StepsByCharacters) {
    // a, "電" (93 64), "ソ" (83 5C, trail is a backslash), \, then a lone lead byte.
    const char text[] = "a\x93\x64\x83\x5C\\\x83";
    const char* const start = text;
    EXPECT_EQ(AnsiNext(start), start + 1);
    EXPECT_EQ(AnsiNext(start + 1), start + 3);
    EXPECT_EQ(AnsiNext(start + 3), start + 5);
    EXPECT_EQ(AnsiNext(start + 5), start + 6);
    EXPECT_EQ(AnsiNext(start + 6), start + 7);  // the lone lead byte is one character
    EXPECT_EQ(AnsiNext(start + 7), start + 7);  // never past the end

    EXPECT_EQ(AnsiPrev(start, start + 7), start + 6);
    EXPECT_EQ(AnsiPrev(start, start + 6), start + 5);
    EXPECT_EQ(AnsiPrev(start, start + 5), start + 3);  // not onto the trail byte 0x5C
    EXPECT_EQ(AnsiPrev(start, start + 3), start + 1);
    EXPECT_EQ(AnsiPrev(start, start + 1), start);
    EXPECT_EQ(AnsiPrev(start, start), start);
}

TEST(TextTest, LengthCopyAndAppend) {
    char buffer[32] = "stale text";
    EXPECT_EQ(lstrcpy(buffer, "C:\\WINDOWS"), buffer);
    EXPECT_EQ(lstrcat(buffer, "\\ZANTO"), buffer);
    EXPECT_STREQ(buffer, "C:\\WINDOWS\\ZANTO");
    EXPECT_EQ(lstrlen(buffer), 16);
    EXPECT_EQ(lstrlen("\x93\x64\x8E\xD4"), 4);  // bytes, not characters
    EXPECT_EQ(lstrlen(nullptr), 0);
    EXPECT_EQ(lstrlen(""), 0);
}

int Sign(int value) { return (value > 0) - (value < 0); }

TEST(TextTest, Comparisons) {
    struct Case {
        const char* a;
        const char* b;
        int caseBlind;
        int exact;
    };
    const Case cases[] = {
        {"/s", "/S", 0, 1},
        {"/c", "-c", 1, 1},
        {"abc", "ABD", -1, 1},
        {"ab", "abc", -1, -1},
        {"", "", 0, 0},
        {"", "a", -1, -1},
        // Letters fold to upper case, so '_' (0x5F) sorts after them.
        {"_", "a", 1, -1},
        // Bytes compare unsigned: half-width katakana after ASCII.
        {"\xB1", "z", 1, 1},
        // Full-width letters have no case.
        {"\x82\x81", "\x82\x60", 1, 1},
        // Trail bytes compare exactly although they look like 'a' and 'A'.
        {"\x83\x61", "\x83\x41", 1, 1},
        {"\x83\x61", "\x83\x61", 0, 0},
        {"\x93\x64" "A", "\x93\x64" "a", 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(Sign(lstrcmpi(c.a, c.b)), c.caseBlind);
        EXPECT_EQ(Sign(lstrcmpi(c.b, c.a)), -c.caseBlind);
        EXPECT_EQ(Sign(lstrcmp(c.a, c.b)), c.exact);
    }
}

struct FormatCase {
    const char* expected;
    SHORT (*format)(char* buffer);
};

TEST(TextTest, FormatsWithWin16Widths) {
    const FormatCase cases[] = {
        {"65535", [](char* b) { return wsprintf(b, "%u", 65535); }},
        {"65535", [](char* b) { return wsprintf(b, "%u", -1); }},
        {"-1", [](char* b) { return wsprintf(b, "%d", 0xFFFF); }},
        {"-1", [](char* b) { return wsprintf(b, "%i", 0xFFFF); }},
        {"4464", [](char* b) { return wsprintf(b, "%d", 70000); }},  // low 16 bits only
        {"-32768", [](char* b) { return wsprintf(b, "%d", 0x8000); }},
        {"ffff", [](char* b) { return wsprintf(b, "%x", -1); }},
        {"ABCD", [](char* b) { return wsprintf(b, "%X", 0x1ABCD); }},
        {"-100000", [](char* b) { return wsprintf(b, "%ld", std::int32_t{-100000}); }},
        {"-2147483648",
         [](char* b) { return wsprintf(b, "%li", std::int32_t{INT32_MIN}); }},
        {"4294967295", [](char* b) { return wsprintf(b, "%lu", std::uint32_t{0xFFFFFFFF}); }},
        {"deadbeef", [](char* b) { return wsprintf(b, "%lx", std::uint32_t{0xDEADBEEF}); }},
        {"DEADBEEF", [](char* b) { return wsprintf(b, "%lX", std::uint32_t{0xDEADBEEF}); }},
        {"   42|", [](char* b) { return wsprintf(b, "%5d|", 42); }},
        {"42   |", [](char* b) { return wsprintf(b, "%-5d|", 42); }},
        {"-0042", [](char* b) { return wsprintf(b, "%05d", -42); }},
        {"-42  ", [](char* b) { return wsprintf(b, "%-05d", -42); }},
        {"000ff", [](char* b) { return wsprintf(b, "%05x", 255); }},
        {"005", [](char* b) { return wsprintf(b, "%.3d", 5); }},
        {"abc", [](char* b) { return wsprintf(b, "%.3s", "abcdef"); }},
        {"   ab", [](char* b) { return wsprintf(b, "%5.2s", "abc"); }},
        {"ab   |", [](char* b) { return wsprintf(b, "%-5s|", "ab"); }},
        {"abcdef", [](char* b) { return wsprintf(b, "%3s", "abcdef"); }},
        // The precision never splits a double-byte character.
        {"a", [](char* b) { return wsprintf(b, "%.2s", "a\x93\x64"); }},
        {"(null)", [](char* b) { return wsprintf(b, "%s", static_cast<const char*>(nullptr)); }},
        {"x  x", [](char* b) { return wsprintf(b, "%c%3c", 'x', 'x'); }},
        {"100%", [](char* b) { return wsprintf(b, "%d%%", 100); }},
        {"%y %5q", [](char* b) { return wsprintf(b, "%y %5q"); }},  // unknown: copied as is
        {"end %", [](char* b) { return wsprintf(b, "end %"); }},
        {"\x83\x5C%", [](char* b) { return wsprintf(b, "\x83\x5C%%"); }},
        {"C:\\WINDOWS\\ZANTO\\EF58.BMP 3",
         [](char* b) { return wsprintf(b, "%s\\%s %u", "C:\\WINDOWS", "ZANTO\\EF58.BMP", 3); }},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.expected);
        char buffer[64];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(c.format(buffer), static_cast<SHORT>(std::strlen(c.expected)));
        EXPECT_STREQ(buffer, c.expected);
    }
}

TEST(TextTest, FormatStopsAt1024Bytes) {
    const std::string longText(2000, 'a');
    char buffer[1100];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(wsprintf(buffer, "%s%d", longText.c_str(), 5), 1023);
    EXPECT_EQ(std::string(buffer), std::string(1023, 'a'));
    EXPECT_EQ(buffer[1024], '#');
    // Width past the limit is cut at the limit too.
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(wsprintf(buffer, "%99999d", 1), 1023);
    EXPECT_EQ(buffer[1024], '#');
}

TEST(TextTest, WindowsFolders) {
    char buffer[32];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(GetWindowsDirectory(buffer, 11), 10);
    EXPECT_STREQ(buffer, "C:\\WINDOWS");
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(GetWindowsDirectory(buffer, 10), 11);  // too small: the size needed
    EXPECT_EQ(buffer[0], '#');
    EXPECT_EQ(GetSystemDirectory(buffer, sizeof buffer), 17);
    EXPECT_STREQ(buffer, "C:\\WINDOWS\\SYSTEM");
    EXPECT_EQ(GetSystemDirectory(nullptr, 0), 18);
}

}  // namespace
}  // namespace win16
