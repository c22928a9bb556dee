// The dialog manager as programs meet it: the keyboard of dialogs, the focus rule of
// WM_INITDIALOG, default buttons, the modal loop and its owner, and how a dialog ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/trace_line.h"
#include "win16/user/dialog_fixture.h"
#include "win16/user/message_log.h"

namespace zanto::test {
namespace {

// Messages of the tests' own, clear of the dialog messages at WM_USER and WM_USER + 1.
constexpr UINT kLater = WM_USER + 100;
constexpr UINT kCheck = WM_USER + 101;

DialogSpec OkCancel(std::vector<DialogItemSpec> extra = {}) {
    DialogSpec layout{kDialogStyle, 10, 10, 160, 80, "Test", 0, {}, {}};
    layout.items = {Edit(100, 10, 10), Button(IDOK, 10, 50, BS_DEFPUSHBUTTON, "OK"),
                  Button(IDCANCEL, 60, 50, BS_PUSHBUTTON, "Cancel")};
    layout.items.insert(layout.items.end(), extra.begin(), extra.end());
    return layout;
}

TEST_F(DialogTest, MissingOrBrokenTemplateGivesMinusOne) {
    HINSTANCE instance = loadRaw(7, {0x00, 0x00, 0xC8, 0x80, 0x02});  // cut inside the header
    EXPECT_EQ(run(instance, 7), -1);
    EXPECT_EQ(run(instance, 8), -1);
    EXPECT_NE(trace().find(TraceLine(TraceEvent::DialogFail, "7")), std::string::npos);
    EXPECT_NE(trace().find(TraceLine(TraceEvent::DialogFail, "8")), std::string::npos);
}

TEST_F(DialogTest, EndDialogValueIsReturnedAndTraced) {
    HINSTANCE instance = load({{5, OkCancel()}});
    Proc() = [](HWND d, UINT m, WPARAM, LPARAM) {
        if (m == WM_INITDIALOG) EndDialog(d, 42);
        return FALSE;
    };
    EXPECT_EQ(run(instance, 5), 42);
    EXPECT_NE(trace().find(TraceLine(TraceEvent::DialogOpen, "5")), std::string::npos);
    EXPECT_NE(trace().find(TraceLine(TraceEvent::DialogEnd, "5 42")), std::string::npos);
    const std::string dialogMade = TraceLine(TraceEvent::WindowCreate, "\"#32770\"");
    EXPECT_EQ(trace().find(dialogMade), trace().rfind(dialogMade));
}

// Enter presses the default button: the template's, the one DM_SETDEFID named, a focused push
// button, or IDOK when there is none; a disabled default button takes nothing.
TEST_F(DialogTest, EnterGoesToTheDefaultButton) {
    struct Case {
        const char* name;
        DWORD okStyle;
        SHORT setDef;     // DM_SETDEFID at initialisation, 0 for none
        bool focusCancel;  // Tab twice first, onto Cancel
        bool disableOk;
        SHORT expected;    // 0: the dialog did not end (the session ended it)
    };
    const Case cases[] = {
        {"template default", BS_DEFPUSHBUTTON, 0, false, false, IDOK},
        {"no default is IDOK", BS_PUSHBUTTON, 0, false, false, IDOK},
        {"set default", BS_DEFPUSHBUTTON, IDCANCEL, false, false, IDCANCEL},
        {"focused push button", BS_DEFPUSHBUTTON, 0, true, false, IDCANCEL},
        {"disabled default", BS_DEFPUSHBUTTON, 0, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        DialogSpec layout = OkCancel();
        layout.items[1].style = kChild | WS_TABSTOP | c.okStyle;
        HINSTANCE instance = load({{5, layout}});
        static const Case* current;
        current = &c;
        Proc() = [](HWND d, UINT m, WPARAM w, LPARAM) {
            if (m == WM_INITDIALOG) {
                if (current->setDef) SendMessage(d, DM_SETDEFID, current->setDef, 0);
                if (current->disableOk) EnableWindow(GetDlgItem(d, IDOK), FALSE);
                return TRUE;
            }
            if (m == WM_COMMAND && w < 100) EndDialog(d, static_cast<SHORT>(w));
            return FALSE;
        };
        if (c.focusCancel) key(VK_TAB), key(VK_TAB);
        key(VK_RETURN);
        EXPECT_EQ(run(instance, 5), c.expected);
    }
}

TEST_F(DialogTest, EscapeSendsCancelEvenWithoutACancelButton) {
    DialogSpec layout{kDialogStyle, 0, 0, 100, 40, "No cancel", 0, {}, {Button(IDOK, 10, 10, BS_DEFPUSHBUTTON, "OK")}};
    HINSTANCE instance = load({{5, layout}, {6, OkCancel()}});
    std::vector<LPARAM> seen;
    static std::vector<LPARAM>* log;
    log = &seen;
    Proc() = [](HWND d, UINT m, WPARAM w, LPARAM l) {
        if (m == WM_COMMAND && w < 100) {
            log->push_back(l);
            EndDialog(d, static_cast<SHORT>(w));
        }
        return static_cast<BOOL>(m == WM_INITDIALOG);
    };
    key(VK_ESCAPE);
    EXPECT_EQ(run(instance, 5), IDCANCEL);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(LOWORD(static_cast<DWORD>(seen[0])), 0);  // no control sent it

    // A disabled Cancel button takes Esc away.
    Proc() = [](HWND d, UINT m, WPARAM w, LPARAM) {
        if (m == WM_INITDIALOG) EnableWindow(GetDlgItem(d, IDCANCEL), FALSE);
        if (m == WM_COMMAND && w < 100) EndDialog(d, static_cast<SHORT>(w));
        return static_cast<BOOL>(m == WM_INITDIALOG);
    };
    key(VK_ESCAPE);
    EXPECT_EQ(run(instance, 6), 0);
}

TEST_F(DialogTest, DefIdRoundTrips) {
    HINSTANCE instance = load({{5, OkCancel()}});
    static std::vector<DWORD> got;
    got.clear();
    Proc() = [](HWND d, UINT m, WPARAM, LPARAM) {
        if (m != WM_INITDIALOG) return FALSE;
        got.push_back(static_cast<DWORD>(SendMessage(d, DM_GETDEFID, 0, 0)));
        SendMessage(d, DM_SETDEFID, 2, 0);
        got.push_back(static_cast<DWORD>(SendMessage(d, DM_GETDEFID, 0, 0)));
        // The look follows: Cancel is drawn as the default button now.
        got.push_back(static_cast<DWORD>(SendDlgItemMessage(d, IDCANCEL, WM_GETDLGCODE, 0, 0)));
        got.push_back(static_cast<DWORD>(SendDlgItemMessage(d, IDOK, WM_GETDLGCODE, 0, 0)));
        EndDialog(d, 0);
        return TRUE;
    };
    run(instance, 5);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0], static_cast<DWORD>(MAKELONG(IDOK, DC_HASDEFID)));
    EXPECT_EQ(got[1], static_cast<DWORD>(MAKELONG(IDCANCEL, DC_HASDEFID)));
    EXPECT_TRUE(got[2] & DLGC_DEFPUSHBUTTON);
    EXPECT_TRUE(got[3] & DLGC_UNDEFPUSHBUTTON);
}

// The focus rule of WM_INITDIALOG: TRUE puts the focus on the first visible, enabled tab stop
// (an edit gets its text selected); FALSE leaves it where the procedure put it.
TEST_F(DialogTest, InitDialogFocusRule) {
    DialogSpec layout = OkCancel();
    layout.items.insert(layout.items.begin(), Edit(99, 10, 30));               // disabled below
    layout.items.insert(layout.items.begin(), Label(98, 0, 0, "&Name:", 0));  // no tab stop
    HINSTANCE instance = load({{5, layout}});
    static WORD focused;
    static DWORD selection;
    static BOOL returned;
    for (BOOL r : {TRUE, FALSE}) {
        returned = r;
        Proc() = [](HWND d, UINT m, WPARAM, LPARAM) {
            if (m == WM_INITDIALOG) {
                EnableWindow(GetDlgItem(d, 99), FALSE);
                SetDlgItemText(d, 100, "hello");
                if (!returned) SetFocus(GetDlgItem(d, IDCANCEL));
                PostMessage(d, kCheck, 0, 0);
                return returned;
            }
            if (m == kCheck) {
                focused = static_cast<WORD>(GetDlgCtrlID(GetFocus()));
                selection = static_cast<DWORD>(SendDlgItemMessage(d, 100, EM_GETSEL, 0, 0));
                EndDialog(d, 1);
            }
            return FALSE;
        };
        EXPECT_EQ(run(instance, 5), 1);
        if (r) {
            EXPECT_EQ(focused, 100);
            EXPECT_EQ(selection, static_cast<DWORD>(MAKELONG(0, 5)));
        } else {
            EXPECT_EQ(focused, IDCANCEL);
        }
    }
}

// Tab and Shift+Tab walk the tab stops in template order, past disabled and hidden controls,
// and wrap at both ends; the edit reached by Tab has its text selected.
TEST_F(DialogTest, TabOrderAndWrap) {
    DialogSpec layout = OkCancel({Edit(101, 10, 30), Edit(102, 90, 30)});
    HINSTANCE instance = load({{5, layout}});
    static std::vector<WORD> order;
    order.clear();
    Proc() = [](HWND d, UINT m, WPARAM, LPARAM) {
        if (m == WM_INITDIALOG) {
            EnableWindow(GetDlgItem(d, 101), FALSE);
            SetDlgItemText(d, 102, "abc");
            return TRUE;
        }
        return FALSE;
    };
    SetWindowsHook(WH_MSGFILTER, [](SHORT, WPARAM, LPARAM l) -> LRESULT {
        auto* m = static_cast<MSG*>(LParamToPtr(l));
        if (m->message == WM_KEYUP) order.push_back(static_cast<WORD>(GetDlgCtrlID(GetFocus())));
        return 0;
    });
    for (int i = 0; i < 4; ++i) key(VK_TAB);
    for (int i = 0; i < 5; ++i) key(VK_TAB, true);
    run(instance, 5);
    EXPECT_EQ(order, (std::vector<WORD>{IDOK, IDCANCEL, 102, 100, 102, IDCANCEL, IDOK, 100, 102}));
}

TEST_F(DialogTest, ArrowsMoveWithinAGroup) {
    DialogSpec layout{kDialogStyle, 0, 0, 160, 80, "Group", 0, {}, {}};
    layout.items = {
        {10, 10, 60, 10, 10, kChild | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, host::kItemButton, "A"},
        {10, 20, 60, 10, 11, kChild | BS_AUTORADIOBUTTON, host::kItemButton, "B"},
        {10, 30, 60, 10, 12, kChild | BS_AUTORADIOBUTTON, host::kItemButton, "C"},
        {10, 50, 40, 14, IDOK, kChild | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, host::kItemButton, "OK"},
    };
    HINSTANCE instance = load({{5, layout}});
    static std::vector<UINT> checks;
    Proc() = [](HWND d, UINT m, WPARAM w, LPARAM) {
        if (m == WM_COMMAND && w == IDOK) {
            checks = {IsDlgButtonChecked(d, 10), IsDlgButtonChecked(d, 11), IsDlgButtonChecked(d, 12)};
            EndDialog(d, static_cast<SHORT>(GetDlgCtrlID(GetFocus())));
        }
        return static_cast<BOOL>(m == WM_INITDIALOG);
    };
    key(VK_DOWN);
    key(VK_DOWN);
    key(VK_DOWN);  // wraps to A
    key(VK_UP);    // back to C
    key(VK_RETURN);
    EXPECT_EQ(run(instance, 5), 12);
    EXPECT_EQ(checks, (std::vector<UINT>{0, 0, 1}));
}

// Alt+letter finds the control whose text has that mnemonic, '&' or the 0x1E/0x1F marks; a
// label hands the focus to the next tab stop after it, a push button is pressed, a check box
// is focused and changed. A plain letter does the same where the focus takes no characters.
TEST_F(DialogTest, Mnemonics) {
    DialogSpec layout = OkCancel();
    layout.items.push_back(Label(200, 0, 30, "\x8c\xc3\x82\xa2(\x1eO\x1f\xb7):"));
    layout.items.push_back(Edit(201, 60, 30));
    layout.items.push_back({0, 70, 80, 10, 202, kChild | WS_TABSTOP | BS_AUTOCHECKBOX, host::kItemButton, "&Sound"});
    layout.items.push_back(Button(203, 100, 50, BS_PUSHBUTTON, "&Help"));
    HINSTANCE instance = load({{5, layout}});
    static std::vector<WORD> log;
    log.clear();
    Proc() = [](HWND d, UINT m, WPARAM w, LPARAM) {
        if (m == WM_COMMAND && HIWORD(0) == 0 && (w == 202 || w == 203)) log.push_back(w);
        if (m == kCheck) {
            log.push_back(static_cast<WORD>(GetDlgCtrlID(GetFocus())));
            log.push_back(static_cast<WORD>(IsDlgButtonChecked(d, 202)));
            EndDialog(d, 1);
        }
        return static_cast<BOOL>(m == WM_INITDIALOG);
    };
    SetWindowsHook(WH_MSGFILTER, [](SHORT, WPARAM, LPARAM l) -> LRESULT {
        auto* m = static_cast<MSG*>(LParamToPtr(l));
        if (m->message == WM_SYSKEYUP || (m->message == WM_KEYUP && m->wParam != VK_TAB))
            log.push_back(static_cast<WORD>(0xF000 | GetDlgCtrlID(GetFocus())));
        if (m->message == WM_KEYUP && m->wParam == 'X') PostMessage(GetParent(GetFocus()), kCheck, 0, 0);
        return 0;
    });
    key('O', false, true);   // the label: focus to edit 201
    key('S', false, true);   // check box: focused and checked
    key('H');                // plain letter on a check box: Help pressed, focus stays
    key('X');
    WINNLSEnableIME(HWND(), FALSE);  // the keys type their letters
    EXPECT_EQ(run(instance, 5), 1);
    EXPECT_EQ(log, (std::vector<WORD>{0xF000 | 201, 202, 0xF000 | 202, 203, 0xF000 | 202, 0xF000 | 202, 202, 1}));
}

TEST_F(DialogTest, OwnerIsDisabledDuringAndActiveAfter) {
    HINSTANCE instance = load({{5, OkCancel()}});
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "Owner";
    RegisterClass(&wc);
    HWND owner = CreateWindow("Owner", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, HWND(), HMENU(), instance, nullptr);
    ASSERT_EQ(GetActiveWindow(), owner);
    static HWND ownerSeen;
    static BOOL enabledDuring;
    static HWND activeDuring;
    ownerSeen = owner;
    Proc() = [](HWND d, UINT m, WPARAM, LPARAM) {
        if (m == WM_INITDIALOG) PostMessage(d, kLater, 0, 0);
        if (m == kLater) {
            enabledDuring = IsWindowEnabled(ownerSeen);
            activeDuring = GetActiveWindow();
            EndDialog(d, 3);
        }
        return static_cast<BOOL>(m == WM_INITDIALOG);
    };
    HWND dialog;
    Proc() = [f = Proc(), &dialog](HWND d, UINT m, WPARAM w, LPARAM l) {
        dialog = d;
        return f(d, m, w, l);
    };
    EXPECT_EQ(run(instance, 5, owner), 3);
    EXPECT_FALSE(enabledDuring);
    EXPECT_EQ(activeDuring, dialog);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(GetActiveWindow(), owner);
}

// The modal loop runs the same machinery as GetMessage: the owner's timer keeps ticking.
TEST_F(DialogTest, OwnerTimerFiresDuringTheModalLoop) {
    HINSTANCE instance = load({{5, OkCancel()}});
    static int ticks;
    static HWND dialog;
    ticks = 0;
    WNDCLASS wc;
    wc.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_TIMER && ++ticks == 3) EndDialog(dialog, 7);
        return DefWindowProc(w, m, wp, lp);
    };
    wc.lpszClassName = "Ticker";
    RegisterClass(&wc);
    HWND owner = CreateWindow("Ticker", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, HWND(), HMENU(), instance, nullptr);
    SetTimer(owner, 1, 100, nullptr);
    Proc() = [](HWND d, UINT m, WPARAM, LPARAM) {
        dialog = d;
        return static_cast<BOOL>(m == WM_INITDIALOG);
    };
    EXPECT_EQ(run(instance, 5, owner), 7);
    EXPECT_EQ(ticks, 3);
}

