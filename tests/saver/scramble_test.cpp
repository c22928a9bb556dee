// The password scrambler: lengths kept, only accepted bytes written, letter case ignored.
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

TEST_F(ScrambleTest, EmptyAndOneByteTexts) {
    EXPECT_EQ(scrambled(""), "");
    // One byte: pass 1 only, operands n then K. 'A' ^ 1 = '@', '@' ^ K.
    BYTE expect = 'A' ^ 1;
    TwiddleBits(&expect, kDefaultScrambleKey);
    EXPECT_EQ(scrambled("a"), std::string(1, static_cast<char>(expect)));
}

TEST_F(ScrambleTest, TwoBytesRunBothPassesWithTheirNeighbours) {
    // Worked by hand through the steps: pass 1 rising, pass 2 falling.
    BYTE t[2] = {'A', 'B'};
    auto step = [](BYTE& b, int op) { TwiddleBits(&b, static_cast<SHORT>(op)); };
    step(t[0], 2), step(t[0], kDefaultScrambleKey);
    step(t[1], 2), step(t[1], 1), step(t[1], t[0]);
    step(t[1], 2), step(t[1], kDefaultScrambleKey);
    step(t[0], 2), step(t[0], 0), step(t[0], t[1]);
    EXPECT_EQ(scrambled("ab"), std::string(reinterpret_cast<char*>(t), 2));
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

TEST_F(ScrambleTest, TheKeyIsASettingWithTheDefaultValue) {
    EXPECT_EQ(ScrambleKey(), kDefaultScrambleKey);
    std::string before = scrambled("password");
    writeControlIni("[ScreenSaver.Zanto]\r\nPWKey=17\r\n");
    EXPECT_EQ(ScrambleKey(), 17);
    EXPECT_NE(scrambled("password"), before);
}

TEST_F(ScrambleTest, ClearPasswordLeavesNothing) {
    char buffer[21] = "typed";
    ClearPassword(buffer, sizeof buffer);
    for (char c : buffer) EXPECT_EQ(c, 0);
}

}  // namespace
}  // namespace zanto::test
