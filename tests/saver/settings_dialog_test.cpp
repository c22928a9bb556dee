// The settings dialog: what it shows, what OK saves, and its password controls.
#include "saver/saver_fixture.h"
#include "support/trace_line.h"

namespace zanto::test {
namespace {

using namespace win16;

class SettingsDialogTest : public SaverTest {
protected:
    SHORT run() { return DialogBox(hMainInstance, MAKEINTRESOURCE(2003), HWND(), ScreenSaverConfigureDialog); }
    std::string setting(LPCSTR key) {
        char value[260] = {};
        GetPrivateProfileString(szAppName, key, "?", value, sizeof value, "control.ini");
        return value;
    }
};

TEST_F(SettingsDialogTest, NumbersThatAreNoUnsignedNumberAreSavedAsZero) {
    for (const char* typed : {"abc", "-5", ""}) {
        TearDown();
        SetUp();
        key(VK_DELETE);  // the tick interval's text is selected: gone
        type(typed);
        key(VK_RETURN);
        EXPECT_EQ(run(), 1);
        EXPECT_EQ(setting("タイマー"), "0") << typed;
        EXPECT_EQ(setting("スピード"), "10");  // the untouched ones keep their values
    }
}

TEST_F(SettingsDialogTest, AnEmptyFormationSettingShowsNoneAndIsSavedEmpty) {
    struct Case {
        const char* typed;  // into edit 1003, its text selected; null: untouched
        const char* saved;
    } cases[] = {{nullptr, ""}, {"（なし）", ""}, {"", ""}, {" （なし）", " （なし）"}, {"C:\\A.ZND", "C:\\A.ZND"}};
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        if (c.typed) {
            // Back from the tick interval past About and the browse button. (Its label's
            // mnemonic, Alt+F, leads to the control after the label: the browse button.)
            for (int i = 0; i < 3; ++i) key(VK_TAB, false, true);
            key(VK_DELETE);
            type(c.typed);
        }
        key(VK_RETURN);
        EXPECT_EQ(run(), 1);
        EXPECT_EQ(setting("編成ファイル"), c.saved) << (c.typed ? c.typed : "untouched");
    }
}

// A save of which only the first entries could be stored: the box, shown once the dialog's
// writes are done and before it goes, names what was stored and what was not, and the reason
// in Japanese. Here the formation path holds a line break, which no profile value can.
TEST_F(SettingsDialogTest, APartialSaveIsToldEntryByEntry) {
    SetWindowsHook(WH_MSGFILTER, [](SHORT code, WPARAM, LPARAM) -> LRESULT {
        static bool set = false;
        if (code == MSGF_DIALOGBOX && !set) {
            set = true;
            SetDlgItemText(GetActiveWindow(), 1003, "C:\\A\r\nB.ZND");
        }
        return 0;
    });
    key(VK_RETURN);  // OK: five entries stored, the sixth refused
    key(VK_RETURN);  // the box's OK
    EXPECT_EQ(run(), 1);
    const std::string t = trace();
    const std::string box = TraceLine(TraceEvent::MessageBox);
    ASSERT_NE(t.find(box), std::string::npos) << t;
    EXPECT_EQ(t.find(box), t.rfind(box)) << t;  // one box
    EXPECT_LT(t.find(box), t.find(TraceLine(TraceEvent::DialogEnd, "2003 1"))) << t;
    const std::string shown = t.substr(t.find(box), t.find('\n', t.find(box)) - t.find(box));
    for (const char* part : {"設定の一部を保存できませんでした。",
                             "C:\\\\WINDOWS\\\\CONTROL.INI: 改行や NUL を含む値、または読み戻せない名前は保存できません",
                             "保存した項目: タイマー、スピード、ユニット数、サウンド、PWProtected",
                             "保存できなかった項目: 編成ファイル"})
        EXPECT_NE(shown.find(Cp932ToUtf8(part)), std::string::npos) << Cp932ToUtf8(part) << "\n" << shown;
    EXPECT_EQ(shown.find(Cp932ToUtf8("変更は保存されず")), std::string::npos) << shown;
    EXPECT_EQ(setting("タイマー"), "10");
    EXPECT_EQ(setting("PWProtected"), "0");
    EXPECT_EQ(setting("編成ファイル"), "?");
}

TEST_F(SettingsDialogTest, ProtectionBoxFlipsTheSettingAndTheSetPasswordButton) {
    // Protection on, then the set-password button, whose dialog is cancelled at once: the
    // focus comes back to OK, so Enter saves.
    key('R', true);
    key(VK_TAB, false, true);
    key(VK_SPACE);
    key(VK_ESCAPE);
    key(VK_RETURN);
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(setting("PWProtected"), "1");
    EXPECT_NE(trace().find(TraceLine(TraceEvent::DialogEnd, "2000 0")), std::string::npos) << trace();
}

TEST_F(SettingsDialogTest, WithProtectionOffTheSetPasswordButtonIsDisabled) {
    key(VK_TAB, false, true);  // from the tick interval backwards: never onto button 109
    key(VK_TAB, false, true);
    key(VK_TAB, false, true);
    key(VK_SPACE);
    key(VK_ESCAPE);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(trace().find(TraceLine(TraceEvent::DialogOpen, "2000")), std::string::npos);
}

}  // namespace
}  // namespace zanto::test
