// Profile files: the byte-level reader and editor, then the KERNEL functions on drive C:.
// CP932 bytes are written as escapes: this file compiles as UTF-8.
#include "kernel/profile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "kernel/profile_file.h"
#include "kernel/profile_override.h"
#include "host/reset.h"
#include "support/layer_fixture.h"
#include "support/trace_line.h"
#include "win16/kernel.h"

namespace {

using namespace std::string_literals;
namespace profile = win16::kernel::profile;
using profile::EditStatus;
using zanto::test::TraceEvent;
using zanto::test::TraceLine;

// ---- Reading ---------------------------------------------------------------------------------

struct ReadCase {
    // Printed after a failed check, since the byte strings alone would not tell which case broke.
    const char* what;
    std::string file;
    std::string section;
    std::string key;
    // No value means that the entry was not found, while an empty string means that it is there
    // with nothing after the "=". The cases "missing key" and "empty value" differ in just this.
    std::optional<std::string> value;
};

class ProfileRead : public ::testing::TestWithParam<ReadCase> {};

// FindValue works on bytes in memory, so these cases need no file, no session and no drive. A
// section or key that is not found gives an empty optional and not an error.
TEST_P(ProfileRead, FindsTheValueThePlatformWould) {
    const ReadCase& c = GetParam();
    EXPECT_EQ(profile::FindValue(c.file, c.section, c.key), c.value) << c.what;
}

const std::string kSimple = "[Desktop]\r\nPattern=(None)\r\nScreenSaveActive=1\r\n";

// Strings with a zero byte carry the s suffix, because a plain literal would end at its first zero
// once it became a std::string. The double-byte cases turn on the lead byte owning the byte after
// it. In "[x\x81]" the 0x5D belongs to 0x81, so the line has no closing bracket and is no header,
// and k=1 still counts as part of [s].
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileRead,
    ::testing::Values(
        ReadCase{"found", kSimple, "Desktop", "ScreenSaveActive", "1"},
        ReadCase{"missing key", kSimple, "Desktop", "Wallpaper", std::nullopt},
        ReadCase{"missing section", kSimple, "Zanto", "Pattern", std::nullopt},
        ReadCase{"empty file", "", "Desktop", "Pattern", std::nullopt},
        ReadCase{"empty key asked", kSimple, "Desktop", "", std::nullopt},

        // Trimming of lines, names and values, and of the names asked for.
        ReadCase{"blanks around everything", "  [ Desktop ]  \r\n\t Pattern \t=\t x y \t\r\n",
                 "Desktop", "Pattern", "x y"},
        ReadCase{"VT FF and 0x1A trimmed", "\v[s]\f\r\n\x1A" "k\v=\f" "v\x1A\r\n", "s", "k", "v"},
        ReadCase{"arguments trimmed", kSimple, " Desktop\t", "\tPattern ", "(None)"},
        ReadCase{"full-width space kept", "[s]\r\nk=\x81\x40v\x81\x40\r\n", "s", "k",
                 "\x81\x40v\x81\x40"},

        // Case-blind for ASCII letters only.
        ReadCase{"ASCII case ignored", kSimple, "DESKTOP", "screensaveactive", "1"},
        ReadCase{"trail byte 0x41 is no letter", "[\x83\x41]\r\nk=1\r\n", "\x83\x61", "k",
                 std::nullopt},
        ReadCase{"full-width letters keep case", "[s]\r\n\x82\x60=1\r\n", "s", "\x82\x81",
                 std::nullopt},
        ReadCase{"double-byte names match exactly", "[\x83\x41]\r\n\x83\x61=1\r\n", "\x83\x41",
                 "\x83\x61", "1"},

        // Trail bytes that look like "[", "\" and "]".
        ReadCase{"trail 0x5B in a section", "[\x81\x5B]\r\nk=1\r\n", "\x81\x5B", "k", "1"},
        ReadCase{"trail 0x5C in a section", "[\x83\x5C\x83\x74\x83\x67]\r\nk=1\r\n",
                 "\x83\x5C\x83\x74\x83\x67", "k", "1"},
        ReadCase{"trail 0x5D does not close a header", "[s]\r\n[x\x81]\r\nk=1\r\n", "s", "k", "1"},
        ReadCase{"trail 0x5C in a key", "[s]\r\n\x83\x5C=1\r\n", "s", "\x83\x5C", "1"},

        // Headers.
        ReadCase{"header ends at the last ]", "[a]b]\r\nk=1\r\n", "a]b", "k", "1"},
        ReadCase{"text after the header's ]", "[a] ; note\r\nk=1\r\n", "a", "k", "1"},
        ReadCase{"[ without ] is no header", "[t]\r\n[s\r\nk=1\r\n", "t", "k", "1"},
        ReadCase{"[ without ] is no section", "[t]\r\n[s\r\nk=1\r\n", "s", "k", std::nullopt},
        ReadCase{"entries before the first header", "k=1\r\n[s]\r\n", "s", "k", std::nullopt},

        // Quotes.
        ReadCase{"double quotes", "[s]\r\nk=\"v\"\r\n", "s", "k", "v"},
        ReadCase{"single quotes", "[s]\r\nk='v'\r\n", "s", "k", "v"},
        ReadCase{"quotes keep inner blanks", "[s]\r\nk=\" a \"\r\n", "s", "k", " a "},
        ReadCase{"unmatched quotes stay", "[s]\r\nk=\"v'\r\n", "s", "k", "\"v'"},
        ReadCase{"one quote stays", "[s]\r\nk=\"\r\n", "s", "k", "\""},
        ReadCase{"empty quotes", "[s]\r\nk=\"\"\r\n", "s", "k", ""},
        ReadCase{"only one pair goes", "[s]\r\nk=\"\"v\"\"\r\n", "s", "k", "\"v\""},

        // Duplicates: the first copy wins.
        ReadCase{"first section copy", "[s]\r\nk=1\r\n[S]\r\nk=2\r\nj=3\r\n", "s", "k", "1"},
        ReadCase{"later copy is not read", "[s]\r\nk=1\r\n[S]\r\nk=2\r\nj=3\r\n", "s", "j",
                 std::nullopt},
        ReadCase{"first key copy", "[s]\r\nk=1\r\nK=2\r\n", "s", "k", "1"},

        // Comments, odd lines and NUL.
        ReadCase{"comment", "[s]\r\n;k=1\r\n", "s", "k", std::nullopt},
        ReadCase{"indented comment", "[s]\r\n  ;k=1\r\n", "s", "k", std::nullopt},
        ReadCase{"commented header", "[s]\r\n;[t]\r\nk=1\r\n", "s", "k", "1"},
        ReadCase{"NUL ends a value", "[s]\r\nk=ab\0cd\r\n"s, "s", "k", "ab"},
        ReadCase{"NUL before =", "[s]\r\nk\0=1\r\n"s, "s", "k", std::nullopt},
        ReadCase{"empty value", "[s]\r\nk=\r\n", "s", "k", ""},
        ReadCase{"blank value", "[s]\r\nk=   \r\n", "s", "k", ""},
        ReadCase{"no = is no entry", "[s]\r\nk\r\nk=2\r\n", "s", "k", "2"},
        ReadCase{"nothing before =", "[s]\r\n=v\r\n", "s", "", std::nullopt},
        ReadCase{"first = splits", "[s]\r\nk=a=b\r\n", "s", "k", "a=b"},

        // Line ends.
        ReadCase{"LF only", "[s]\nj=0\nk=1\n", "s", "k", "1"},
        ReadCase{"CR only", "[s]\rj=0\rk=1\r", "s", "k", "1"},
        ReadCase{"runs of CR and LF", "[s]\r\r\n\n\rk=1\r\r\n", "s", "k", "1"},
        ReadCase{"no final line end", "[s]\r\nk=1", "s", "k", "1"},
        ReadCase{"a long line", "[s]\r\nk=" + std::string(20000, 'x') + "\r\n", "s", "k",
                 std::string(20000, 'x')},
        ReadCase{"binary around", "\xFF\x81\0[\x01\x02\r\n[s]\r\n\x9F=\x80\r\nk=1\r\n\xFE"s, "s",
                 "k", "1"}));

TEST(ProfileList, KeysOfTheFirstSectionCopyOnceEach) {
    // The first [s] holds b, a comment, A, a line without "=" and B. B repeats b in another case,
    // so the keys are b and A, spelled and ordered as they first appear. The key z sits in the
    // second copy, [S], and is left out. [S] adds no name to the section list either.
    const std::string file = "[s]\r\nb=1\r\n;c=2\r\nA=3\r\nodd\r\nB=4\r\n[x]\r\nq=5\r\n[S]\r\nz=6\r\n";
    EXPECT_EQ(profile::ListKeys(file, "S"), (std::vector<std::string>{"b", "A"}));
    // A missing section gives no list at all, which a caller can tell from a section that is there
    // but holds no keys.
    EXPECT_EQ(profile::ListKeys(file, "missing"), std::nullopt);
    EXPECT_EQ(profile::ListSections(file), (std::vector<std::string>{"s", "x"}));
}

