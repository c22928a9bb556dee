// The settings store: defaults, values read from control.ini, and 16-bit patterns written back.
#include "saver/saver_fixture.h"

namespace zanto::test {
namespace {

using SettingsTest = SaverTest;

TEST_F(SettingsTest, MissingFileGivesTheDefaults) {
    // The reset in SetUp leaves the names empty, so GetIniEntries has to load them from the string
    // table before GetIniSettings reads the settings.
    GetIniEntries();
    GetIniSettings();
    EXPECT_EQ(wElapse, 10);
    EXPECT_EQ(xSpeed, 10);
    EXPECT_EQ(xUnit_Num, 1);
    EXPECT_EQ(bSOUNDOK, 1);
    EXPECT_STREQ(szZNDfn, "");
    EXPECT_EQ(bPassword, 0);
}

TEST_F(SettingsTest, NamesAndMessagesComeFromTheStringTable) {
    GetIniEntries();
    EXPECT_STREQ(szIsPassword, "PWProtected");
    EXPECT_STREQ(szIniFile, "control.ini");
    EXPECT_STREQ(szScreenSaver, "スクリーン セーバー");
    EXPECT_STREQ(szPassword, "パスワード");
    EXPECT_STREQ(szChangePW, "パスワード変更");
    EXPECT_STREQ(szHelpFile, "control.hlp");
    EXPECT_STREQ(szBadOldPW, "古いパスワードが正しくありませんでした。.\n\n正しいパスワードを入力してください。");
    EXPECT_STREQ(szNoHelpMemory,
                 "ヘルプを起動するのに必要なメモリが足りません。.\n\nいくつかのWindowsアプリケーションを終了して、やり直してください。");
}

TEST_F(SettingsTest, ValuesAreTakenWithoutRangeChecks) {
    writeControlIni(
        "[ScreenSaver.Zanto]\r\nタイマー=65535\r\nスピード=65535\r\nユニット数=3\r\n"
        "サウンド=2\r\n編成ファイル=C:\\WINDOWS\\ZANTO\\EF58.ZND\r\nPWProtected=1\r\n");
    GetIniEntries();
    GetIniSettings();
    // The same text 65535, or 0xFFFF, stays 65535 in the unsigned wElapse but reads as -1 in the
    // signed 16-bit xSpeed.
    EXPECT_EQ(wElapse, 65535);
    EXPECT_EQ(xSpeed, -1);
    EXPECT_EQ(xUnit_Num, 3);
    // The sound flag keeps the number from the file and is not reduced to 0 or 1.
    EXPECT_EQ(bSOUNDOK, 2);
    EXPECT_STREQ(szZNDfn, "C:\\WINDOWS\\ZANTO\\EF58.ZND");
    EXPECT_EQ(bPassword, 1);
}

TEST_F(SettingsTest, SixteenBitPatternsSurviveAWriteAndARead) {
    GetIniEntries();
    // The values lie on both sides of the byte and sign boundaries. From 32768 on the pattern is
    // negative: 40000 becomes 40000 - 65536 = -25536, and must come back as that.
    for (int value : {0, 1, 10, 255, 256, 32767, 32768, 40000, 65534, 65535}) {
        win16::SHORT pattern = static_cast<win16::SHORT>(value);
        WriteProfileInt(szAppName, szXSpeedName, pattern);
        GetIniSettings();
        EXPECT_EQ(xSpeed, pattern) << value;
    }
    // Written as the unsigned decimal text of the 16 bits.
    WriteProfileInt(szAppName, szXSpeedName, -1);
    // The file text is checked directly, since a round trip alone would also pass if "-1" were
    // written and read back as -1.
    EXPECT_NE(readFile("windows/control.ini").find("スピード=65535"), std::string::npos);
}

TEST_F(SettingsTest, AFormationPathLongerThan259BytesIsCut) {
    std::string longPath(300, 'A');
    writeControlIni("[ScreenSaver.Zanto]\r\n編成ファイル=" + longPath + "\r\n");
    GetIniEntries();
    GetIniSettings();
    // 259 bytes and the terminating zero make 260, so the rest of the 300-byte path is dropped and
    // the stored text still ends properly.
    EXPECT_EQ(std::string(szZNDfn), longPath.substr(0, 259));
}

}  // namespace
}  // namespace zanto::test
