// The module's text is CP932 bytes, whichever compiler built it: the string table, the keys it
// writes to control.ini and the literals of these tests. Each expected value is written out
// byte for byte; several hold a double-byte character whose second byte is 0x5C, the backslash.
#include <string>

#include "saver/saver_fixture.h"

namespace zanto::test {
namespace {

using namespace win16;

template <std::size_t N>
std::string Bytes(const char (&s)[N]) {
    return std::string(s, N - 1);
}

class Cp932TextTest : public SaverTest {};

TEST_F(Cp932TextTest, TheStringTableHoldsCp932Bytes) {
    struct Case {
        WORD id;
        std::string bytes;
    } cases[] = {
        // 列車ﾃﾞｰﾀﾌｧｲﾙ(*.ZND)|*.ZND|ﾃﾞｰﾀ ﾌｧｲﾙ (*.dat)|*.dat|全てのﾌｧｲﾙ (*.*)|*.*|: 71 bytes
        {34, Bytes("\x97\xF1\x8E\xD4\xC3\xDE\xB0\xC0\xCC\xA7\xB2\xD9(*.ZND)|*.ZND|\xC3\xDE\xB0\xC0 "
                   "\xCC\xA7\xB2\xD9 (*.dat)|*.dat|\x91S\x82\xC4\x82\xCC\xCC\xA7\xB2\xD9 (*.*)|*.*|")},
        // 指定リソースが見つかりません。
        {7, Bytes("\x8Ew\x92\xE8\x83\x8A\x83\x5C\x81[\x83X\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8"
                  "\x82\xDC\x82\xB9\x82\xF1\x81\x42")},
        {1001, Bytes("control.ini")},
    };
    ASSERT_EQ(cases[0].bytes.size(), 71u);
    for (const Case& c : cases) {
        char text[256] = {};
        int n = LoadString(hMainInstance, c.id, text, sizeof text);
        EXPECT_EQ(std::string(text, n > 0 ? n : 0), c.bytes) << c.id;
    }
}

TEST_F(Cp932TextTest, TheSettingsKeysAreCp932Bytes) {
    EXPECT_EQ(std::string(szTimerName), Bytes("\x83^\x83\x43\x83}\x81["));                     // タイマー
    EXPECT_EQ(std::string(szXSpeedName), Bytes("\x83X\x83s\x81[\x83h"));                       // スピード
    EXPECT_EQ(std::string(szZNDName), Bytes("\x95\xD2\x90\xAC\x83t\x83@\x83\x43\x83\x8B"));  // 編成ファイル
}

TEST(Cp932Literals, ATestsOwnLiteralsAreCp932Bytes) {
    EXPECT_EQ(Bytes("ソ表"), Bytes("\x83\x5C\x95\x5C"));
    EXPECT_EQ(Bytes("ｱ円"), Bytes("\xB1\x89~"));
}

}  // namespace
}  // namespace zanto::test