// ---- Numbers ---------------------------------------------------------------------------------

TEST(ProfileNumber, WrapsTo16BitsAndStopsAtTheFirstOtherByte) {
    // The result is the signed decimal number modulo 65536: 70000 - 65536 = 4464, and -2 becomes
    // 65534. Blanks may come first and one sign may follow them. In "+-3" the second sign is
    // already the first other byte, so no digit is read and the result is 0, the same as for text
    // without a number.
    const std::vector<std::pair<std::string, unsigned>> cases = {
        {"10", 10},     {" 12abc", 12}, {"-1", 65535},      {"+7", 7},   {"70000", 4464},
        {"abc", 0},     {"", 0},        {"-", 0},           {"+-3", 0},  {"65536", 0},
        {"-32768", 32768}, {"007", 7},  {"1 2", 1},         {"\t-2x", 65534},
    };
    for (const auto& [text, number] : cases) {
        EXPECT_EQ(profile::ParseNumber(text), number) << '"' << text << '"';
    }
}

// ---- Buffers ---------------------------------------------------------------------------------

struct CopyCase {
    std::string text;
    // Counts the room for the closing zero, so a size of 4 holds at most three bytes of text.
    std::size_t size;
    std::string copied;  // the bytes before the zero
};

TEST(ProfileBuffer, CopiesWholeCharactersAndAZero) {
    const std::vector<CopyCase> cases = {
        {"abc", 4, "abc"},
        {"abc", 3, "ab"},
        {"abc", 1, ""},
        {"", 5, ""},
        // "a" + HIRAGANA A: a cut through the character drops its lead byte too.
        {"a\x82\xA0", 3, "a"},
        {"a\x82\xA0", 4, "a\x82\xA0"},
        {"\x82\xA0\x82\xA2", 4, "\x82\xA0"},
        // A lead byte that ends the text is a character of its own.
        {"a\x82", 3, "a\x82"},
    };
    for (const CopyCase& c : cases) {
        // Two bytes more than the function is told about, filled with X, so that a write past the
        // end shows.
        std::string buffer(c.size + 2, 'X');
        const std::size_t length = profile::CopyText(c.text, std::span(buffer.data(), c.size));
        EXPECT_EQ(length, c.copied.size()) << c.text << " into " << c.size;
        // The whole buffer is compared, which also proves that the bytes after the zero keep their
        // X. For "abc" into 3 the buffer has 5 bytes and must hold "ab", a zero and 3 + 1 - 2 = 2
        // X.
        EXPECT_EQ(buffer, c.copied + '\0' + std::string(c.size + 1 - c.copied.size(), 'X'))
            << c.text << " into " << c.size;
    }
    // With no room at all even the closing zero must be left out. The span is empty, but its
    // pointer leads to a real byte that would show a stray write.
    std::array<char, 1> untouched{'X'};
    EXPECT_EQ(profile::CopyText("abc", std::span(untouched.data(), 0)), 0u);
    EXPECT_EQ(untouched[0], 'X');
}

// When everything fits, the length counts the zero after each name but not the last zero:
// "ab\0cd\0" is 6. When it does not fit, the last two bytes are kept for the closing zeros and the
// names are cut to the rest. With a size of 6 that leaves 4 bytes, "ab\0c", and the length is 4. A
// size of 1 has room for a single zero only.
TEST(ProfileBuffer, ListsEndInTwoZerosAndCutTheLastName) {
    const std::vector<std::string> names = {"ab", "cd"};
    const std::vector<std::tuple<std::size_t, std::string, std::size_t>> cases = {
        {8, "ab\0cd\0\0"s, 6},
        {7, "ab\0cd\0\0"s, 6},
        {6, "ab\0c\0\0"s, 4},
        {5, "ab\0\0"s, 3},
        {4, "ab\0\0"s, 3},
        {3, "a\0\0"s, 1},
        {1, "\0"s, 0},
    };
    for (const auto& [size, bytes, length] : cases) {
        std::string buffer(size, 'X');
        EXPECT_EQ(profile::CopyList(names, std::span(buffer.data(), size)), length) << size;
        // Only the expected bytes are compared. What lies behind them, such as the eighth byte in
        // the first case, is left open.
        EXPECT_EQ(buffer.substr(0, bytes.size()), bytes) << size;
    }
}

// ---- Editing ---------------------------------------------------------------------------------

struct EditCase {
    const char* what;
    std::string before;
    std::string section;
    std::string key;
    // Both the value to store and the value that must be read back. Where the stored form needs
    // quotes, they show up in the expected bytes alone.
    std::string value;
    std::string after;
};

class ProfileWrite : public ::testing::TestWithParam<EditCase> {};

// Each case is checked in three steps: the editor reports a change, the bytes match exactly, and
// the reader finds the value in the new bytes. The first is an ASSERT because the other two say
// nothing useful when no edit was made.
TEST_P(ProfileWrite, ChangesOnlyTheLinesItMust) {
    const EditCase& c = GetParam();
    const profile::EditResult result = profile::WriteValue(c.before, c.section, c.key, c.value);
    ASSERT_EQ(result.status, EditStatus::Changed) << c.what;
    EXPECT_EQ(result.bytes, c.after) << c.what;
    EXPECT_EQ(profile::FindValue(result.bytes, c.section, c.key), c.value) << c.what;
}

// Other programs' sections, with comments, odd lines, a lone CR, a NUL and binary bytes.
const std::string kForeign =
    "; written by hand\r\n"
    "[windows]\r\n"
    "load= \r\n"
    "  odd line without equals\r\n"
    "\r\n"
    "[Other App]\n"
    "x=1\r"
    "y=\"2\"\r\n"
    "bin=\x01\xFF\x81\0junk\r\n"s
    "[s\r\n"
    ";[Zanto]\r\n";

// An edit in place keeps the line up to the value and replaces the rest, so "  Speed = 5 " becomes
// "  Speed = 12" without the trailing blank. A new key goes after the last line of the section
// that is neither blank nor a comment. In the last case "[s" has no closing bracket, so it is an
// ordinary line of [Other App], and z=3 lands between it and the comment. Values with outer blanks
// or outer quotes are stored in quotes, as the reader would strip them otherwise.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileWrite,
    ::testing::Values(
        EditCase{"in place, spelling and spacing kept", "[Zanto]\r\n  Speed = 5 \r\nx=1\r\n",
                 "zanto", "SPEED", "12", "[Zanto]\r\n  Speed = 12\r\nx=1\r\n"},
        EditCase{"in place, empty value filled", "[z]\r\nk=   \r\n", "z", "k", "v", "[z]\r\nk=v\r\n"},
        EditCase{"in place, to empty", "[z]\r\nk = 5\r\n", "z", "k", "", "[z]\r\nk = \r\n"},
        EditCase{"in place, NUL tail replaced", "[z]\r\nk=1\0old\r\n"s, "z", "k", "2",
                 "[z]\r\nk=2\r\n"},
        EditCase{"new key before trailing blank and comment",
                 "[a]\r\nx=1\r\n\r\n; b follows\r\n[b]\r\ny=2\r\n", "a", "z", "3",
                 "[a]\r\nx=1\r\nz=3\r\n\r\n; b follows\r\n[b]\r\ny=2\r\n"},
        EditCase{"new key after an odd line", "[a]\r\nx=1\r\nodd\r\n[b]\r\n", "a", "z", "3",
                 "[a]\r\nx=1\r\nodd\r\nz=3\r\n[b]\r\n"},
        EditCase{"new key in an empty section", "[a]\r\n[b]\r\n", "a", "z", "3",
                 "[a]\r\nz=3\r\n[b]\r\n"},
        EditCase{"new key at an unbroken end", "[a]\r\nx=1", "a", "z", "3",
                 "[a]\r\nx=1\r\nz=3\r\n"},
        EditCase{"new key in the first copy", "[a]\r\nx=1\r\n[A]\r\nz=2\r\n", "a", "z", "3",
                 "[a]\r\nx=1\r\nz=3\r\n[A]\r\nz=2\r\n"},
        EditCase{"first key copy changed", "[a]\r\nz=1\r\nz=2\r\n", "a", "z", "3",
                 "[a]\r\nz=3\r\nz=2\r\n"},
        EditCase{"new file", "", "Zanto", "Speed", "5", "[Zanto]\r\nSpeed=5\r\n"},
        EditCase{"new section at an unbroken end", "[a]\r\nx=1", "Zanto", "Speed", "5",
                 "[a]\r\nx=1\r\n[Zanto]\r\nSpeed=5\r\n"},
        EditCase{"new section in an LF file", "[a]\nx=1\n", "s", "k", "v", "[a]\nx=1\n[s]\nk=v\n"},
        EditCase{"new key in an LF file", "[a]\nx=1\n[b]\n", "a", "k", "v",
                 "[a]\nx=1\nk=v\n[b]\n"},
        EditCase{"arguments trimmed", "", " s\t", "\tk ", "v", "[s]\r\nk=v\r\n"},
        EditCase{"blanks kept by quotes", "", "s", "k", " v ", "[s]\r\nk=\" v \"\r\n"},
        EditCase{"quotes kept by quotes", "", "s", "k", "'v'", "[s]\r\nk=\"'v'\"\r\n"},
        EditCase{"double-byte names", "[\x83\x5C]\r\n\x81\x5B=1\r\n", "\x83\x5C", "\x81\x5B", "2",
                 "[\x83\x5C]\r\n\x81\x5B=2\r\n"},
        EditCase{"foreign sections kept byte for byte", kForeign, "Zanto", "Speed", "5",
                 kForeign + "[Zanto]\r\nSpeed=5\r\n"},
        EditCase{"foreign lines kept around a new key", kForeign, "other app", "z", "3",
                 "; written by hand\r\n[windows]\r\nload= \r\n  odd line without equals\r\n\r\n"
                 "[Other App]\nx=1\ry=\"2\"\r\nbin=\x01\xFF\x81\0junk\r\n[s\r\nz=3\r\n;[Zanto]\r\n"s}));

