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