// Every message of the loop reaches the hook first, with MSGF_DIALOGBOX; one it takes goes no
// further.
TEST_F(DialogTest, HookSeesEveryMessage) {
    HINSTANCE instance = load({{5, OkCancel()}});
    static std::vector<UINT> messages;
    static std::vector<SHORT> codes;
    messages.clear();
    codes.clear();
    Proc() = [](HWND d, UINT m, WPARAM w, LPARAM) {
        if (m == WM_INITDIALOG) PostMessage(d, kLater, 0, 0);
        if (m == WM_COMMAND && w < 100) EndDialog(d, static_cast<SHORT>(w));
        return static_cast<BOOL>(m == WM_INITDIALOG);
    };
    SetWindowsHook(WH_MSGFILTER, [](SHORT code, WPARAM, LPARAM l) -> LRESULT {
        auto* m = static_cast<MSG*>(LParamToPtr(l));
        messages.push_back(m->message);
        codes.push_back(code);
        return m->message == WM_KEYDOWN && m->wParam == VK_ESCAPE;  // the hook eats Esc
    });
    key(VK_ESCAPE);
    key(VK_RETURN);
    EXPECT_EQ(run(instance, 5), IDOK);
    auto count = [](UINT what) { return std::count(messages.begin(), messages.end(), what); };
    EXPECT_EQ(count(WM_KEYDOWN), 2);
    EXPECT_EQ(count(WM_KEYUP), 1);  // the loop ended on Enter before its key-up
    EXPECT_EQ(count(kLater), 1);  // posted messages too
    EXPECT_EQ(std::count(codes.begin(), codes.end(), MSGF_DIALOGBOX), static_cast<long>(codes.size()));
}