// The comparison is made on the value as the reader gives it, not on the bytes, so k="5" already
// holds 5 and keeps its quotes. This status is what lets a write through KERNEL leave the file and
// its time stamp alone.
TEST(ProfileWriteKeeps, TheFileWhenTheValueIsAlreadyStored) {
    const std::vector<std::tuple<std::string, std::string>> cases = {
        {"[s]\r\nk=5\r\n", "5"},
        {"[S]\r\n  K = 5 \r\n", "5"},
        {"[s]\r\nk=\"5\"\r\n", "5"},
        {"[s]\r\nk=\r\n", ""},
        {"[s]\r\nk=\" a \"\r\n", " a "},
    };
    for (const auto& [file, value] : cases) {
        EXPECT_EQ(profile::WriteValue(file, "s", "k", value).status, EditStatus::Unchanged) << file;
    }
}

// Each of these would change the meaning of the file if it were stored. A line end in a value
// starts a new line, a zero cuts it short, the key "a=b" would be read as the key "a", ";k" would
// be a comment and "[k]" a header. In "[s\x83]" the lead byte would take the bracket as its second
// half, so the header would not close.
TEST(ProfileWriteRefuses, WhatWouldNotReadBack) {
    const std::string file = "[s]\r\nk=1\r\n";
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"s", "k", "a\r\nb"},
        {"s", "k", "a\nb"},
        {"s", "k", "a\rb"},
        {"s", "k", "a\0b"s},
        {"s", "a=b", "1"},
        {"s", "", "1"},
        {"s", " \t", "1"},
        {"s", ";k", "1"},
        {"s", "[k]", "1"},
        {"s", "a\nb", "1"},
        {"s", "k\x83", "1"},
        {"s\r\n[t]", "k", "1"},
        {"s\x83", "k", "1"},
    };
    // A refusal has its own status, apart from Unchanged, because the KERNEL function must answer
    // FALSE for it and TRUE for a value that is already stored.
    for (const auto& [section, key, value] : cases) {
        EXPECT_EQ(profile::WriteValue(file, section, key, value).status, EditStatus::Refused)
            << section << " / " << key << " / " << value;
    }
}

// Plain tests can share the name ProfileWrite with the parameterized class, because its cases are
// registered as the suite Cases/ProfileWrite.
TEST(ProfileWrite, ValuesReadBackAsWritten) {
    const std::string base = "[a]\r\nx=1\r\n[s]\r\nk=old\r\n";
    // These values look like syntax or lose something when read carelessly. A value of two double
    // quotes would read as empty if it were stored bare, and "a\x83" ends in a lead byte with no
    // second half. All of them differ from "old", so each has to give Changed.
    for (const std::string value : {"", " ", "\"", "\"\"", "'x'", " a\t", "a=b", ";x", "[x]",
                                     "\x81\x5C", "a\x83", "\x81\x40"}) {
        const profile::EditResult result = profile::WriteValue(base, "s", "k", value);
        ASSERT_EQ(result.status, EditStatus::Changed) << value;
        EXPECT_EQ(profile::FindValue(result.bytes, "s", "k"), value) << value;
        // The section before the edited one must come through intact as well.
        EXPECT_EQ(profile::FindValue(result.bytes, "a", "x"), "1") << value;
    }
}

TEST(ProfileWrite, EverySixteenBitNumberReadsBack) {
    const std::string base = "[Zanto]\r\nSpeed=0\r\n";
    for (unsigned number = 0; number <= 0xFFFF; ++number) {
        const std::string text = std::to_string(number);
        profile::EditResult result = profile::WriteValue(base, "Zanto", "Speed", text);
        // The number 0 is already in the base file, so that write reports Unchanged and the base
        // itself is the file to read back.
        const std::string& file = result.status == EditStatus::Changed ? result.bytes : base;
        const std::optional<std::string> value = profile::FindValue(file, "Zanto", "Speed");
        // These are ASSERTs so that a fault stops the loop at its first number instead of being
        // reported up to 65536 times.
        ASSERT_TRUE(value.has_value()) << number;
        ASSERT_EQ(profile::ParseNumber(*value), number);
    }
}

struct DeleteCase {
    const char* what;
    std::string before;
    std::optional<std::string> key;  // none: the whole section
    std::optional<std::string> after;  // none: unchanged
};

TEST(ProfileDelete, RemovesTheKeyOrSectionAndKeepsTheRest) {
    // The section s comes twice, as [s] and [S], and its first copy holds k twice, as k and K.
    // That tells apart what the two deletions reach.
    const std::string file = "; top\r\n[s]\r\nk=1\r\nj=2\r\nK=3\r\n[t]\r\nk=4\r\n[S]\r\nk=5\r\n";
    // Deleting a key takes every copy in the first section: if only k=1 went, K=3 would be found
    // at the next read. The copy under [S] can stay, since the reader does not look there.
    // Deleting the section has to take both copies, or the second would become the first and its
    // k=5 would appear.
    const std::vector<DeleteCase> cases = {
        {"key, every copy in the first section", file, "k",
         "; top\r\n[s]\r\nj=2\r\n[t]\r\nk=4\r\n[S]\r\nk=5\r\n"},
        {"missing key", file, "q", std::nullopt},
        {"last line, unbroken", "[s]\r\nj=2\r\nk=1", "k", "[s]\r\nj=2\r\n"},
        {"section, every copy", file, std::nullopt, "; top\r\n[t]\r\nk=4\r\n"},
        {"missing section", "[t]\r\nk=1\r\n", std::nullopt, std::nullopt},
        {"key of a missing section", "[t]\r\nk=1\r\n", "k", std::nullopt},
    };
    for (const DeleteCase& c : cases) {
        const profile::EditResult result = c.key ? profile::DeleteKey(c.before, "s", *c.key)
                                                 : profile::DeleteSection(c.before, "s");
        if (!c.after) {
            // Nothing to delete is no failure. The KERNEL function gives TRUE for it and leaves
            // the disk alone.
            EXPECT_EQ(result.status, EditStatus::Unchanged) << c.what;
            continue;
        }
        ASSERT_EQ(result.status, EditStatus::Changed) << c.what;
        EXPECT_EQ(result.bytes, *c.after) << c.what;
    }
}

// ---- Through the KERNEL functions --------------------------------------------------------------

