// The password scrambler: lengths kept, only accepted bytes written, letter case ignored.
#include <initializer_list>
#include <random>

#include "password/password.h"
#include "saver/saver_fixture.h"

namespace zanto::test {
namespace {

using namespace win16;

bool Accepted(BYTE t) {
    return (t >= 0x21 && t <= 0x7E && t != '=' && t != '[' && t != ']') || t == 0x91 || t == 0x92 ||
           t >= 0xA0;
}

class ScrambleTest : public SaverTest {
protected:
    void SetUp() override {
        SaverTest::SetUp();
        GetIniEntries();
    }
    std::string scrambled(std::string text) {
        text.resize(21, 0);
        ConvertString(text.data());
        return std::string(text.c_str());
    }
};

TEST(TwiddleBits, AcceptsOnlyBytesThatCanStandInAProfileValue) {
    for (int byte = 0; byte < 256; ++byte) {
        for (int operand : {0x00, 0x01, 0x5A, 0xFF, 0x1234}) {
            BYTE b = static_cast<BYTE>(byte);
            BYTE t = static_cast<BYTE>(byte ^ (operand & 0xFF));
            BOOL changed = TwiddleBits(&b, static_cast<SHORT>(operand));
            EXPECT_EQ(changed != 0, Accepted(t)) << byte << " ^ " << operand;
            EXPECT_EQ(b, changed ? t : static_cast<BYTE>(byte));
        }
    }
}

// Bytes written out, as another program reading the entry must produce them.
std::string Bytes(std::initializer_list<unsigned> bytes) {
    std::string s;
    for (unsigned b : bytes) s += static_cast<char>(b);
    return s;
}

TEST_F(ScrambleTest, EmptyAndOneByteTexts) {
    EXPECT_EQ(scrambled(""), "");
    // One byte: pass 1 only, operands n then the constant: 'A' ^ 0x01 = 0x40, 0x40 ^ 0xA7 = 0xE7.
    EXPECT_EQ(scrambled("a"), Bytes({0xE7}));
    EXPECT_EQ(scrambled("A"), Bytes({0xE7}));
}

TEST_F(ScrambleTest, TwoBytesRunBothPassesWithTheirNeighbours) {
    // Pass 1: 'A' ^ 2 ^ 0xA7 = 0xE4; 'B' ^ 2 ^ 1 = 0x41, ^ 0xE4 = 0xA5.
    // Pass 2: 0xA5 ^ 2 = 0xA7, ^ 0xA7 = 0x00 is refused, so 0xA7 stays; 0xE4 ^ 2 = 0xE6, ^ 0
    // leaves it, ^ 0xA7 = 0x41.
    EXPECT_EQ(scrambled("ab"), Bytes({0x41, 0xA7}));
}

// The stored form of typed passwords, as every program that shares the entry writes and reads
// it: the constant is fixed.
TEST_F(ScrambleTest, KnownAnswers) {
    const struct {
        const char* name;
        std::string typed;
        std::string stored;
    } cases[] = {
        {"ascii", "SECRET12", Bytes({0xB6, 0x4A, 0xFB, 0xFB, 0x58, 0xB5, 0x31, 0x32})},
        {"lower case", "secret12", Bytes({0xB6, 0x4A, 0xFB, 0xFB, 0x58, 0xB5, 0x31, 0x32})},
        // "パスワード" in CP932; its trail bytes 0x70 and 0x68 are no letters to upper-case.
        {"double-byte", Bytes({0x83, 0x70, 0x83, 0x58, 0x83, 0x8F, 0x81, 0x5B, 0x83, 0x68}),
         Bytes({0x7A, 0x54, 0xD4, 0x52, 0x53, 0x8F, 0x81, 0xDA, 0xC4, 0x92})},
        {"one byte", "a", Bytes({0xE7})},
        {"twenty bytes", "abcdefghijklmnopqrst",
         Bytes({0xE6, 0xE2, 0x52, 0xB4, 0xB0, 0x56, 0xE6, 0xBB, 0xA3, 0x56, 0xF5, 0xF1, 0x56, 0xA3, 0xAB, 0x4A,
                0xE1, 0xF6, 0x41, 0xA0})},
    };
    for (const auto& c : cases) EXPECT_EQ(scrambled(c.typed), c.stored) << c.name;
}

// The saver's own section holds its settings only: nothing there enters the stored form, which
// is shared with every other saver of the system.
TEST_F(ScrambleTest, TheSaversSectionDoesNotChangeTheStoredForm) {
    writeControlIni("[ScreenSaver.Zanto]\r\nPWKey=17\r\nPWProtected=1\r\n");
    EXPECT_EQ(scrambled("secret12"), Bytes({0xB6, 0x4A, 0xFB, 0xFB, 0x58, 0xB5, 0x31, 0x32}));
}

TEST_F(ScrambleTest, LetterCaseIsIgnoredAndLengthKept) {
    EXPECT_EQ(scrambled("Secret12"), scrambled("SECRET12"));
    EXPECT_EQ(scrambled("secret12"), scrambled("sEcReT12"));
    EXPECT_NE(scrambled("secret12"), scrambled("secret13"));
    EXPECT_EQ(scrambled("パスワード").size(), std::string("パスワード").size());
}

TEST_F(ScrambleTest, RandomTextsKeepTheInvariants) {
    std::mt19937 random(1234);
    for (int round = 0; round < 2000; ++round) {
        int n = static_cast<int>(random() % 21);
        std::string text;
        for (int i = 0; i < n; ++i) text += static_cast<char>(1 + random() % 255);
        std::string upper = text + std::string(21 - text.size(), '\0');
        AnsiUpper(upper.data());
        std::string out = scrambled(text);
        ASSERT_EQ(out.size(), text.size());  // never a zero byte
        for (std::size_t i = 0; i < out.size(); ++i) {
            BYTE o = static_cast<BYTE>(out[i]);
            // A byte outside the accepted set is one of the typed text's, left by every step.
            if (!Accepted(o)) {
                EXPECT_EQ(o, static_cast<BYTE>(upper[i])) << round << ":" << i;
            }
        }
    }
}

TEST_F(ScrambleTest, ClearPasswordLeavesNothing) {
    char buffer[21] = "typed";
    ClearPassword(buffer, sizeof buffer);
    for (char c : buffer) EXPECT_EQ(c, 0);
}

}  // namespace
}  // namespace zanto::test