TEST_F(DialogTest, SessionEndEndsTheModalLoop) {
    HINSTANCE instance = load({{5, OkCancel()}});
    static HWND dialog;
    Proc() = [](HWND d, UINT m, WPARAM, LPARAM) {
        if (m == WM_INITDIALOG) {
            dialog = d;
            SetTimer(d, 1, 50, [](HWND, UINT, UINT, DWORD) { host::RequestEnd(); });
        }
        return static_cast<BOOL>(m == WM_INITDIALOG);
    };
    EXPECT_EQ(run(instance, 5), 0);
    EXPECT_FALSE(IsWindow(dialog));
    MSG m;
    EXPECT_FALSE(GetMessage(&m, HWND(), 0, 0));  // the program's loop sees the end too
}

// A nested dialog ends on its own; the outer one takes the activation and its focus back.
TEST_F(DialogTest, NestedDialogGivesTheActivationBack) {
    HINSTANCE instance = load({{5, OkCancel()}, {6, OkCancel()}});
    static HINSTANCE inst;
    static std::vector<std::string> events;
    inst = instance;
    events.clear();
    Proc() = [](HWND d, UINT m, WPARAM w, LPARAM l) {
        if (m == WM_COMMAND && w == 100) events.push_back(HIWORD(static_cast<DWORD>(l)) == EN_SETFOCUS ? "set" : HIWORD(static_cast<DWORD>(l)) == EN_KILLFOCUS ? "kill" : "other");
        if (m == WM_INITDIALOG && !GetParent(d)) PostMessage(d, kLater, 0, 0);
        if (m == kLater) {
            HWND outer = d;
            events.push_back("inner " + std::to_string(DialogBox(inst, MAKEINTRESOURCE(6), outer, DlgProc)));
            events.push_back(GetActiveWindow() == outer ? "outer active" : "outer inactive");
            EndDialog(d, static_cast<SHORT>(GetDlgCtrlID(GetFocus())));
        }
        if (m == WM_COMMAND && w == IDOK) EndDialog(d, 9);
        return static_cast<BOOL>(m == WM_INITDIALOG);
    };
    key(VK_RETURN);
    EXPECT_EQ(run(instance, 5), 100);
    // The outer edit: focus, lost to the inner dialog's edit (whose notices are alike), back
    // when the inner dialog goes, and lost again when the outer one goes.
    EXPECT_EQ(events, (std::vector<std::string>{"set", "kill", "set", "kill", "set", "inner 9", "outer active", "kill"}));
}

