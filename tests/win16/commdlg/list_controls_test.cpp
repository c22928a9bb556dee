// The list box and the drop-down list that the Open dialog is made of: their messages, keys
// and notifications.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win16/listbox.h"
#include "win16/user/dialog_fixture.h"

namespace zanto::test {
namespace {

constexpr WORD kList = 100, kCombo = 101;

DialogSpec ListDialog() {
    DialogSpec dialog{kDialogStyle, 10, 10, 200, 120, "Lists", 0, {}, {}};
    dialog.items = {
        {6, 6, 80, 40, kList, kChild | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_SORT | LBS_NOTIFY, host::kItemListBox, ""},
        {100, 6, 80, 60, kCombo, kChild | WS_TABSTOP | CBS_DROPDOWNLIST, host::kItemComboBox, ""},
        Button(IDOK, 6, 90, BS_DEFPUSHBUTTON, "OK"),
    };
    return dialog;
}

std::string LbText(HWND d, WORD id, int i) {
    char buffer[64] = {};
    SendDlgItemMessage(d, static_cast<SHORT>(id), LB_GETTEXT, static_cast<WPARAM>(i), PtrToLParam(buffer));
    return buffer;
}

TEST_F(DialogTest, ListBoxMessages) {
    HINSTANCE instance = load({{1, ListDialog()}});
    Proc() = [](HWND d, UINT m, WPARAM, LPARAM) {
        if (m != WM_INITDIALOG) return FALSE;
        auto send = [&](UINT msg, WPARAM w, LPARAM l) { return SendDlgItemMessage(d, kList, msg, w, l); };
        // Sorted without regard to ASCII case; equal texts keep their order of arrival.
        for (const char* t : {"kiha.znd", "EF65.znd", "b", "ef58.znd"}) send(LB_ADDSTRING, 0, PtrToLParam(t));
        EXPECT_EQ(send(LB_GETCOUNT, 0, 0), 4);
        EXPECT_EQ(LbText(d, kList, 0), "b");
        EXPECT_EQ(LbText(d, kList, 1), "ef58.znd");
        EXPECT_EQ(LbText(d, kList, 2), "EF65.znd");
        EXPECT_EQ(send(LB_GETTEXTLEN, 3, 0), 8);
        EXPECT_EQ(send(LB_GETTEXTLEN, 4, 0), LB_ERR);
        EXPECT_EQ(send(LB_GETCURSEL, 0, 0), LB_ERR);
        EXPECT_EQ(send(LB_FINDSTRING, static_cast<WPARAM>(-1), PtrToLParam("EF")), 1);
        EXPECT_EQ(send(LB_FINDSTRING, 1, PtrToLParam("ef")), 2) << "searches after the index given";
        EXPECT_EQ(send(LB_FINDSTRING, 2, PtrToLParam("ef")), 1) << "and wraps round";
        EXPECT_EQ(send(LB_FINDSTRING, static_cast<WPARAM>(-1), PtrToLParam("x")), LB_ERR);
        EXPECT_EQ(send(LB_SETCURSEL, 2, 0), 2);
        EXPECT_EQ(send(LB_SETCURSEL, 9, 0), LB_ERR);
        EXPECT_EQ(send(LB_GETCURSEL, 0, 0), LB_ERR) << "an index out of range clears the selection";
        send(LB_SETCURSEL, 2, 0);
        EXPECT_EQ(send(LB_DELETESTRING, 0, 0), 3);
        EXPECT_EQ(send(LB_GETCURSEL, 0, 0), 1) << "the selection moves with its item";
        EXPECT_EQ(send(LB_INSERTSTRING, 0, PtrToLParam("zz")), 0) << "insertion keeps no order";
        EXPECT_EQ(send(LB_INSERTSTRING, 9, PtrToLParam("zz")), LB_ERR);
        EXPECT_EQ(send(LB_SETITEMDATA, 1, 77), 0);
        EXPECT_EQ(send(LB_GETITEMDATA, 1, 0), 77);
        send(LB_RESETCONTENT, 0, 0);
        EXPECT_EQ(send(LB_GETCOUNT, 0, 0), 0);
        EXPECT_EQ(send(LB_GETCURSEL, 0, 0), LB_ERR);
        EndDialog(d, 1);
        return FALSE;
    };
    EXPECT_EQ(run(instance, 1), 1);
}

// A sorted list folds the case of single-byte letters only: "ヂ" (83 61) and "ア" (83 41), whose
// trail bytes look like 'a' and 'A', are two characters, and sort and are found as such.
TEST_F(DialogTest, ASortedListKeepsDoubleByteCharactersWhole) {
    HINSTANCE instance = load({{1, ListDialog()}});
    Proc() = [](HWND d, UINT m, WPARAM, LPARAM) {
        if (m != WM_INITDIALOG) return FALSE;
        auto send = [&](UINT msg, WPARAM w, LPARAM l) { return SendDlgItemMessage(d, kList, msg, w, l); };
        for (const char* t : {"\x83\x61", "b", "\x83\x41", "B"}) send(LB_ADDSTRING, 0, PtrToLParam(t));
        EXPECT_EQ(LbText(d, kList, 0), "b");
        EXPECT_EQ(LbText(d, kList, 1), "B");
        EXPECT_EQ(LbText(d, kList, 2), "\x83\x41");
        EXPECT_EQ(LbText(d, kList, 3), "\x83\x61");
        EXPECT_EQ(send(LB_FINDSTRING, static_cast<WPARAM>(-1), PtrToLParam("\x83\x61")), 3);
        EndDialog(d, 1);
        return FALSE;
    };
    EXPECT_EQ(run(instance, 1), 1);
}

// The chosen item stays chosen while items come and go before and after it, and nothing is
// chosen once it goes; the combo box shows the chosen item's text as its window text.
TEST_F(DialogTest, TheChoiceStaysWithItsItem) {
    HINSTANCE instance = load({{1, ListDialog()}});
    Proc() = [](HWND d, UINT m, WPARAM, LPARAM) {
        if (m != WM_INITDIALOG) return FALSE;
        struct Case {
            WORD id;
            UINT add, insert, remove, setSel, getSel;
            LRESULT afterAdd;   // the list sorts "a" before "m"; the combo box adds it at the end
            const char* shown;  // the window text while "m" is chosen
        };
        for (const Case& c : {Case{kList, LB_ADDSTRING, LB_INSERTSTRING, LB_DELETESTRING, LB_SETCURSEL, LB_GETCURSEL, 1, ""},
                              Case{kCombo, CB_ADDSTRING, CB_INSERTSTRING, CB_DELETESTRING, CB_SETCURSEL, CB_GETCURSEL, 0, "m"}}) {
            SCOPED_TRACE(c.id);
            auto send = [&](UINT msg, int w, const char* text = nullptr) {
                return SendDlgItemMessage(d, c.id, msg, static_cast<WPARAM>(w), text ? PtrToLParam(text) : 0);
            };
            auto text = [&] {
                char buffer[16] = {};
                GetDlgItemText(d, c.id, buffer, sizeof buffer);
                return std::string(buffer);
            };
            send(c.add, 0, "m");
            send(c.setSel, 0);
            send(c.add, 0, "a");
            EXPECT_EQ(send(c.getSel, 0), c.afterAdd);
            send(c.setSel, static_cast<int>(c.afterAdd));
            send(c.insert, 0, "b");
            EXPECT_EQ(send(c.getSel, 0), c.afterAdd + 1);
            send(c.insert, -1, "z");  // at the end
            EXPECT_EQ(send(c.getSel, 0), c.afterAdd + 1);
            EXPECT_EQ(text(), c.shown);
            send(c.remove, 0);
            EXPECT_EQ(send(c.getSel, 0), c.afterAdd);
            send(c.remove, static_cast<int>(c.afterAdd));
            EXPECT_EQ(send(c.getSel, 0), -1);
            EXPECT_EQ(text(), "");
        }
        EndDialog(d, 1);
        return FALSE;
    };
    EXPECT_EQ(run(instance, 1), 1);
}

TEST_F(DialogTest, ListBoxKeysMoveTheSelectionAndNotify) {
    HINSTANCE instance = load({{1, ListDialog()}});
    static std::vector<LRESULT> selections;
    selections.clear();
    Proc() = [](HWND d, UINT m, WPARAM w, LPARAM l) {
        if (m == WM_INITDIALOG) {
            for (const char* t : {"a1", "a2", "b1", "c1", "c2", "c3", "d1"})
                SendDlgItemMessage(d, kList, LB_ADDSTRING, 0, PtrToLParam(t));
            return TRUE;  // the focus goes to the list, the first tab stop
        }
        if (m == WM_COMMAND && w == kList && HIWORD(static_cast<DWORD>(l)) == LBN_SELCHANGE)
            selections.push_back(SendDlgItemMessage(d, kList, LB_GETCURSEL, 0, 0));
        if (m == WM_COMMAND && w == IDOK) EndDialog(d, 1);
        return FALSE;
    };
    key(VK_DOWN);   // nothing selected: the first
    key(VK_DOWN);
    key(VK_END);
    key(VK_HOME);
    key(VK_UP);     // stays at the first, no change to tell
    type("c");      // the next item that begins with c
    type("c");
    type("C");
    type("a");      // wraps round
    key(VK_RETURN);
    EXPECT_EQ(run(instance, 1), 1);
    EXPECT_EQ(selections, (std::vector<LRESULT>{0, 1, 6, 0, 3, 4, 5, 0}));
}

TEST_F(DialogTest, ComboBoxDropDownList) {
    HINSTANCE instance = load({{1, ListDialog()}});
    static std::vector<LRESULT> selections;
    static std::vector<LRESULT> dropped;
    selections.clear();
    dropped.clear();
    Proc() = [](HWND d, UINT m, WPARAM w, LPARAM l) {
        if (m == WM_INITDIALOG) {
            for (const char* t : {"one", "two", "three"}) SendDlgItemMessage(d, kCombo, CB_ADDSTRING, 0, PtrToLParam(t));
            SendDlgItemMessage(d, kCombo, CB_SETCURSEL, 0, 0);
            RECT r;
            GetWindowRect(GetDlgItem(d, kCombo), &r);
            EXPECT_EQ(r.bottom - r.top, 22) << "the control keeps the field's height";
            char text[16] = {};
            GetDlgItemText(d, kCombo, text, sizeof text);
            EXPECT_STREQ(text, "one");
            SetFocus(GetDlgItem(d, kCombo));
            return FALSE;
        }
        if (m == WM_COMMAND && w == kCombo) {
            WORD code = HIWORD(static_cast<DWORD>(l));
            if (code == CBN_SELCHANGE) selections.push_back(SendDlgItemMessage(d, kCombo, CB_GETCURSEL, 0, 0));
            if (code == CBN_DROPDOWN || code == CBN_CLOSEUP) dropped.push_back(code);
        }
        if (m == WM_COMMAND && w == IDOK) EndDialog(d, 1);
        if (m == WM_COMMAND && w == IDCANCEL) EndDialog(d, 2);
        return FALSE;
    };
    key(VK_DOWN);           // closed: the selection moves at once
    key(VK_F4);             // open
    key(VK_DOWN);
    key(VK_ESCAPE);         // closes and goes back to what was chosen when it opened
    key(VK_DOWN, false, true);  // Alt+Down opens
    key(VK_SHIFT);
    key(VK_DOWN);
    key(VK_RETURN);         // closes, keeps it; the dialog is not ended by it
    key(VK_RETURN);         // now OK
    EXPECT_EQ(run(instance, 1), 1);
    EXPECT_EQ(selections, (std::vector<LRESULT>{1, 2, 1, 2}));
    EXPECT_EQ(dropped, (std::vector<LRESULT>{CBN_DROPDOWN, CBN_CLOSEUP, CBN_DROPDOWN, CBN_CLOSEUP}));
}

}  // namespace
}  // namespace zanto::test
