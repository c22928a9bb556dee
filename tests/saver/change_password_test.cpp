// The change-password dialog: a first password, a change, the two mistakes, clearing, help.
#include "saver/saver_fixture.h"
#include "support/trace_line.h"

namespace zanto::test {
namespace {

using namespace win16;

class ChangePasswordTest : public SaverTest {
protected:
    void SetUp() override {
        SaverTest::SetUp();
        GetIniEntries();
        MyHelpMessage = RegisterWindowMessage(szAppName);
    }
    void store(const char* password) {
        writeControlIni("[スクリーン セーバー]\r\nパスワード=" + scrambled(password) + "\r\n");
    }
    std::string stored() {
        char entry[21] = {};
        GetPrivateProfileString(szScreenSaver, szPassword, "", entry, sizeof entry, szIniFile);
        return entry;
    }
    SHORT run() {
        return DialogBox(hMainInstance, MAKEINTRESOURCE(2000), HWND(), DLGCHANGEPASSWORD);
    }
    int count(const std::string& what) {
        std::string t = trace();
        int n = 0;
        for (std::size_t at = 0; (at = t.find(what, at)) != std::string::npos; ++at) ++n;
        return n;
    }
};

TEST_F(ChangePasswordTest, AFirstPasswordIsTypedTwiceAndStoredUpperCased) {
    type("Secret");
    key(VK_TAB);
    type("sECRET");  // the typings may differ in letter case only
    key(VK_RETURN);
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(stored(), scrambled("SECRET"));
}

// Each field takes the 20 bytes of the limit, though 20 marks are wider than the field, and
// no more: the old password of 20 letters is matched, the new one of 20 stored.
TEST_F(ChangePasswordTest, EachFieldTakesTwentyCharacters) {
    store("abcdefghijklmnopqrst");
    type("abcdefghijklmnopqrstu");  // the 21st is refused
    key(VK_TAB);
    type("TSRQPONMLKJIHGFEDCBAZ");
    key(VK_TAB);
    type("tsrqponmlkjihgfedcbaz");
    key(VK_RETURN);
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(count(TraceLine(TraceEvent::MessageBox)), 0);
    EXPECT_EQ(stored(), scrambled("TSRQPONMLKJIHGFEDCBA"));
}

TEST_F(ChangePasswordTest, WithoutAPasswordEnterIsCancelUntilSomethingIsTyped) {
    key(VK_RETURN);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(stored(), "");
    EXPECT_EQ(count(TraceLine(TraceEvent::ProfileWrite)), 0);
}

TEST_F(ChangePasswordTest, AWrongOldPasswordIsToldAndAllFieldsEmptied) {
    store("old");
    type("bad");
    key(VK_TAB);
    type("new");
    key(VK_TAB);
    type("other");   // differing too: the old password is tested first
    key(VK_RETURN);  // the box
    key(VK_RETURN);  // its OK
    type("old");     // the focus is back on the emptied old field
    key(VK_TAB);
    type("new");
    key(VK_TAB);
    type("new");
    key(VK_RETURN);
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(count(TraceLine(TraceEvent::MessageBox)), 1);
    EXPECT_NE(trace().find(host::TraceText(szChangePW) + " " + host::TraceText(szBadOldPW)), std::string::npos);
    EXPECT_EQ(stored(), scrambled("new"));
}

TEST_F(ChangePasswordTest, DifferingTypingsAreToldAndTheNewFieldsEmptied) {
    store("old");
    type("OLD");  // any letter case
    key(VK_TAB);
    type("aaa");
    key(VK_TAB);
    type("bbb");
    key(VK_RETURN);
    key(VK_RETURN);
    type("ccc");  // the focus is on the emptied new field; the old field kept its text
    key(VK_TAB);
    type("ccc");
    key(VK_RETURN);
    EXPECT_EQ(run(), 1);
    EXPECT_NE(trace().find(host::TraceText(szDifferentPW)), std::string::npos);
    EXPECT_EQ(stored(), scrambled("ccc"));
}

TEST_F(ChangePasswordTest, TheRightOldPasswordAndEmptyNewOnesClearThePassword) {
    store("old");
    type("old");
    key(VK_RETURN);
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(stored(), "");
    EXPECT_NE(readFile("windows/control.ini").find("パスワード=\r\n"), std::string::npos);
}

TEST_F(ChangePasswordTest, HelpOpensThePasswordTopicAndClosingTheDialogQuitsIt) {
    bHelpOpened = 0;
    key('H', true);     // ﾍﾙﾌﾟ(H)
    key(VK_ESCAPE);     // closes the help window
    key(VK_ESCAPE);     // cancels the dialog
    EXPECT_EQ(run(), 0);
    EXPECT_NE(trace().find(TraceLine(TraceEvent::HelpOpen, "control.hlp 9000")), std::string::npos) << trace();
    EXPECT_NE(trace().find(TraceLine(TraceEvent::HelpQuit)), std::string::npos) << trace();
    EXPECT_TRUE(bHelpOpened);  // kept after the dialog closed
}

}  // namespace
}  // namespace zanto::test