// A procedure that claims WM_NCACTIVATE 0 keeps the activation when the host takes the focus.
TEST_F(DialogTest, ClaimingNcActivateKeepsTheActivation) {
    HINSTANCE instance = load({{5, OkCancel()}});
    static HWND active;
    Proc() = [](HWND d, UINT m, WPARAM w, LPARAM) {
        if (m == WM_NCACTIVATE && w == 0) return TRUE;
        if (m == kLater) {
            active = GetActiveWindow();
            EndDialog(d, 0);
        }
        return static_cast<BOOL>(m == WM_INITDIALOG);
    };
    static HWND self;
    event(host::InputEvent::Kind::Deactivate);
    Proc() = [f = Proc()](HWND d, UINT m, WPARAM w, LPARAM l) {
        self = d;
        if (m == WM_INITDIALOG) PostMessage(d, kCheck, 0, 0);
        if (m == kCheck) PostMessage(d, kLater, 0, 0);  // after the deactivation came
        return f(d, m, w, l);
    };
    run(instance, 5);
    EXPECT_EQ(active, self);
}

// The system menu: Close disabled makes Alt+F4 and the window manager's close do nothing;
// revert brings the default menu back, and with it the Close command.
TEST_F(DialogTest, DisabledCloseIgnoresScClose) {
    HINSTANCE instance = load({{5, OkCancel()}});
    static UINT previous, state;
    Proc() = [](HWND d, UINT m, WPARAM w, LPARAM) {
        if (m == WM_INITDIALOG) {
            HMENU menu = GetSystemMenu(d, FALSE);
            previous = static_cast<UINT>(EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_DISABLED | MF_GRAYED));
            state = GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND);
            EXPECT_EQ(EnableMenuItem(menu, 0x1234, MF_BYCOMMAND | MF_GRAYED), -1);
            EXPECT_EQ(EnableMenuItem(menu, 99, MF_BYPOSITION | MF_GRAYED), -1);
        }
        if (m == kLater) {
            EXPECT_EQ(GetSystemMenu(d, TRUE), HMENU());
            EXPECT_EQ(GetMenuState(GetSystemMenu(d, FALSE), SC_CLOSE, MF_BYCOMMAND), MF_ENABLED);
        }
        if (m == WM_COMMAND && w < 100) EndDialog(d, static_cast<SHORT>(w));
        return static_cast<BOOL>(m == WM_INITDIALOG);
    };
    key(VK_F4, false, true);
    event(host::InputEvent::Kind::CloseRequest);
    SetWindowsHook(WH_MSGFILTER, [](SHORT, WPARAM, LPARAM l) -> LRESULT {
        auto* m = static_cast<MSG*>(LParamToPtr(l));
        // After both closes, revert the menu and close again.
        static int closes = 0;
        if (m->message == WM_SYSCOMMAND && ++closes == 2) {
            SendMessage(m->hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);  // still ignored
            SendMessage(m->hwnd, kLater, 0, 0);
            PostMessage(m->hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        return 0;
    });
    EXPECT_EQ(run(instance, 5), IDCANCEL);  // the Close after the revert: WM_CLOSE, then IDCANCEL
    EXPECT_EQ(previous, MF_ENABLED);
    EXPECT_EQ(state, MF_DISABLED | MF_GRAYED);
}

TEST_F(DialogTest, WindowSwitchKeysAreSystemCommands) {
    HINSTANCE instance = load({{5, OkCancel()}});
    static std::vector<WPARAM> commands;
    commands.clear();
    Proc() = [](HWND d, UINT m, WPARAM w, LPARAM) {
        if (m == WM_SYSCOMMAND) {
            commands.push_back(w);
            return TRUE;
        }
        if (m == WM_COMMAND && w < 100) EndDialog(d, 1);
        return static_cast<BOOL>(m == WM_INITDIALOG);
    };
    key(VK_TAB, false, true);
    key(VK_ESCAPE, true, true);
    key(VK_ESCAPE, false, false, true);
    key(VK_RETURN);
    EXPECT_EQ(run(instance, 5), 1);
    EXPECT_EQ(commands, (std::vector<WPARAM>{SC_NEXTWINDOW, SC_PREVWINDOW, SC_TASKLIST}));
}

// DialogBox's messages to its owner and to the dialog, in order: the owner's mode is cancelled
// and it is disabled before the dialog exists; the dialog is shown before it is activated; at
// its end the owner is enabled, the dialog deactivated and the owner focused before the dialog
// hears WM_DESTROY.
TEST_F(DialogTest, ADialogBoxDisablesItsOwnerFirstAndGivesItBackTheFocusBeforeItGoes) {
    HINSTANCE instance = load({{5, OkCancel()}});
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "DialogOwner";
    ASSERT_TRUE(RegisterClass(&wc));
    HWND owner = CreateWindow("DialogOwner", "Owner", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, HWND(), HMENU(),
                              HINSTANCE(), nullptr);
    ASSERT_EQ(GetFocus(), owner);
    MessageLog log({MessageLog::Traffic::Sent});
    log.ignore({WM_SETCURSOR, WM_NCHITTEST, WM_NCPAINT, WM_ERASEBKGND, WM_PAINT, WM_GETTEXT, WM_GETTEXTLENGTH,
                WM_GETDLGCODE, WM_CTLCOLOR, WM_SETFONT, WM_ENTERIDLE, DM_GETDEFID, WM_COMMAND});
    log.name(owner, "owner");
    log.nameNext("dialog");
    EndOnCommand();
    key(VK_ESCAPE);
    EXPECT_EQ(run(instance, 5, owner), IDCANCEL);
    EXPECT_EQ(log.take(), (std::vector<std::string>{
                              "sent owner WM_CANCELMODE",
                              "sent owner WM_KILLFOCUS -",
                              "sent owner WM_ENABLE 0",
                              "sent dialog WM_NCCREATE",
                              "sent dialog WM_CREATE",
                              "sent dialog WM_SIZE 0 320 160",
                              "sent dialog WM_MOVE 24 43",
                              "sent dialog WM_INITDIALOG",
                              "sent dialog WM_SHOWWINDOW 1",
                              "sent owner WM_NCACTIVATE 0",
                              "sent owner WM_ACTIVATE 0 dialog",
                              "sent dialog WM_NCACTIVATE 1",
                              "sent dialog WM_ACTIVATE 1 owner",
                              "sent owner WM_ENABLE 1",
                              "sent dialog WM_NCACTIVATE 0",
                              "sent dialog WM_ACTIVATE 0 owner",
                              "sent owner WM_NCACTIVATE 1",
                              "sent owner WM_ACTIVATE 1 dialog",
                              "sent owner WM_SETFOCUS ?",
                              "sent dialog WM_DESTROY",
                              "sent dialog WM_NCDESTROY",
                          }));
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_EQ(GetFocus(), owner);
}

// The system menu: Move by the keyboard moves the window 8 pixels an arrow key, Enter ends the
// move and Escape puts the window back; Task List, which has no task list to show, is grayed;
// the menu ends 4 pixels above its bottom border.
TEST_F(DialogTest, TheSystemMenusMoveGoesByTheArrowKeysAndTaskListIsGrayed) {
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "MoveMe";
    ASSERT_TRUE(RegisterClass(&wc));
    static HWND w;
    w = CreateWindow("MoveMe", "Move", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 100, 80, 200, 100, HWND(),
                     HMENU(), HINSTANCE(), nullptr);
    ASSERT_EQ(GetFocus(), w);
    EXPECT_TRUE(GetMenuState(GetSystemMenu(w, FALSE), SC_TASKLIST, MF_BYCOMMAND) & MF_GRAYED);
    static RECT menu;
    menu = RECT{};
    SetWindowsHook(WH_MSGFILTER, [](SHORT code, WPARAM, LPARAM) -> LRESULT {
        if (code == MSGF_MENU && GetWindow(w, GW_HWNDFIRST) != w) GetWindowRect(GetWindow(w, GW_HWNDFIRST), &menu);
        return 0;
    });
    key(VK_SPACE, false, true);  // the system menu, Move highlighted
    key(VK_RETURN);              // Move
    key(VK_RIGHT);
    key(VK_RIGHT);
    key(VK_DOWN);
    key(VK_RETURN);              // ends the move at 116, 88
    key(VK_SPACE, false, true);
    key('M');                    // Move by its mnemonic
    key(VK_LEFT);
    key(VK_UP);
    key(VK_UP);
    key(VK_ESCAPE);              // put back
    MSG m;
    for (int t = 0; t < 400; ++t) {
        while (PeekMessage(&m, HWND(), 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
        backend().advanceBy(1);
    }
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 116);
    EXPECT_EQ(r.top, 88);
    EXPECT_EQ(r.right - r.left, 200);
    // Move, a separator, Close, a separator, Task List (20 + 8 + 20 + 8 + 20), 4 below, and the
    // border.
    EXPECT_EQ(menu.bottom - menu.top, 82);
    EXPECT_EQ(GetActiveWindow(), w);
}

// The dialog manager's keys on a plain overlapped window with buttons, as a program that calls
// IsDialogMessage in its own loop has them.
class PlainWindowDialogKeysTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        WNDCLASS wc;
        wc.lpfnWndProc = [](HWND w, UINT m, WPARAM wParam, LPARAM lParam) -> LRESULT {
            if (m == WM_COMMAND) Commands().push_back(wParam);
            return DefWindowProc(w, m, wParam, lParam);
        };
        wc.lpszClassName = "PlainKeys";
        ASSERT_TRUE(RegisterClass(&wc));
        Commands().clear();
        main_ = CreateWindow("PlainKeys", "Main", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_VISIBLE, 10, 10, 300, 200, HWND(),
                             HMENU(), HINSTANCE(), nullptr);
        auto child = [&](const char* cls, const char* text, DWORD style, WORD id, SHORT y) {
            return CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, 10, y, 80, 20, main_, HMENU(id),
                                HINSTANCE(), nullptr);
        };
        first_ = child("BUTTON", "&First", WS_TABSTOP | BS_DEFPUSHBUTTON, 100, 10);
        label_ = child("STATIC", "Label", 0, 300, 40);
        second_ = child("BUTTON", "&second", WS_TABSTOP | BS_PUSHBUTTON, 200, 70);
        cancel_ = child("BUTTON", "Cancel", WS_TABSTOP | BS_PUSHBUTTON, IDCANCEL, 100);
    }
    static std::vector<WPARAM>& Commands() {
        static std::vector<WPARAM> commands;
        return commands;
    }
    BOOL press(UINT message, WPARAM key) {
        MSG m{};
        m.hwnd = GetFocus();
        m.message = message;
        m.wParam = key;
        return IsDialogMessage(main_, &m);
    }
    HWND main_, first_, label_, second_, cancel_;
};