class ProfileFiles : public zanto::test::LayerTest {
protected:
    // Reads the file through the fixture and not through the profile functions, so a test sees
    // what is on disk and not what the profile code holds in memory.
    std::string control() const { return readFile("windows/control.ini"); }
    std::vector<std::string> windowsFolder() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(windowsDir())) {
            // Subfolders are left out. Names that start with a dot are kept, so the lock and any
            // temporary file that was left behind show up.
            if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
        }
        // A directory iterator gives its entries in no fixed order.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(ProfileFiles, ReadsABareNameFromTheWindowsFolder) {
    writeFile("windows/control.ini", "[Zanto]\r\nSpeed=-1\r\nName=\"\x83\x5C\"\r\nEmpty=\r\n");
    char buffer[16];
    // The length is in bytes: the name is one double-byte character, so 2 is returned. The quotes
    // around it in the file are gone, and its second byte, 0x5C, is not taken for a backslash.
    EXPECT_EQ(win16::GetPrivateProfileString("zanto", "name", "d", buffer, sizeof buffer,
                                             "CONTROL.INI"),
              2);
    EXPECT_STREQ(buffer, "\x83\x5C");
    EXPECT_EQ(win16::GetPrivateProfileInt("Zanto", "Speed", 3, "control.ini"), 65535u);
    // An entry that is there but empty counts as the number 0. The default of 3 is for an entry or
    // a file that is missing.
    EXPECT_EQ(win16::GetPrivateProfileInt("Zanto", "Empty", 3, "control.ini"), 0u);
    // The default goes through the same 16 bits as a stored number: 65536 - 2 = 65534.
    EXPECT_EQ(win16::GetPrivateProfileInt("Zanto", "Missing", -2, "control.ini"), 65534u);
    EXPECT_EQ(win16::GetPrivateProfileInt("Zanto", "Speed", 3, "missing.ini"), 3u);
    EXPECT_EQ(win16::GetPrivateProfileInt("Zanto", "Speed", 3, "C:\\WINDOWS\\CONTROL.INI"), 65535u);
}

TEST_F(ProfileFiles, GivesTheDefaultCutToTheBuffer) {
    char buffer[4] = {'X', 'X', 'X', 'X'};
    // The default follows the same rule as a stored value: four bytes hold "def" and the zero, and
    // 3 is returned.
    EXPECT_EQ(win16::GetPrivateProfileString("s", "k", "default", buffer, 4, "none.ini"), 3);
    EXPECT_STREQ(buffer, "def");
    // A null default counts as an empty string, so the buffer is still written.
    EXPECT_EQ(win16::GetPrivateProfileString("s", "k", nullptr, buffer, 4, "none.ini"), 0);
    EXPECT_STREQ(buffer, "");
    // The caller's buffer as its own default keeps what it holds.
    std::strcpy(buffer, "abc");
    EXPECT_EQ(win16::GetPrivateProfileString("s", "k", buffer, buffer, 4, "none.ini"), 3);
    EXPECT_STREQ(buffer, "abc");
    // Without a buffer, or with one of size 0, the answer is 0 and nothing is written, which is
    // why "abc" is still there at the end.
    EXPECT_EQ(win16::GetPrivateProfileString("s", "k", "d", nullptr, 4, "none.ini"), 0);
    EXPECT_EQ(win16::GetPrivateProfileString("s", "k", "d", buffer, 0, "none.ini"), 0);
    EXPECT_STREQ(buffer, "abc");
}

// The default text loses its trailing blanks (and only those) on its way to the caller.
TEST_F(ProfileFiles, TheDefaultComesBackWithoutTrailingBlanks) {
    // The blanks around "kept" go when the file is read. The last case shows that the trimming of
    // the default leaves a found value as it is.
    writeFile("windows/control.ini", "[s]\r\nthere=  kept  \r\n");
    struct Case {
        const char* key;
        const char* defaultText;
        const char* text;
        win16::SHORT length;
    } cases[] = {
        {"k", "default  ", "default", 7},
        {"k", "one two  ", "one two", 7},
        {"k", "  lead", "  lead", 6},
        {"k", "tab\t \t", "tab", 3},
        {"k", "   ", "", 0},
        {"k", "\x83\x5C ", "\x83\x5C", 2},
        {"there", "default  ", "kept", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.defaultText);
        // Filled with X so that a missing closing zero would show as extra text in the comparison.
        char buffer[32] = "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX";
        EXPECT_EQ(win16::GetPrivateProfileString("s", c.key, c.defaultText, buffer, sizeof buffer, "control.ini"),
                  c.length);
        EXPECT_STREQ(buffer, c.text);
    }
}

TEST_F(ProfileFiles, ListsKeysAndSections) {
    writeFile("windows/control.ini", "[a]\r\nx=1\r\ny=2\r\n[b]\r\n");
    char buffer[16];
    // A null key asks for the names in the section, and a null section below asks for the
    // sections. The 4 counts "x\0y\0" without the final zero.
    EXPECT_EQ(win16::GetPrivateProfileString("a", nullptr, "", buffer, sizeof buffer, "control.ini"),
              4);
    // Five bytes are taken by count, since a comparison as a C string would stop after the first
    // name.
    EXPECT_EQ(std::string(buffer, 5), "x\0y\0\0"s);
    EXPECT_EQ(win16::GetPrivateProfileString(nullptr, nullptr, "", buffer, sizeof buffer,
                                             "control.ini"),
              4);
    EXPECT_EQ(std::string(buffer, 5), "a\0b\0\0"s);
}

TEST_F(ProfileFiles, AWriteCreatesTheFileAndTracesIt) {
    ASSERT_TRUE(win16::WritePrivateProfileString("Zanto", "Speed", "5", "control.ini"));
    EXPECT_EQ(control(), "[Zanto]\r\nSpeed=5\r\n");
    // The trace line has the section, the key and the value in quotes, and a null argument appears
    // as the bare word null in the deletion tests.
    EXPECT_NE(trace().find(TraceLine(TraceEvent::ProfileWrite, "\"Zanto\" \"Speed\" \"5\"")), std::string::npos)
        << trace();
    // Only the profile and its lock remain: no temporary file is left behind.
    EXPECT_EQ(windowsFolder(), (std::vector<std::string>{".control.ini.lock", "control.ini"}));
}

TEST_F(ProfileFiles, WritingTheStoredValueLeavesTheFileAlone) {
    writeFile("windows/control.ini", "[zanto]\r\n speed = 5 \r\n");
    const auto path = windowsDir() / "control.ini";
    // The time stamp is moved back a whole day, so that a rewrite could not hide in the coarseness
    // of the file clock.
    const auto past = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    std::filesystem::last_write_time(path, past);
    // Taken before the write. The trace must be the same afterwards, since a write that changes
    // nothing is not traced either.
    const std::string traced = trace();

    ASSERT_TRUE(win16::WritePrivateProfileString("Zanto", "Speed", "5", "control.ini"));
    // The spelling and spacing differ from what a fresh write would give, so even a rewrite with
    // the same meaning would be noticed here.
    EXPECT_EQ(control(), "[zanto]\r\n speed = 5 \r\n");
    EXPECT_EQ(std::filesystem::last_write_time(path), past);
    EXPECT_EQ(trace(), traced);
}

TEST_F(ProfileFiles, ARefusedWriteChangesNothing) {
    writeFile("windows/control.ini", "[zanto]\r\nspeed=5\r\n");
    // Stored as it is, this value would add a section [x] to the file. The next two calls lack the
    // section or the file name, without which there is nothing to write to.
    EXPECT_FALSE(win16::WritePrivateProfileString("zanto", "speed", "1\r\n[x]", "control.ini"));
    EXPECT_FALSE(win16::WritePrivateProfileString(nullptr, "speed", "1", "control.ini"));
    EXPECT_FALSE(win16::WritePrivateProfileString("zanto", "speed", "1", nullptr));
    EXPECT_EQ(control(), "[zanto]\r\nspeed=5\r\n");
}

TEST_F(ProfileFiles, NullValueDeletesTheKeyAndNullKeyTheSection) {
    writeFile("windows/control.ini", "[a]\r\nx=1\r\ny=2\r\n[b]\r\nz=3\r\n");
    // The null value removes one line. The call after it has a null key and takes the section with
    // its header.
    ASSERT_TRUE(win16::WritePrivateProfileString("a", "x", nullptr, "control.ini"));
    EXPECT_EQ(control(), "[a]\r\ny=2\r\n[b]\r\nz=3\r\n");
    ASSERT_TRUE(win16::WritePrivateProfileString("a", nullptr, nullptr, "control.ini"));
    EXPECT_EQ(control(), "[b]\r\nz=3\r\n");
    EXPECT_NE(trace().find(TraceLine(TraceEvent::ProfileWrite, "\"a\" null null")), std::string::npos) << trace();
    // Deleting from a file that is not there makes none.
    EXPECT_TRUE(win16::WritePrivateProfileString("a", "x", nullptr, "other.ini"));
    EXPECT_FALSE(std::filesystem::exists(windowsDir() / "other.ini"));
}

