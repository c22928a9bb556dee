// The modal loops of DialogBox and MessageBox: each message they take goes to the WH_MSGFILTER
// hook first, with the loop's code; a hook that claims a message keeps it from the dialog; and
// the owner's timers go on ticking behind the dialog.
#include <string>
#include <vector>

#include "win16/user/dialog_fixture.h"

namespace zanto::test {
namespace {

using Lines = std::vector<std::string>;

Lines g_hooked;           // "code message wParam" of the keys and ticks the hook saw
bool g_claimEnter = false;  // the hook consumes Enter going down
int g_ownerTicks = 0;

std::string Describe(SHORT code, const MSG& m) {
    const char* name = m.message == WM_KEYDOWN ? "WM_KEYDOWN"
                       : m.message == WM_KEYUP ? "WM_KEYUP"
                       : m.message == WM_CHAR  ? "WM_CHAR"
                       : m.message == WM_TIMER ? "WM_TIMER"
                                               : nullptr;
    if (!name) return {};
    return std::to_string(code) + " " + name + " " + std::to_string(m.wParam);
}

LRESULT CALLBACK Filter(SHORT code, WPARAM wParam, LPARAM lParam) {
    const MSG& m = *static_cast<const MSG*>(LParamToPtr(lParam));
    if (std::string line = Describe(code, m); !line.empty()) g_hooked.push_back(line);
    if (g_claimEnter && m.message == WM_KEYDOWN && m.wParam == VK_RETURN) return TRUE;
    return DefHookProc(code, wParam, lParam, nullptr);
}

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) ++g_ownerTicks;
    return DefWindowProc(window, message, wParam, lParam);
}

DialogSpec OkCancel() {
    DialogSpec layout{kDialogStyle, 10, 10, 160, 80, "Modal", 0, {}, {}};
    layout.items = {Button(IDOK, 10, 50, BS_DEFPUSHBUTTON, "OK"),
                    Button(IDCANCEL, 60, 50, BS_PUSHBUTTON, "Cancel")};
    return layout;
}

class ModalTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        g_hooked.clear();
        g_claimEnter = false;
        g_ownerTicks = 0;
        ASSERT_EQ(SetWindowsHook(WH_MSGFILTER, Filter), nullptr);
        WNDCLASS wc;
        wc.lpfnWndProc = OwnerProc;
        wc.lpszClassName = "ModalOwner";
        ASSERT_TRUE(RegisterClass(&wc));
        owner = CreateWindow("ModalOwner", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, HWND(),
                             HMENU(), HINSTANCE(), nullptr);
        ASSERT_TRUE(owner);
    }
    void TearDown() override {
        UnhookWindowsHook(WH_MSGFILTER, Filter);
        DialogTest::TearDown();
    }

    HWND owner;
};

// The hook sees each key the dialog's loop takes, in order, with MSGF_DIALOGBOX, before the
// dialog does: Enter then presses the default button.
TEST_F(ModalTest, TheHookSeesTheDialogsKeysWithTheDialogBoxCode) {
    HINSTANCE instance = load({{5, OkCancel()}});
    EndOnCommand();
    key('X');
    key(VK_RETURN);
    EXPECT_EQ(run(instance, 5, owner), IDOK);
    EXPECT_EQ(g_hooked, (Lines{"0 WM_KEYDOWN 88", "0 WM_KEYUP 88", "0 WM_KEYDOWN 13"}));
    EXPECT_TRUE(IsWindowEnabled(owner));  // enabled again once the dialog is gone
}

// A message the hook claims never reaches the dialog: Enter does nothing, Esc cancels.
TEST_F(ModalTest, AKeyTheHookClaimsNeverReachesTheDialog) {
    HINSTANCE instance = load({{5, OkCancel()}});
    EndOnCommand();
    g_claimEnter = true;
    key(VK_RETURN);
    key(VK_ESCAPE);
    EXPECT_EQ(run(instance, 5, owner), IDCANCEL);
    EXPECT_EQ(g_hooked, (Lines{"0 WM_KEYDOWN 13", "0 WM_KEYUP 13", "0 WM_KEYDOWN 27"}));
}

// Behind a dialog the owner, disabled, still gets its timer ticks through the dialog's loop,
// in due order with the dialog's own; the hook sees them all.
TEST_F(ModalTest, TheOwnersTimerTicksOnBehindTheDialog) {
    HINSTANCE instance = load({{5, OkCancel()}});
    Proc() = [](HWND d, UINT m, WPARAM w, LPARAM) {
        if (m == WM_INITDIALOG) SetTimer(d, 9, 100, nullptr);
        if (m == WM_TIMER && w == 9) {
            EXPECT_FALSE(IsWindowEnabled(GetParent(d)));
            EndDialog(d, 42);
        }
        return static_cast<BOOL>(m == WM_INITDIALOG);
    };
    SetTimer(owner, 1, 10, nullptr);
    EXPECT_EQ(run(instance, 5, owner), 42);
    // Ticks at 10, 20 ... 100; at 100 the owner's timer, set first, goes first.
    Lines expected(10, "0 WM_TIMER 1");
    expected.push_back("0 WM_TIMER 9");
    EXPECT_EQ(g_hooked, expected);
    EXPECT_EQ(g_ownerTicks, 10);
    EXPECT_EQ(backend().now(), 100u);
}

// A message box's loop calls the hook with MSGF_MESSAGEBOX; a key still going up from before
// the box reaches it first.
TEST_F(ModalTest, TheHookSeesTheMessageBoxsKeysWithTheMessageBoxCode) {
    HINSTANCE instance = load({{5, OkCancel()}});
    EndOnCommand();
    key(VK_RETURN);
    EXPECT_EQ(run(instance, 5, owner), IDOK);
    g_hooked.clear();
    key(VK_RETURN);
    EXPECT_EQ(MessageBox(owner, "Text", "Caption", MB_OK), IDOK);
    EXPECT_EQ(g_hooked, (Lines{"1 WM_KEYUP 13", "1 WM_KEYDOWN 13"}));
}

}  // namespace
}  // namespace zanto::test