TEST_F(PlainWindowDialogKeysTest, TabMovesBetweenTabStopsAndEnterAndEscapePressButtons) {
    SetFocus(first_);
    struct Step {
        UINT message;
        WPARAM key;
        HWND* focus;                    // where the focus is after it
        std::vector<WPARAM> commands;  // what the window got so far
    } steps[] = {
        {WM_KEYDOWN, VK_TAB, &second_, {}},  // the label is no tab stop
        {WM_KEYDOWN, VK_TAB, &cancel_, {}},
        {WM_KEYDOWN, VK_TAB, &first_, {}},  // round to the first
        {WM_KEYDOWN, VK_RETURN, &first_, {100}},
        {WM_KEYDOWN, VK_TAB, &second_, {100}},
        {WM_KEYDOWN, VK_TAB, &cancel_, {100}},
        {WM_KEYDOWN, VK_RETURN, &cancel_, {100, IDCANCEL}},
        {WM_KEYDOWN, VK_ESCAPE, &cancel_, {100, IDCANCEL, IDCANCEL}},
        // Mnemonics match in either letter case: "&second" by S, "&First" by f.
        {WM_SYSCHAR, 'S', &cancel_, {100, IDCANCEL, IDCANCEL, 200}},
        {WM_SYSCHAR, 'f', &cancel_, {100, IDCANCEL, IDCANCEL, 200, 100}},
    };
    for (const Step& s : steps) {
        EXPECT_TRUE(press(s.message, s.key)) << s.key;
        EXPECT_EQ(GetFocus(), *s.focus) << s.key;
        EXPECT_EQ(Commands(), s.commands) << s.key;
    }
    // A message for another window is not the dialog's.
    HWND other = CreateWindow("PlainKeys", "Other", WS_OVERLAPPED, 0, 0, 50, 50, HWND(), HMENU(),
                              HINSTANCE(), nullptr);
    MSG m{};
    m.hwnd = other;
    m.message = WM_KEYDOWN;
    m.wParam = VK_TAB;
    EXPECT_FALSE(IsDialogMessage(main_, &m));
    EXPECT_EQ(GetFocus(), cancel_);
}