// Writers in two processes each add their own keys; the lock keeps every read-edit-replace
// whole, so no key is lost.
TEST_F(ProfileFiles, ConcurrentWritersLoseNothing) {
    constexpr int kKeys = 40;
    std::vector<pid_t> children;
    for (const char* writer : {"a", "b"}) {
        // Both children start from a copy of this process, so they share no memory and only the
        // lock file orders their writes.
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            bool ok = true;
            for (int i = 0; i < kKeys; ++i) {
                const std::string key = std::string(writer) + std::to_string(i);
                // The write stands before "&& ok", so it is made for all 40 keys even after one
                // has failed.
                ok = win16::WritePrivateProfileString("race", key.c_str(), "1", "control.ini") && ok;
            }
            ::_exit(ok ? 0 : 1);
        }
        // Only the parent gets here, as the child has left through _exit. That call skips the
        // fixture's cleanup and the flush of copied stdio buffers, which would otherwise happen
        // once per process.
        children.push_back(pid);
    }
    for (const pid_t pid : children) {
        int status = 0;
        // Both children must have ended before the file is read, or the count below would depend
        // on timing.
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const auto keys = profile::ListKeys(control(), "race");
    ASSERT_TRUE(keys.has_value());
    // Two writers with 40 different keys each make 80. If both had read the same bytes before
    // either stored its own, the later one would have wiped out the other's key and the count
    // would be lower.
    EXPECT_EQ(keys->size(), 2u * kKeys);
}


// ---- Reading once per change -------------------------------------------------------------------

namespace fs = std::filesystem;

struct stat StatOf(const fs::path& path) {
    // Zeroed, so the result is defined even when stat fails and the test goes on after the EXPECT.
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info;
}

// Seconds decide first, and nanoseconds only when the seconds are equal.
bool operator<(const timespec& a, const timespec& b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec < b.tv_sec : a.tv_nsec < b.tv_nsec;
}

// Waits until the clock that stamps files has moved past the file's last change, so that a
// read from now on is known to come after it.
void WaitPastChange(const fs::path& path) {
    // The change time is used and not the modification time, because utimensat can set the latter
    // to any moment while the former moves to the present with every such call.
    const timespec changed = StatOf(path).st_ctim;
    // Up to 2000 pauses of one millisecond, so about two seconds before the wait gives up and
    // fails the test. One tick of the coarse clock is usually a few milliseconds.
    for (int i = 0; i < 2000; ++i) {
        timespec now {};
        ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
        // Equal is not enough: a change later in the same tick would get the same stamp.
        if (changed < now) return;
        const timespec pause{0, 1000000};
        ::nanosleep(&pause, nullptr);
    }
    ADD_FAILURE() << "the clock never passed the change of " << path;
}

