// The controls, the template reader and message boxes: editing that never splits a double-byte
// character, password marks, numbers in dialog items, refused templates, and the look.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/png.h"
#include "support/trace_line.h"
#include "win16/gdi.h"
#include "user/dialog_template.h"
#include "win16/user/dialog_fixture.h"

namespace zanto::test {
namespace {

constexpr UINT kCheck = WM_USER + 101;

DialogSpec OneEdit(DWORD editStyle = ES_AUTOHSCROLL) {
    return {kDialogStyle, 10, 10, 160, 60, "Edit", 0, {}, {Edit(100, 10, 10, editStyle), Edit(101, 10, 30),
                                                           Button(IDOK, 100, 30, BS_DEFPUSHBUTTON, "OK")}};
}

// Runs the dialog and, once the queued input is taken, reads field 100 and its notifications.
struct Outcome {
    std::string text;
    std::vector<WORD> notices;
};
Outcome g_outcome;
DWORD g_selection;

BOOL ReadAtOk(HWND d, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_INITDIALOG) {
        SendDlgItemMessage(d, 100, EM_LIMITTEXT, 5, 0);
        return TRUE;
    }
    if (m == WM_COMMAND && w == 100) g_outcome.notices.push_back(HIWORD(static_cast<DWORD>(l)));
    if (m == WM_COMMAND && w == IDOK) {
        char buffer[64];
        GetDlgItemText(d, 100, buffer, sizeof buffer);
        g_outcome.text = buffer;
        EndDialog(d, 1);
    }
    return FALSE;
}

// A limit in bytes: a double-byte character that would pass it is refused whole, with
// EN_MAXTEXT; Backspace and Left take whole characters.
TEST_F(DialogTest, EditLimitNeverSplitsADoubleByteCharacter) {
    HINSTANCE instance = load({{5, OneEdit()}});
    g_outcome = {};
    Proc() = ReadAtOk;
    type("abあい");     // "ab" and あ fit the 5 bytes; い would need 7
    key(VK_BACK);       // takes あ, both bytes
    type("い");
    key(VK_LEFT);
    key(VK_LEFT);
    type("X");          // between a and b
    key(VK_RETURN);
    EXPECT_EQ(run(instance, 5), 1);
    EXPECT_EQ(g_outcome.text, "aXb\x82\xa2");
    EXPECT_EQ(std::count(g_outcome.notices.begin(), g_outcome.notices.end(), EN_MAXTEXT), 1);
    // Each change is EN_UPDATE, then EN_CHANGE.
    std::vector<WORD> changes;
    for (WORD n : g_outcome.notices)
        if (n == EN_UPDATE || n == EN_CHANGE) changes.push_back(n);
    ASSERT_EQ(changes.size() % 2, 0u);
    for (std::size_t i = 0; i < changes.size(); i += 2) EXPECT_EQ(changes[i], EN_UPDATE);
}

// Without ES_AUTOHSCROLL typing stops where the field is full.
TEST_F(DialogTest, EditWithoutAutoScrollStopsAtItsEdge) {
    DialogSpec layout = OneEdit(0);
    layout.items[0].cx = 17;  // 34 pixels: three characters
    HINSTANCE instance = load({{5, layout}});
    g_outcome = {};
    Proc() = ReadAtOk;
    type("1234");
    key(VK_RETURN);
    run(instance, 5);
    EXPECT_EQ(g_outcome.text, "123");
}

// The selection by keys and EM_SETSEL, Delete and typing over a selection.
TEST_F(DialogTest, EditSelectionAndDelete) {
    HINSTANCE instance = load({{5, OneEdit()}});
    g_outcome = {};
    Proc() = [](HWND d, UINT m, WPARAM w, LPARAM l) -> BOOL {
        if (m == WM_INITDIALOG) {
            SetDlgItemText(d, 100, "a\x82\xa0z");
            SendDlgItemMessage(d, 100, EM_SETSEL, 0, MAKELONG(2, 2));  // inside あ: snaps to its start
            g_selection = static_cast<DWORD>(SendDlgItemMessage(d, 100, EM_GETSEL, 0, 0));
            SetFocus(GetDlgItem(d, 100));
            return FALSE;
        }
        return ReadAtOk(d, m == WM_INITDIALOG ? 0 : m, w, l);
    };
    key(VK_DELETE);               // あ goes, both bytes
    key(VK_HOME);
    key(VK_RIGHT, true);          // selects "a"
    type("Q");
    key(VK_END);
    key(VK_LEFT, true);
    key(VK_BACK);                 // the selected "z"
    key(VK_RETURN);
    run(instance, 5);
    EXPECT_EQ(g_selection, static_cast<DWORD>(MAKELONG(1, 1)));
    EXPECT_EQ(g_outcome.text, "Q");
}

// With the input method off, the keys of the keyboard type their characters (Shift included);
// with it on, the host's text input does, and keys type nothing twice.
TEST_F(DialogTest, KeysTypeWhileTheInputMethodIsOff) {
    HINSTANCE instance = load({{5, OneEdit()}});
    for (BOOL ime : {FALSE, TRUE}) {
        SCOPED_TRACE(ime ? "on" : "off");
        g_outcome = {};
        Proc() = [](HWND d, UINT m, WPARAM w, LPARAM l) -> BOOL {
            BOOL r = ReadAtOk(d, m, w, l);
            if (m == WM_INITDIALOG) SendDlgItemMessage(d, 100, EM_LIMITTEXT, 0, 0);
            return r;
        };
        WINNLSEnableIME(HWND(), ime);
        key('A', true);
        key('2', true);
        key(0xBA);       // ':' on the Japanese keyboard
        key(VK_SPACE);
        type("k");
        key(VK_RETURN);
        run(instance, 5);
        EXPECT_EQ(g_outcome.text, ime ? "k" : "A\": k");
        TearDown();
        SetUp();
        instance = load({{5, OneEdit()}});
    }
}

// A password field shows one mark per character and gives its text as typed.
TEST_F(DialogTest, PasswordFieldShowsMarks) {
    DialogSpec layout{kDialogStyle, 0, 0, 200, 60, "Pw", 0, {}, {Edit(100, 10, 10, ES_PASSWORD), Edit(101, 10, 30),
                                                             Button(IDOK, 100, 40, BS_DEFPUSHBUTTON, "OK")}};
    HINSTANCE instance = load({{5, layout}});
    static std::string text;
    static bool same;
    Proc() = [](HWND d, UINT m, WPARAM, LPARAM) -> BOOL {
        if (m == WM_INITDIALOG) {
            SetDlgItemText(d, 100, "ab\x82\xa0");
            SetDlgItemText(d, 101, "***");
            SetFocus(GetDlgItem(d, IDOK));
            PostMessage(d, kCheck, 0, 0);
            return FALSE;
        }
        if (m == kCheck) {
            UpdateWindow(GetDlgItem(d, 100));
            UpdateWindow(GetDlgItem(d, 101));
            char buffer[16];
            GetDlgItemText(d, 100, buffer, sizeof buffer);
            text = buffer;
            RECT a, b;
            GetWindowRect(GetDlgItem(d, 100), &a);
            GetWindowRect(GetDlgItem(d, 101), &b);
            HDC screen = GetDC(HWND());
            same = true;
            for (SHORT y = 1; y < a.bottom - a.top - 1; ++y)
                for (SHORT x = 1; x < a.right - a.left - 1; ++x)
                    same = same && GetPixel(screen, a.left + x, a.top + y) == GetPixel(screen, b.left + x, b.top + y);
            ReleaseDC(HWND(), screen);
            EndDialog(d, 1);
        }
        return FALSE;
    };
    run(instance, 5);
    EXPECT_EQ(text, "ab\x82\xa0");
    EXPECT_TRUE(same) << "the password field should look like a field showing ***";
}

TEST_F(DialogTest, DialogItemNumbers) {
    HINSTANCE instance = load({{5, OneEdit()}});
    struct Case {
        const char* text;
        BOOL isSigned;
        UINT value;
        BOOL translated;
    };
    static const Case cases[] = {
        {"65535", FALSE, 65535, TRUE}, {"65536", FALSE, 0, FALSE}, {" 12", FALSE, 12, TRUE},
        {"-5", FALSE, 0, FALSE},       {"-5", TRUE, static_cast<UINT>(-5), TRUE},
        {"abc", FALSE, 0, FALSE},      {"", FALSE, 0, FALSE},   {"32768", TRUE, 0, FALSE},
    };
    static int checked;
    checked = 0;
    Proc() = [](HWND d, UINT m, WPARAM, LPARAM) -> BOOL {
        if (m != WM_INITDIALOG) return FALSE;
        for (const Case& c : cases) {
            SetDlgItemText(d, 100, c.text);
            BOOL ok = 2;
            EXPECT_EQ(GetDlgItemInt(d, 100, &ok, c.isSigned), c.value) << c.text;
            EXPECT_EQ(ok, c.translated) << c.text;
            ++checked;
        }
        SetDlgItemInt(d, 100, 65535, FALSE);
        EXPECT_EQ(GetDlgItemInt(d, 100, nullptr, FALSE), 65535);
        SetDlgItemInt(d, 100, 65535, TRUE);
        char buffer[8];
        GetDlgItemText(d, 100, buffer, sizeof buffer);
        EXPECT_STREQ(buffer, "-1");
        EndDialog(d, 0);
        return TRUE;
    };
    run(instance, 5);
    EXPECT_EQ(checked, static_cast<int>(std::size(cases)));
}

// The reader takes what the builder writes and refuses every shorter piece of it, an unknown
// class byte, and an item count that promises more items than there are.
TEST(DialogTemplateTest, ReadsWhatIsBuiltAndRefusesCutOrLyingTemplates) {
    DialogSpec layout{kDialogStyle | DS_SETFONT, 8, 16, 169, 57, "Caption", 8, "System",
                    {{3, 3, 18, 20, 108, kChild | SS_ICON, host::kItemStatic, host::DialogOrdinal(100)},
                     Button(IDOK, 65, 39, BS_DEFPUSHBUTTON, "OK")}};
    std::string ordinal = host::DialogOrdinal(100);
    layout.items[0].text = ordinal;
    std::vector<unsigned char> bytes = host::BuildDialogTemplate(layout);
    auto t = user::ParseDialogTemplate(bytes);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->caption, "Caption");
    EXPECT_EQ(t->pointSize, 8);
    EXPECT_EQ(t->face, "System");
    ASSERT_EQ(t->items.size(), 2u);
    EXPECT_EQ(t->items[0].textOrdinal, 100);
    EXPECT_EQ(t->items[0].className, "STATIC");
    EXPECT_EQ(t->items[1].id, IDOK);
    EXPECT_EQ(t->items[1].x, 65);
    EXPECT_EQ(t->items[1].text, "OK");
    for (std::size_t n = 0; n < bytes.size(); ++n)
        EXPECT_FALSE(user::ParseDialogTemplate(std::span(bytes).first(n))) << n << " bytes";