// Groups run from a control with WS_GROUP to the next one; the last group goes on round to the
// first controls while they carry no WS_GROUP. With the dialog itself as the control, the next
// group item is the first control and the previous tab item is none.
TEST_F(PlainWindowDialogKeysTest, GroupsWrapRoundTheEndAndTheWindowItselfStartsAtTheFirst) {
    HWND a = CreateWindow("BUTTON", "A", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | WS_TABSTOP, 0, 0, 10, 10,
                          main_, HMENU(1), HINSTANCE(), nullptr);  // no WS_GROUP, after the four
    DestroyWindow(label_);
    // Children in order: first second cancel a. Second starts a group; a has none.
    SetWindowLong(second_, GWL_STYLE, GetWindowLong(second_, GWL_STYLE) | WS_GROUP);
    struct Case {
        HWND control;
        BOOL previous;
        HWND expected;
    } cases[] = {
        {second_, FALSE, cancel_}, {cancel_, FALSE, a},      {a, FALSE, first_},
        {first_, FALSE, second_},  {second_, TRUE, first_},  {first_, TRUE, a},
        {a, TRUE, cancel_},        {main_, FALSE, first_},   {HWND(), FALSE, first_},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetNextDlgGroupItem(main_, c.control, c.previous), c.expected)
            << GetDlgCtrlID(c.control) << " " << c.previous;
    // With first_ starting a group too, the last group is second..a and stops before first_.
    SetWindowLong(first_, GWL_STYLE, GetWindowLong(first_, GWL_STYLE) | WS_GROUP);
    EXPECT_EQ(GetNextDlgGroupItem(main_, a, FALSE), second_);
    EXPECT_EQ(GetNextDlgGroupItem(main_, first_, FALSE), first_);
    EXPECT_EQ(GetNextDlgGroupItem(main_, second_, TRUE), a);

    EXPECT_EQ(GetNextDlgTabItem(main_, main_, TRUE), HWND());
    EXPECT_EQ(GetNextDlgTabItem(main_, main_, FALSE), first_);
    EXPECT_EQ(GetNextDlgTabItem(main_, HWND(), TRUE), a);
    EXPECT_EQ(GetNextDlgTabItem(main_, cancel_, FALSE), a);
}

}  // namespace
}  // namespace zanto::test