// Sets the access and modification times of `path` to those in `info`, to the nanosecond.
void SetTimes(const fs::path& path, const struct stat& info) {
    // The change time cannot be set this way. The call itself moves it to the present, so a file
    // treated like this still differs from its earlier state in that one field.
    const timespec times[2] = {info.st_atim, info.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

TEST_F(ProfileFiles, ReadsTheFileOnceUntilItChanges) {
    writeFile("windows/control.ini", "[z]\r\nk=1\r\n");
    const fs::path path = windowsDir() / "control.ini";
    // Without this wait the first read could fall in the tick of the write, be read back once
    // more, and make the count depend on timing.
    WaitPastChange(path);
    // A running count for the process, so the test looks only at how far it has moved since here.
    const std::uint64_t start = profile::DiskReads();
    for (int i = 0; i < 50; ++i) ASSERT_EQ(win16::GetPrivateProfileInt("z", "k", 0, "control.ini"), 1u);
    char buffer[8];
    EXPECT_EQ(win16::GetPrivateProfileString("z", "k", "", buffer, sizeof buffer, "control.ini"), 1);
    // The 50 numbers and the string came from one read of the disk.
    EXPECT_EQ(profile::DiskReads() - start, 1u);

    // A write edits the bytes it holds; the bytes it leaves are those it wrote. Only a change
    // within the clock's last tick is read back once more, since another writer could have
    // changed the file in that same tick.
    ASSERT_TRUE(win16::WritePrivateProfileString("z", "k", "2", "control.ini"));
    // The bytes held from that read are the start for this edit, so the count stays at 1.
    EXPECT_EQ(profile::DiskReads() - start, 1u);
    ASSERT_TRUE(win16::WritePrivateProfileString("z", "j", "3", "control.ini"));
    // The file was replaced a moment ago by the write before, so its bytes are read again ahead of
    // this edit.
    EXPECT_EQ(profile::DiskReads() - start, 2u);
    WaitPastChange(path);
    for (int i = 0; i < 50; ++i) {
        ASSERT_EQ(win16::GetPrivateProfileInt("z", "k", 0, "control.ini"), 2u);
        ASSERT_EQ(win16::GetPrivateProfileInt("z", "j", 0, "control.ini"), 3u);
    }
    // One more read settles what the second write left, and the 100 calls in the loop share it.
    EXPECT_EQ(profile::DiskReads() - start, 3u);
    EXPECT_EQ(control(), "[z]\r\nk=2\r\nj=3\r\n");
}

// Another program's change shows at the next read, also when it keeps the size and sets the
// modification time back to the nanosecond, and also right after a read in the same tick.
TEST_F(ProfileFiles, SeesEveryChangeOfAnotherWriter) {
    const fs::path path = windowsDir() / "control.ini";
    struct Change {
        const char* what;
        bool waitFirst;  // whether the cached read lies a tick before the change
        std::function<void()> make;
    };
    // Keeps the same file and size and changes one byte, from k=1 to k=2.
    auto inPlace = [&] {
        const struct stat before = StatOf(path);
        // The stream is a temporary and closes at the end of this statement, so the bytes are
        // written before the times are set. A later flush would move the modification time again.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << "[z]\r\nk=2\r\n";
        SetTimes(path, before);
    };
    // Gives the same bytes, size and times as the case above, but as a different file that takes
    // over the name.
    auto renamedOver = [&] {
        const struct stat before = StatOf(path);
        const fs::path other = windowsDir() / "other.tmp";
        std::ofstream(other, std::ios::binary) << "[z]\r\nk=2\r\n";
        // The times are set before the rename, so the file under the real name has the old stamps
        // from its first moment.
        SetTimes(other, before);
        fs::rename(other, path);
    };
    // With the wait, the cached read is known to be newer than the last change, so the bytes held
    // would be good for reuse if the new change were missed. Without it, the write, the read and
    // the change can all carry the same stamp. The last case sets no times back and grows the file
    // from 10 to 15 bytes.
    const std::vector<Change> changes = {
        {"in place, same size, times set back", true, inPlace},
        {"in place in the same tick as the read", false, inPlace},
        {"renamed over, same size, times set back", true, renamedOver},
        {"renamed over in the same tick", false, renamedOver},
        {"grown in place", true,
         [&] { std::ofstream(path, std::ios::binary | std::ios::trunc) << "[z]\r\nk=2\r\nj=4\r\n"; }},
    };
    for (const Change& change : changes) {
        // Each round begins with k=1 again, so a cached value left from the round before, which
        // was 2, cannot pass the check after the change.
        writeFile("windows/control.ini", "[z]\r\nk=1\r\n");
        if (change.waitFirst) WaitPastChange(path);
        ASSERT_EQ(win16::GetPrivateProfileInt("z", "k", 0, "control.ini"), 1u) << change.what;
        change.make();
        EXPECT_EQ(win16::GetPrivateProfileInt("z", "k", 0, "control.ini"), 2u) << change.what;
        // A write starts from the changed bytes too.
        ASSERT_TRUE(win16::WritePrivateProfileString("z", "w", "5", "control.ini")) << change.what;
        const std::string after = control();
        // The first 10 bytes are the other writer's file. Had the edit begun from the cached copy,
        // it would have put k=1 back and lost that change.
        EXPECT_EQ(after.substr(0, 10), "[z]\r\nk=2\r\n") << change.what << after;
        EXPECT_EQ(after.substr(after.size() - 5), "w=5\r\n") << change.what << after;
    }
}

// A file of 1 MB (1048576 bytes) and the file that grows past it.
std::string FileOfSize(std::size_t size) {
    // The semicolon starts a comment line that takes up all of the filling, so the file gains size
    // but no entries.
    std::string file = "[z]\r\nk=1\r\n;";
    // 11 bytes stand before the filling and 2 follow for the line end, so the result has exactly
    // the size asked for. The size must be at least 13, or the subtraction would wrap.
    file += std::string(size - file.size() - 2, 'x');
    file += "\r\n";
    return file;
}

// A file larger than the 1 MB kept in memory is read and written line by line, with the same
// answers and the same edits as a small one: every entry reads as written.
TEST_F(ProfileFiles, AFileBeyondOneMegabyteReadsAndWritesAsAnyOther) {
    // The first size is chosen to end just beyond the limit, the second well beyond it at 3145728
    // bytes.
    for (const std::size_t size : {std::size_t{1048576}, std::size_t{3 << 20}}) {
        SCOPED_TRACE(size);
        // Sections of other programs fill the file; a CR-only line and a quoted value sit in ours.
        std::string file = FileOfSize(size - 60);
        // These lines have 62 bytes and follow a filling of size - 60, so the first file has
        // 1048578 bytes, two more than 1 MB. The edits below do not bring it back under the limit.
        file += "[Other]\r\nk=other\r\n[Zanto]\r\nPWProtected=1\rName=\"a b \"\r\n\r\n;end\r\n";
        writeFile("windows/control.ini", file);
        EXPECT_EQ(win16::GetPrivateProfileInt("zanto", "pwprotected", 0, "control.ini"), 1u);
        // This entry is at the very start of the file and the ones in [Zanto] are at its end, so a
        // search that covered only one of the two would fail.
        EXPECT_EQ(win16::GetPrivateProfileInt("z", "k", 7, "control.ini"), 1u);
        char buffer[64] = "";
        EXPECT_EQ(win16::GetPrivateProfileString("Zanto", "Name", "d", buffer, sizeof buffer, "control.ini"), 4);
        EXPECT_STREQ(buffer, "a b ");
        EXPECT_EQ(win16::GetPrivateProfileString("Zanto", "None", "d ", buffer, sizeof buffer, "control.ini"), 1);
        EXPECT_STREQ(buffer, "d");
        // 11 + 1 for PWProtected and its zero and 4 + 1 for Name make 17.
        EXPECT_EQ(win16::GetPrivateProfileString("Zanto", nullptr, "", buffer, sizeof buffer, "control.ini"), 17);
        EXPECT_EQ(std::string(buffer, 18), "PWProtected\0Name\0\0"s);
        // Of the 8 bytes two are kept for the closing zeros, so 6 are left for the names: "z", a
        // zero and "Othe".
        EXPECT_EQ(win16::GetPrivateProfileString(nullptr, nullptr, "", buffer, 8, "control.ini"), 6);
        EXPECT_EQ(std::string(buffer, 4), "z\0Ot"s);

        // A changed value, a new key (before the blank line and the comment), a new section and a
        // deleted key, each byte for byte as the editor of a small file makes it.
        EXPECT_TRUE(win16::WritePrivateProfileString("Zanto", "PWProtected", "0", "control.ini"));
        EXPECT_TRUE(win16::WritePrivateProfileString("Zanto", "Speed", "5", "control.ini"));
        EXPECT_TRUE(win16::WritePrivateProfileString("New", "k", "v", "control.ini"));
        EXPECT_TRUE(win16::WritePrivateProfileString("Other", "k", nullptr, "control.ini"));
        EXPECT_TRUE(win16::WritePrivateProfileString("Zanto", "Speed", "5", "control.ini"));  // unchanged
        // [Other] has lost its only key but keeps its header, because deleting a key does not
        // remove the section. PWProtected still ends in a lone CR, while the new line for Speed
        // ends in CR and LF.
        const std::string expected = FileOfSize(size - 60) +
                                     "[Other]\r\n[Zanto]\r\nPWProtected=0\rName=\"a b \"\r\nSpeed=5\r\n\r\n;end\r\n"
                                     "[New]\r\nk=v\r\n";
        // Compared inside EXPECT_TRUE so that a failure prints the last 120 bytes and not
        // megabytes of filling.
        EXPECT_TRUE(control() == expected) << control().substr(control().size() - 120);
        EXPECT_EQ(win16::GetPrivateProfileInt("zanto", "pwprotected", 1, "control.ini"), 0u);
        EXPECT_EQ(windowsFolder(), (std::vector<std::string>{".control.ini.lock", "control.ini"}));
    }
}

// A control.ini saved as UTF-8 (with a byte-order mark or without) is read as it is, said once
// on stderr with the command that converts it, and never written.
TEST_F(ProfileFiles, AUtf8FileIsToldOnceAndNeverWritten) {
    struct Case {
        const char* what;
        std::string file;
        // Decides everything below: whether the write is refused, whether the file stays as it was
        // and whether anything is reported.
        bool utf8;
    } cases[] = {
        {"UTF-8 Japanese", "[ScreenSaver.Zanto]\r\n\xE3\x82\xB9\xE3\x83\x94\xE3\x83\xBC\xE3\x83\x89=5\r\nPWProtected=1\r\n", true},
        {"a byte-order mark", "\xEF\xBB\xBF[ScreenSaver.Zanto]\r\nPWProtected=1\r\n", true},
        {"Shift-JIS", "[ScreenSaver.Zanto]\r\n\x83\x58\x83\x73\x81\x5B\x83\x68=5\r\nPWProtected=1\r\n", false},
        {"ASCII", "[ScreenSaver.Zanto]\r\nPWProtected=1\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile("windows/control.ini", c.file);
        testing::internal::CaptureStderr();
        // Three reads, so that a message repeated at each of them would show in the line count
        // below.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(win16::GetPrivateProfileInt("ScreenSaver.Zanto", "PWProtected", 0, "control.ini"), 1u);
        const bool written = win16::WritePrivateProfileString("ScreenSaver.Zanto", "PWProtected", "0", "control.ini");
        const std::string told = testing::internal::GetCapturedStderr();
        EXPECT_EQ(written, !c.utf8);
        // The file is unchanged exactly when it is UTF-8. The other two files must differ, which
        // proves that their write did happen.
        EXPECT_EQ(control() == c.file, c.utf8);
        if (!c.utf8) {
            EXPECT_EQ(told, "");
            continue;
        }
        const std::string path = (windowsDir() / "control.ini").string();
        const std::string iconv = "iconv -f UTF-8 -t CP932 ";
        EXPECT_NE(told.find("is UTF-8 text"), std::string::npos) << told;
        // With a byte-order mark the command first cuts it off with sed, because CP932 has no such
        // character and iconv would fail on it. Both forms write to a new name ending in .sjis,
        // since a redirection onto the file being read would empty it.
        EXPECT_NE(told.find(c.file[0] == '\xEF' ? "sed '1s/^\\xEF\\xBB\\xBF//' " + path + " | " + iconv + "> " + path + ".sjis"
                                                : iconv + path + " > " + path + ".sjis"),
                  std::string::npos)
            << told;
        // Said once, then the failed write like any other.
        EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 2) << told;
        EXPECT_NE(told.find("cannot write the profile " + path + ": it is UTF-8 text"), std::string::npos) << told;
    }
}

// ---- Failed writes -----------------------------------------------------------------------------

// What stands where control.ini should be, so that no write can store it (root included).
struct Obstacle {
    const char* what;
    // Runs after the old obstacle is gone, so it finds the path free.
    std::function<void(const fs::path&)> make;  // given the host path of control.ini
    const char* reason;                         // as the report gives it
};

TEST_F(ProfileFiles, AFailedWriteGivesFalseAndSaysWhy) {
    // Obstacles of this kind are used instead of file permissions, which do not stop root.
    const std::vector<Obstacle> obstacles = {
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "Is a directory"},
        {"a dangling link", [](const fs::path& p) { fs::create_symlink("gone/control.ini", p); },
         "No such file or directory"},
        {"a link to a folder",
         [](const fs::path& p) {
             fs::create_directory(p.parent_path() / "folder");
             fs::create_symlink("folder", p);
         },
         "Is a directory"},
    };
    for (const Obstacle& obstacle : obstacles) {
        const fs::path path = windowsDir() / "control.ini";
        // Removes a link itself and not what it leads to, so the folder behind the last obstacle
        // needs the separate call that follows.
        fs::remove_all(path);
        fs::remove_all(windowsDir() / "folder");
        obstacle.make(path);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(win16::WritePrivateProfileString("z", "k", "1", "control.ini")) << obstacle.what;
        const std::string told = testing::internal::GetCapturedStderr();
        EXPECT_NE(told.find(path.string()), std::string::npos) << obstacle.what << ": " << told;
        EXPECT_NE(told.find(obstacle.reason), std::string::npos) << obstacle.what << ": " << told;
        // One failure gives one line, however many steps the write goes through.
        EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
        // Reads give the defaults, and nothing was made.
        EXPECT_EQ(win16::GetPrivateProfileInt("z", "k", 9, "control.ini"), 9u) << obstacle.what;
        // The writer must not create the missing folder in order to satisfy the dangling link.
        EXPECT_FALSE(fs::exists(windowsDir() / "gone")) << obstacle.what;
    }
    EXPECT_NE(trace().find(TraceLine(TraceEvent::ProfileWriteFailed, "\"z\" \"k\"")), std::string::npos) << trace();
    // The trace covers all three attempts, and none of them may look like a write that was made.
    EXPECT_EQ(trace().find(TraceLine(TraceEvent::ProfileWrite, "\"")), std::string::npos) << trace();
}

// Runs `body` in a child process whose files may not grow past `bytes` (a full disk, as far as
// the writer can tell, for root too); its exit status, and what it said on stderr.
std::pair<int, std::string> InChildWithFileLimit(rlim_t bytes, bool killedAtTheLimit,
                                                 const std::function<bool()>& body) {
    // The array hides the function of the same name, which is why the call below is written
    // ::pipe.
    int pipe[2];
    EXPECT_EQ(::pipe(pipe), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipe[0]);
        ::dup2(pipe[1], 2);
        // A child killed at the limit would otherwise be able to leave a core file, perhaps in a
        // folder whose names the test compares.
        const rlimit none{0, 0};
        ::setrlimit(RLIMIT_CORE, &none);
        // At the limit the system sends SIGXFSZ. Its default action kills the process in the
        // middle of a write. When it is ignored, the write call fails with EFBIG instead and the
        // writer can clean up and report it.
        std::signal(SIGXFSZ, killedAtTheLimit ? SIG_DFL : SIG_IGN);
        // The limit is set last, just before the body runs, and it holds for this child alone. It
        // counts for regular files, so the pipe can still take any amount of text.
        const rlimit limit{bytes, bytes};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(body() ? 0 : 1);
    }
    ::close(pipe[1]);
    std::string told;
    char buffer[4096];
    // The loop ends when the child has gone and the last writing end is closed, which is why the
    // parent closes its own copy first. Reading comes before waitpid because a child with much to
    // say would block on a full pipe and not exit.
    for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;) told.append(buffer, got);
    ::close(pipe[0]);
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, 0), pid);
    // The raw status is handed back, since callers need to tell an exit from a death by signal.
    return {status, told};
}