    std::vector<unsigned char> lying = bytes;
    lying[4] = 3;  // three items, two present
    EXPECT_FALSE(user::ParseDialogTemplate(lying));
    std::vector<unsigned char> unknown = host::BuildDialogTemplate({kDialogStyle, 0, 0, 10, 10, "", 0, {},
                                                                   {{0, 0, 1, 1, 1, kChild, 0x8F, "x"}}});
    EXPECT_FALSE(user::ParseDialogTemplate(unknown));
}

// MessageBox: traced, and the button chosen comes back; Esc means Cancel where there is one
// and OK in a plain OK box. The hook sees the box's messages with MSGF_MESSAGEBOX.
TEST_F(DialogTest, MessageBoxResults) {
    struct Case {
        UINT flags;
        std::vector<WPARAM> keys;
        SHORT expected;
    };
    const Case cases[] = {
        {MB_OK | MB_ICONHAND, {VK_RETURN}, IDOK},
        {MB_OK, {VK_ESCAPE}, IDOK},
        {MB_OKCANCEL | MB_ICONEXCLAMATION, {VK_ESCAPE}, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, {VK_RETURN}, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, {VK_RETURN}, IDNO},
        {MB_YESNO, {VK_ESCAPE, VK_TAB, VK_SPACE}, IDNO},  // no Cancel: Esc does nothing
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        static std::vector<SHORT> codes;
        codes.clear();
        SetWindowsHook(WH_MSGFILTER, [](SHORT code, WPARAM, LPARAM) -> LRESULT {
            codes.push_back(code);
            return 0;
        });
        for (WPARAM k : c.keys) key(k);
        EXPECT_EQ(MessageBox(HWND(), "Line one\nline two", "Title", c.flags), c.expected) << c.flags;
        EXPECT_FALSE(codes.empty());
        EXPECT_EQ(std::count(codes.begin(), codes.end(), MSGF_MESSAGEBOX), static_cast<long>(codes.size()));
        EXPECT_NE(trace().find(TraceLine(TraceEvent::MessageBox, "\"Title\" \"Line one\\nline two\"")),
                  std::string::npos);
    }
}

