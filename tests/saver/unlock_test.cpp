// The unlock dialog and the wrong-password notice, run by the password gate.
#include "saver/saver_fixture.h"
#include "support/trace_line.h"

namespace zanto::test {
namespace {

using namespace win16;

class UnlockTest : public SaverTest {
protected:
    void SetUp() override {
        SaverTest::SetUp();
        GetIniEntries();
    }
    // Protection on, with `password` stored (nothing stored for null).
    void protect(const char* password) {
        std::string ini = "[ScreenSaver.Zanto]\r\nPWProtected=1\r\n";
        if (password) ini += "[スクリーン セーバー]\r\nパスワード=" + scrambled(password) + "\r\n";
        writeControlIni(ini);
    }
    // Starts the saver and asks the gate with a key; the input queued before goes to the dialog.
    // Whether the unlock dialog ended with 1 and the saver is closing for it. (A session that
    // ran out of input ends too, and then PeekMessage hands back WM_QUIT whatever the filter:
    // that is no unlock.)
    bool unlockWith() {
        HWND window = startSaver();
        SendMessage(window, WM_KEYDOWN, VK_SPACE, 0);
        MSG m{};
        const bool closeQueued =
            PeekMessage(&m, window, WM_CLOSE, WM_CLOSE, PM_NOREMOVE) && m.message == WM_CLOSE;
        const bool unlocked = traced(TraceLine(TraceEvent::DialogEnd, "2001 1"));
        EXPECT_EQ(closeQueued, unlocked) << "the dialog's result and the close disagree";
        return unlocked && closeQueued && bEnding;
    }
    bool traced(const std::string& what) { return trace().find(what) != std::string::npos; }
};

TEST_F(UnlockTest, TheRightPasswordInOtherCaseUnlocks) {
    protect("Secret");
    type("sECRET");
    key(VK_RETURN);
    EXPECT_TRUE(unlockWith());
    EXPECT_TRUE(traced(TraceLine(TraceEvent::DialogEnd, "2001 1")));
    EXPECT_FALSE(traced(TraceLine(TraceEvent::DialogOpen, "2002")));
    EXPECT_FALSE(traced("ECRET"));  // the typed text never reaches the trace
}

TEST_F(UnlockTest, AWrongPasswordBringsTheNoticeAndTheSaverRunsOn) {
    protect("secret");
    type("guess");
    key(VK_RETURN);  // OK
    key(VK_RETURN);  // the notice's OK
    EXPECT_FALSE(unlockWith());
    EXPECT_TRUE(traced(TraceLine(TraceEvent::DialogOpen, "2002")));
    EXPECT_TRUE(traced(TraceLine(TraceEvent::DialogEnd, "2002 1")));
    EXPECT_TRUE(traced(TraceLine(TraceEvent::DialogEnd, "2001 0")));
    EXPECT_FALSE(bNoticeUp);
    EXPECT_FALSE(bEnding);
}

TEST_F(UnlockTest, WithoutAStoredPasswordOnlyAnEmptyFieldUnlocks) {
    protect(nullptr);
    key(VK_RETURN);
    EXPECT_TRUE(unlockWith());
}

TEST_F(UnlockTest, WithoutAStoredPasswordTypedTextBringsTheNotice) {
    protect(nullptr);
    type("x");
    key(VK_RETURN);
    key(VK_ESCAPE);  // any command ends the notice
    EXPECT_FALSE(unlockWith());
    EXPECT_TRUE(traced(TraceLine(TraceEvent::DialogEnd, "2002 1")));
}

TEST_F(UnlockTest, NoInputAtAllUnlocksNothing) {
    protect("secret");
    EXPECT_FALSE(unlockWith());
    EXPECT_FALSE(traced(TraceLine(TraceEvent::DialogEnd, "2001 1")));
}

TEST_F(UnlockTest, CancelAndEscapeKeepTheSaver) {
    protect("secret");
    type("secret");
    key(VK_ESCAPE);
    EXPECT_FALSE(unlockWith());
    EXPECT_TRUE(traced(TraceLine(TraceEvent::DialogEnd, "2001 0")));
}

TEST_F(UnlockTest, OnlyTwentyBytesCanBeTyped) {
    protect("abcdefghijklmnopqrst");
    type("abcdefghijklmnopqrstuvwxy");
    key(VK_RETURN);
    EXPECT_TRUE(unlockWith());
}

TEST_F(UnlockTest, TheUnlockDialogClaimsDeactivationAndSwallowsSwitching) {
    HWND dlg = startSaver();  // any window will do as the dialog's handle here
    struct Case {
        UINT msg;
        WPARAM wParam;
        BOOL noticeUp;
        bool claimed;
    } cases[] = {
        {WM_ACTIVATE, 0, 0, true},         {WM_ACTIVATE, 0, 1, false},
        {WM_ACTIVATE, 1, 0, false},        {WM_ACTIVATEAPP, 0, 0, true},
        {WM_NCACTIVATE, 0, 0, true},       {WM_NCACTIVATE, 1, 0, false},
        {WM_SYSCOMMAND, SC_NEXTWINDOW, 0, true}, {WM_SYSCOMMAND, SC_NEXTWINDOW, 1, false},
        {WM_SYSCOMMAND, SC_PREVWINDOW, 0, true}, {WM_SYSCOMMAND, SC_CLOSE, 0, true},
        {WM_SYSCOMMAND, SC_CLOSE, 1, true},      {WM_SYSCOMMAND, SC_TASKLIST, 0, true},
        {WM_SYSCOMMAND, SC_HOTKEY, 0, true},     {WM_SYSCOMMAND, SC_MINIMIZE, 0, false},
    };
    for (const Case& c : cases) {
        bNoticeUp = c.noticeUp;
        EXPECT_EQ(DLGGETPASSWORD(dlg, c.msg, c.wParam, 0) != 0, c.claimed)
            << c.msg << " " << c.wParam << " " << c.noticeUp;
    }
    // The notice swallows switching and the task list, but lets Close through.
    bNoticeClosing = 0;
    EXPECT_NE(DLGINVALIDPASSWORD(dlg, WM_SYSCOMMAND, SC_NEXTWINDOW, 0), 0);
    EXPECT_NE(DLGINVALIDPASSWORD(dlg, WM_SYSCOMMAND, SC_TASKLIST, 0), 0);
    EXPECT_EQ(DLGINVALIDPASSWORD(dlg, WM_SYSCOMMAND, SC_CLOSE, 0), 0);
    EXPECT_NE(DLGINVALIDPASSWORD(dlg, WM_NCACTIVATE, 0, 0), 0);
    bNoticeClosing = 1;
    EXPECT_EQ(DLGINVALIDPASSWORD(dlg, WM_NCACTIVATE, 0, 0), 0);
}

}  // namespace
}  // namespace zanto::test