// The names in a folder but the session's own subfolders.
std::vector<std::string> NamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // Unlike the list in the fixture, this one keeps links and other folders, which the test
        // for leftover files depends on.
        if (name != "system" && name != "zanto") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(ProfileFiles, AFullDiskLeavesTheOldFileWholeAndSaysSo) {
    writeFile("windows/control.ini", "[z]\r\nk=1\r\n");
    const auto [status, text] = InChildWithFileLimit(64, false, [] {
        // The new file would need 209 bytes and the limit is 64. The result is negated so that the
        // child exits with 0 when the write has failed as expected.
        return !win16::WritePrivateProfileString("z", "k", std::string(200, 'v').c_str(), "control.ini");
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(control(), "[z]\r\nk=1\r\n");
    // The half-written temporary file was removed by the writer itself, since the signal was
    // ignored and it lived on.
    EXPECT_EQ(NamesIn(windowsDir()), (std::vector<std::string>{".control.ini.lock", "control.ini"}));
    EXPECT_NE(text.find((windowsDir() / "control.ini").string()), std::string::npos) << text;
    // The system's text for EFBIG, which shows that the real cause reaches the report.
    EXPECT_NE(text.find("File too large"), std::string::npos) << text;
}

// ---- Temporary files of writers that died ------------------------------------------------------

TEST_F(ProfileFiles, AWriteRemovesWhatKilledWritersLeft) {
    writeFile("windows/control.ini", "[z]\r\nk=1\r\n");
    // A writer killed in the middle of writing its temporary file (at the file size limit).
    const int status = InChildWithFileLimit(64, true, [] {
        return win16::WritePrivateProfileString("z", "k", std::string(200, 'v').c_str(), "control.ini");
    }).first;
    // The rest of the test makes sense only if the child died from this very signal.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    std::vector<std::string> left = NamesIn(windowsDir());
    std::erase(left, ".control.ini.lock");
    std::erase(left, "control.ini");
    ASSERT_EQ(left.size(), 1u);  // the killed writer's temporary file
    EXPECT_EQ(left[0].substr(0, 13), ".control.ini.");
    // 13 bytes of prefix and 6 characters that vary from writer to writer.
    EXPECT_EQ(left[0].size(), 19u) << left[0];

    // Names of the same shape from other writers, and names that only look alike, stay.
    writeFile("windows/.control.ini.Ab12Z9", "[z]\r\nk=ha");
    // Each of these misses the pattern in one way: five or seven characters at the end, a hyphen
    // among them, none at all, no leading dot, another profile's name, or two dots. The file
    // .control.ini.Ab12Z9 fits the pattern and is not in this list, so the write must remove it
    // along with the killed writer's file.
    const std::vector<std::string> kept = {
        ".control.ini.Ab12Z",   ".control.ini.Ab12Z9x", ".control.ini.Ab-2Z9", ".control.ini.",
        "control.ini.Ab12Z9",   ".system.ini.Ab12Z9",   "..control.ini.Ab12Z9",
    };
    for (const std::string& name : kept) writeFile("windows/" + name, "x");
    // This folder and the link after it have names of the right shape but are not regular files,
    // so the cleanup has to leave them.
    fs::create_directory(windowsDir() / ".control.ini.Fo1der");
    fs::create_symlink("control.ini", windowsDir() / ".control.ini.L1nk00");

    ASSERT_TRUE(win16::WritePrivateProfileString("z", "k", "2", "control.ini"));
    EXPECT_EQ(control(), "[z]\r\nk=2\r\n");
    std::vector<std::string> expected = kept;
    // The lock has the same prefix but only four characters after it, so it does not count as a
    // temporary file.
    expected.insert(expected.end(), {".control.ini.Fo1der", ".control.ini.L1nk00",
                                     ".control.ini.lock", "control.ini"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(NamesIn(windowsDir()), expected);
}

// ---- Owner and mode ----------------------------------------------------------------------------

// The umask for one scope.
class Umask {
public:
    // umask sets the new mask and returns the old one in a single call. The mask belongs to the
    // whole process, so it has to be put back before other tests make files.
    explicit Umask(mode_t mask) : old_(::umask(mask)) {}
    ~Umask() { ::umask(old_); }

private:
    mode_t old_;
};

// Keeps the permission bits with the set-id and sticky bits and drops the file type, so the result
// compares directly with numbers such as 0644.
mode_t ModeOf(const fs::path& path) { return StatOf(path).st_mode & 07777; }

// The desktop's password entry, "スクリーン セーバー" / "パスワード" in CP932.
const char* const kPasswordSection =
    "\x83\x58\x83\x4E\x83\x8A\x81\x5B\x83\x93\x20\x83\x5A\x81\x5B\x83\x6F\x81\x5B";
const char* const kPasswordKey = "\x83\x70\x83\x58\x83\x8F\x81\x5B\x83\x68";

TEST_F(ProfileFiles, ANewFileHonoursTheUmask) {
    // The expected mode is 0666 without the bits of the mask, so 027 gives 0640.
    const std::vector<std::pair<mode_t, mode_t>> cases = {
        {022, 0644}, {002, 0664}, {077, 0600}, {027, 0640}, {0, 0666}};
    for (const auto& [mask, mode] : cases) {
        // The file must be new in each round, because a write to an existing one keeps that file's
        // mode and the mask would not matter.
        fs::remove(windowsDir() / "control.ini");
        {
            // The object needs a name: an unnamed one would be destroyed at the end of this
            // statement and the mask would be back before the write.
            const Umask scope(mask);
            ASSERT_TRUE(win16::WritePrivateProfileString("z", "k", "1", "control.ini"));
        }
        EXPECT_EQ(ModeOf(windowsDir() / "control.ini"), mode) << std::oct << mask;
    }
}

TEST_F(ProfileFiles, AFileHoldingThePasswordIsTheOwnersAlone) {
    const fs::path path = windowsDir() / "control.ini";
    {
        const Umask scope(002);
        ASSERT_TRUE(win16::WritePrivateProfileString(kPasswordSection, kPasswordKey, "x!7", "control.ini"));
    }
    // The mask alone would have given 0664, so the narrower mode comes from the entry that was
    // stored.
    EXPECT_EQ(ModeOf(path), 0600u);

    // An existing file loses its group and other bits when a write leaves a password in it.
    struct Case {
        const char* what;
        std::string before;
        const char* section;
        const char* key;
        mode_t mode;
        mode_t after;
    };
    const std::string stored = "[" + std::string(kPasswordSection) + "]\r\n" + kPasswordKey + "=x!7\r\n";
    // What counts is whether the new file holds the password, not which entry was written: the
    // second case changes only z and still ends at 0600. Only group and other bits are taken away,
    // so 0740 becomes 0700 and not 0600.
    const std::vector<Case> cases = {
        {"the password written", "[z]\r\nk=1\r\n", kPasswordSection, kPasswordKey, 0664, 0600},
        {"a setting beside a password", stored, "z", "k", 0644, 0600},
        {"a setting, no password", "[z]\r\nk=1\r\n", "z", "k", 0664, 0664},
        {"owner bits kept", "[z]\r\nk=1\r\n", kPasswordSection, kPasswordKey, 0740, 0700},
    };
    for (const Case& c : cases) {
        writeFile("windows/control.ini", c.before);
        // Set after the file is written and before the profile write, so this is the mode the
        // profile code finds.
        fs::permissions(path, static_cast<fs::perms>(c.mode));
        // The value differs from what is stored in all four cases, since an unchanged value would
        // leave the file and its mode alone.
        ASSERT_TRUE(win16::WritePrivateProfileString(c.section, c.key, "y!8", "control.ini")) << c.what;
        EXPECT_EQ(ModeOf(path), c.after) << c.what;
    }
}

TEST_F(ProfileFiles, AReplacedFileKeepsItsModeAndOwner) {
    const fs::path path = windowsDir() / "control.ini";
    writeFile("windows/control.ini", "[z]\r\nk=1\r\n");
    // A mode unlike what a usual umask of 022 would give a new file, so a replacement with fresh
    // default permissions would be noticed.
    fs::permissions(path, static_cast<fs::perms>(0640));
    // Only root can give a file away, so the owner part runs only then.
    const bool root = ::geteuid() == 0;
    if (root) {
        // Root edits a user's file (and the user's folder): both stay the user's.
        ASSERT_EQ(::chown(path.c_str(), 4321, 4322), 0);
        ASSERT_EQ(::chown(windowsDir().c_str(), 4321, 4322), 0);
    }
    ASSERT_TRUE(win16::WritePrivateProfileString("z", "k", "2", "control.ini"));
    EXPECT_EQ(control(), "[z]\r\nk=2\r\n");
    // The mode is read after the write and is checked for all users, before the skip ends the
    // test.
    const struct stat info = StatOf(path);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    if (!root) GTEST_SKIP() << "the owner part needs root";
    EXPECT_EQ(info.st_uid, 4321u);
    EXPECT_EQ(info.st_gid, 4322u);
    // The lock beside it stays usable by the folder's owner.
    const struct stat lock = StatOf(windowsDir() / ".control.ini.lock");
    // Root created the lock, yet it belongs to the folder's owner. Owned by root, it could keep
    // that user from locking the profile later.
    EXPECT_EQ(lock.st_uid, 4321u);
}

// ---- The password in the trace -----------------------------------------------------------------

TEST_F(ProfileFiles, ThePasswordEntryIsTracedMasked) {
    // The blank and the tab are part of the argument but not of the section's name, so the
    // password has to be recognised after trimming.
    const std::string section = " " + std::string(kPasswordSection) + "\t";
    ASSERT_TRUE(win16::WritePrivateProfileString(section.c_str(), kPasswordKey, "Qz!9", "control.ini"));
    // Another key in the same section is traced in clear, as the masking depends on both names.
    ASSERT_TRUE(win16::WritePrivateProfileString(kPasswordSection, "Other", "Qz!8", "control.ini"));
    ASSERT_TRUE(win16::WritePrivateProfileString(kPasswordSection, kPasswordKey, nullptr, "control.ini"));
    const std::string t = trace();
    // The trace is in UTF-8 and shows the tab as \x09. The mask has eight stars for a value of
    // four characters, so it does not give the length away, and the line end that is added makes
    // sure that nothing follows it.
    EXPECT_NE(t.find(TraceLine(TraceEvent::ProfileWrite, "\" スクリーン セーバー\\x09\" \"パスワード\" \"********\"") + "\n"),
              std::string::npos)
        << t;
    // The value must not appear anywhere in the trace, in whatever kind of line.
    EXPECT_EQ(t.find("Qz!9"), std::string::npos) << t;
    EXPECT_NE(t.find(TraceLine(TraceEvent::ProfileWrite, "\"スクリーン セーバー\" \"Other\" \"Qz!8\"") + "\n"),
              std::string::npos) << t;
    // A deletion has no value to hide and is shown as null without a mask.
    EXPECT_NE(t.find(TraceLine(TraceEvent::ProfileWrite, "\"スクリーン セーバー\" \"パスワード\" null") + "\n"),
              std::string::npos) << t;
}


// ---- Entries that stand in for the file's --------------------------------------------------------

TEST_F(ProfileFiles, AnOverrideIsReadInPlaceOfTheFileAndNeverWritten) {
    // Three entries: one gets a number as its override, one gets a text, and Other gets none and
    // must keep coming from the file.
    const std::string file = "[Zanto]\r\nSpeed=5\r\nName=file\r\nOther=7\r\n";
    writeFile("windows/control.ini", file);
    ASSERT_TRUE(profile::OverrideEntry("control.ini", "zanto", " SPEED ", "-1"));
    ASSERT_TRUE(profile::OverrideEntry("CONTROL.INI", "Zanto", "Name", "given"));
    // An override can supply an entry that the file does not have. Its text is parsed like a
    // stored one, so "12abc" gives 12.
    ASSERT_TRUE(profile::OverrideEntry("control.ini", "Zanto", "Missing", "12abc"));

    // Names match as the file's do, and every spelling of the file's name finds it.
    EXPECT_EQ(win16::GetPrivateProfileInt("Zanto", "Speed", 3, "control.ini"), 65535u);
    EXPECT_EQ(win16::GetPrivateProfileInt("ZANTO", "speed", 3, "C:\\WINDOWS\\CONTROL.INI"), 65535u);
    EXPECT_EQ(win16::GetPrivateProfileInt("Zanto", "Missing", 3, "control.ini"), 12u);
    EXPECT_EQ(win16::GetPrivateProfileInt("Zanto", "Other", 3, "control.ini"), 7u);
    // Another file, or another section, is read as it is.
    writeFile("windows/other.ini", file);
    EXPECT_EQ(win16::GetPrivateProfileInt("Zanto", "Speed", 3, "other.ini"), 5u);
    // There is no section Zant in the file either, so the default comes back. A match on the
    // beginning of the name would have given 65535.
    EXPECT_EQ(win16::GetPrivateProfileInt("Zant", "Speed", 3, "control.ini"), 3u);
    char buffer[5];
    // The value of an override is cut to the buffer like any other: "given" needs six bytes and
    // five are there.
    EXPECT_EQ(win16::GetPrivateProfileString("Zanto", "Name", "d", buffer, sizeof buffer, "control.ini"), 4);
    EXPECT_STREQ(buffer, "give");
    // A list is the file's.
    char list[32];
    // 6 + 5 + 6 = 17 for Speed, Name and Other with their zeros. Missing is not in the list,
    // although a read of that key finds a value.
    EXPECT_EQ(win16::GetPrivateProfileString("Zanto", nullptr, "", list, sizeof list, "control.ini"), 17);
    EXPECT_EQ(std::string(list, 18), "Speed\0Name\0Other\0\0"s);

    // A write reaches the file and leaves the override in force.
    ASSERT_TRUE(win16::WritePrivateProfileString("Zanto", "Speed", "9", "control.ini"));
    // The file has the 9 that was written and not the -1 of the override, so the edit works on the
    // file's own bytes.
    EXPECT_EQ(control(), "[Zanto]\r\nSpeed=9\r\nName=file\r\nOther=7\r\n");
    // The caller does not get back the 9 just written, as the override still comes first.
    EXPECT_EQ(win16::GetPrivateProfileInt("Zanto", "Speed", 3, "control.ini"), 65535u);
    // A second override of an entry replaces the first.
    ASSERT_TRUE(profile::OverrideEntry("control.ini", "Zanto", "speed", "20"));
    EXPECT_EQ(win16::GetPrivateProfileInt("Zanto", "Speed", 3, "control.ini"), 20u);
    EXPECT_EQ(control(), "[Zanto]\r\nSpeed=9\r\nName=file\r\nOther=7\r\n");

    // The next session starts without them.
    win16::host::ResetAllTables();
    EXPECT_EQ(win16::GetPrivateProfileInt("Zanto", "Speed", 3, "control.ini"), 9u);
    EXPECT_EQ(win16::GetPrivateProfileInt("Zanto", "Missing", 3, "control.ini"), 3u);
}

TEST_F(ProfileFiles, AnOverrideNeedsAFileSectionAndKey) {
    // A name that is empty, or empty after trimming, could match no entry. The last two calls are
    // refused for their file: one is on another drive and one has no name.
    EXPECT_FALSE(profile::OverrideEntry("control.ini", "", "Speed", "1"));
    EXPECT_FALSE(profile::OverrideEntry("control.ini", "Zanto", " ", "1"));
    EXPECT_FALSE(profile::OverrideEntry("D:\\CONTROL.INI", "Zanto", "Speed", "1"));
    EXPECT_FALSE(profile::OverrideEntry("", "Zanto", "Speed", "1"));
    // No control.ini was written in this test, so the default shows that none of the four refused
    // calls left an override behind.
    EXPECT_EQ(win16::GetPrivateProfileInt("Zanto", "Speed", 3, "control.ini"), 3u);
}

}  // namespace