// A sample dialog as the screen shows it: a white face, the navy caption of the active dialog
// with its frame, grey buttons. Written to /tmp for a look.
TEST_F(DialogTest, SampleDialogLooks) {
    DialogSpec layout{kDialogStyle, 20, 20, 185, 96, "\x83\x70\x83\x58\x83\x8f\x81\x5b\x83\x68", 0, {}, {}};
    layout.items = {
        {36, 5, 145, 42, 0xFFFF, kChild | WS_GROUP | SS_LEFT, host::kItemStatic,
         "This screen saver is protected by a password. Type the password to return to Windows."},
        Label(103, 36, 58, "\x83\x70\x83\x58(\x1eP\x1f\xca):", WS_GROUP),
        Edit(107, 85, 55, ES_PASSWORD, 80),
        Button(IDOK, 47, 76, BS_DEFPUSHBUTTON, "OK"),
        Button(IDCANCEL, 110, 76, BS_PUSHBUTTON, "\xb7\xac\xdd\xbe\xd9"),
        {8, 3, 32, 32, 108, kChild | SS_ICON, host::kItemStatic, ""},
    };
    HINSTANCE instance = load({{5, layout}});
    static RECT window;
    static COLORREF face, caption, button;
    Proc() = [](HWND d, UINT m, WPARAM, LPARAM) -> BOOL {
        if (m == WM_INITDIALOG) {
            SendDlgItemMessage(d, 108, STM_SETICON, LoadIcon(HINSTANCE(), IDI_EXCLAMATION).value(), 0);
            SetTimer(d, 1, 100, nullptr);  // after the typing and the painting
            return TRUE;
        }
        if (m == WM_TIMER) {
            GetWindowRect(d, &window);
            HDC screen = GetDC(HWND());
            face = GetPixel(screen, window.left + 10, window.bottom - 10);
            caption = GetPixel(screen, window.left + 30, window.top + 6);
            RECT ok;
            GetWindowRect(GetDlgItem(d, IDOK), &ok);
            button = GetPixel(screen, ok.left + 6, ok.bottom - 6);
            ReleaseDC(HWND(), screen);
            host::WritePng(host::Screen(), "/tmp/zanto-sample-dialog.png", nullptr);
            EndDialog(d, 1);
        }
        return FALSE;
    };
    type("pw");
    run(instance, 5);
    EXPECT_EQ(face, RGB(255, 255, 255));
    EXPECT_EQ(caption, RGB(0, 0, 128));
    EXPECT_EQ(button, RGB(192, 192, 192));
    EXPECT_EQ(window.right - window.left, 185 * 2 + 8);
    EXPECT_EQ(window.bottom - window.top, 96 * 2 + 8 + 19);
}

}  // namespace
}  // namespace zanto::test
