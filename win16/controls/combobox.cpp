// The COMBOBOX class, as a drop-down list: a field that shows the selected item with a button
// beside it, and a list that drops down below the field to choose from (a click on the field or
// the button, F4, Alt+Down; Enter, Esc, F4, Alt+Up or a click close it). The arrows, Home, End
// and a typed character change the selection with the list open or closed; each change tells
// the parent CBN_SELCHANGE. The template's height is the field and the dropped list together;
// the control keeps the field's height.
#include <algorithm>

#include "controls/control.h"
#include "controls/item_list.h"
#include "controls/scrollbar.h"
#include "win16/vk.h"

namespace win16::controls {
namespace {

constexpr int kFieldHeight = 22;
constexpr int kButtonWidth = kScrollBarWidth;
constexpr int kMinListRows = 3;

struct ComboState : WindowData {
    ItemList items;
    int listHeight = 0;  // pixels the dropped list may take
    int selectedWhenDropped = -1;
    bool focused = false;
    HWND popup;          // the dropped list, while it is open
    ScrollBarTracker bar;  // a press on the dropped list's scroll bar
};

// The window the dropped list belongs to: the top-level window the combo box is in.
HWND TopLevelOf(HWND combo) {
    HWND w = combo;
    while (w && (StyleOf(w) & WS_CHILD)) w = GetParent(w);
    return IsWindow(w) ? w : HWND();
}

void Changed(HWND combo, ComboState& s, int index, bool notify) {
    if (!s.items.select(index)) return;
    int chosen = s.items.selected();
    SetTextOf(combo, chosen >= 0 ? s.items.at(chosen).text : std::string());
    InvalidateRect(combo, nullptr, TRUE);
    if (s.popup) SendMessage(s.popup, LB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
    if (notify) Notify(combo, CBN_SELCHANGE);
}

void CloseUp(HWND combo, ComboState& s, bool cancel) {
    if (!s.popup) return;
    s.bar.release();
    HWND popup = s.popup;
    s.popup = HWND();
    if (GetCapture() == combo) ReleaseCapture();
    DestroyWindow(popup);
    if (cancel && s.selectedWhenDropped != s.items.selected()) Changed(combo, s, s.selectedWhenDropped, true);
    InvalidateRect(combo, nullptr, TRUE);
    Notify(combo, CBN_CLOSEUP);
}

void DropDown(HWND combo, ComboState& s) {
    if (s.popup) return;
    HWND top = TopLevelOf(combo);
    if (!top) return;
    Notify(combo, CBN_DROPDOWN);
    int rows = std::clamp(s.items.count(), 1, std::max(kMinListRows, s.listHeight / kListItemHeight));
    int height = rows * kListItemHeight + 2;
    RECT r = ClientRc(combo);
    POINT below{0, r.bottom};
    ClientToScreen(combo, &below);
    DWORD style = WS_POPUP | WS_BORDER | (s.items.count() > rows ? WS_VSCROLL : 0);
    HINSTANCE instance(GetWindowWord(combo, GWW_HINSTANCE));
    HWND popup = CreateWindowEx(0, "LISTBOX", "", style, below.x, below.y, r.right, static_cast<SHORT>(height),
                                top, HMENU(), instance, nullptr);
    if (!popup) return;
    for (int i = 0; i < s.items.count(); ++i)
        SendMessage(popup, LB_ADDSTRING, 0, PtrToLParam(s.items.at(i).text.c_str()));
    SendMessage(popup, LB_SETCURSEL, static_cast<WPARAM>(s.items.selected()), 0);
    SetWindowPos(popup, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    s.popup = popup;
    s.selectedWhenDropped = s.items.selected();
    SetCapture(combo);
    InvalidateRect(combo, nullptr, TRUE);
}

void Draw(HDC dc, HWND combo, const ComboState& s) {
    RECT r = ClientRc(combo);
    bool enabled = Enabled(combo);
    Fill(dc, r, kWindowColor);
    Outline(dc, r, kWindowFrame);
    RECT button = Rc(r.right - kButtonWidth, r.top, r.right, r.bottom);
    RECT face = Rc(button.left + 1, button.top + 1, button.right - 1, button.bottom - 1);
    Fill(dc, face, kButtonFace);
    if (!s.popup) Bevel(dc, face, 1, kButtonHighlight, kButtonShadow);
    Fill(dc, Rc(button.left, button.top, button.left + 1, button.bottom), kWindowFrame);
    // The arrow of a drop-down: a triangle over a bar.
    int cx = (button.left + button.right) / 2, cy = (button.top + button.bottom) / 2 - 2;
    COLORREF arrow = enabled ? kWindowText : kGrayText;
    for (int k = 0; k < 4; ++k) Fill(dc, Rc(cx - 3 + k, cy + k, cx + 4 - k, cy + k + 1), arrow);
    Fill(dc, Rc(cx - 3, cy + 6, cx + 4, cy + 7), arrow);
    RECT field = Rc(r.left + 2, r.top + 2, button.left - 2, r.bottom - 2);
    bool hot = s.focused && !s.popup;
    if (hot) Fill(dc, field, kHighlight);
    if (s.items.valid(s.items.selected()))
        Label(dc, s.items.at(s.items.selected()).text, Rc(field.left + 2, field.top, field.right, field.bottom),
              DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX, !enabled ? kGrayText : hot ? kHighlightText : kWindowText);
    if (hot) DrawFocusRect(dc, &field);
}

void Paint(HWND combo) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(combo, &ps);
    if (ComboState* s = StateOf<ComboState>(combo); dc && s) Draw(dc, combo, *s);
    EndPaint(combo, &ps);
}

// The dropped list's scroll bar as it stands, in the list's client coordinates.
ScrollInfo PopupBarInfo(const ComboState& s) {
    RECT r = ClientRc(s.popup);
    int rows = std::max(1, (r.bottom - r.top) / kListItemHeight);
    int top = static_cast<int>(SendMessage(s.popup, LB_GETTOPINDEX, 0, 0));
    return {top, std::max(0, s.items.count() - rows), rows};
}

// A point of the combo box's mouse messages in the dropped list's client coordinates.
POINT InPopup(HWND combo, const ComboState& s, LPARAM lParam) {
    POINT p = PointOf(lParam);
    ClientToScreen(combo, &p);
    ScreenToClient(s.popup, &p);
    return p;
}

// A press while the list is down: on an item it chooses it, on the list's scroll bar it
// scrolls, anywhere else it closes the list.
void PressWhileDropped(HWND combo, ComboState& s, LPARAM lParam) {
    POINT p = InPopup(combo, s, lParam);
    RECT r = ClientRc(s.popup);
    if (p.x < r.left || p.x >= r.right || p.y < r.top || p.y >= r.bottom) {
        CloseUp(combo, s, false);
        return;
    }
    ScrollInfo info = PopupBarInfo(s);
    if ((StyleOf(s.popup) & WS_VSCROLL) && p.x >= r.right - kScrollBarWidth) {
        s.bar.press(combo, s.popup, Rc(r.right - kScrollBarWidth, r.top, r.right, r.bottom), info, p.y);
        return;
    }
    int hit = info.pos + p.y / kListItemHeight;
    if (s.items.valid(hit)) Changed(combo, s, hit, true);
    CloseUp(combo, s, false);
}

void MoveSelection(HWND combo, ComboState& s, WPARAM vk) {
    int page = s.popup ? std::max(1, static_cast<int>(ClientRc(s.popup).bottom) / kListItemHeight - 1) : 1;
    if (std::optional<int> to = s.items.moved(vk, page)) Changed(combo, s, *to, true);
}

// The combo box keeps the field's height; the rest of what it was made with is the dropped
// list's, and it shows no text until an item is chosen.
void OnCreate(HWND combo, ComboState& s) {
    RECT r = ClientRc(combo);
    s.listHeight = std::max(0, r.bottom - kFieldHeight);
    SetTextOf(combo, "");
    RECT place;
    GetWindowRect(combo, &place);
    POINT at{place.left, place.top};
    if (HWND parent = ParentOf(combo)) ScreenToClient(parent, &at);
    MoveWindow(combo, at.x, at.y, static_cast<SHORT>(place.right - place.left), static_cast<SHORT>(kFieldHeight), FALSE);
}

void OnDestroy(ComboState& s) {
    if (!s.popup) return;
    HWND popup = s.popup;
    s.popup = HWND();
    DestroyWindow(popup);
}

// While the list is down Enter and Esc close it instead of pressing buttons.
LRESULT DlgCode(const ComboState& s) {
    return s.popup ? DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS : DLGC_WANTARROWS | DLGC_WANTCHARS;
}

void OnEnable(HWND combo, ComboState& s, bool enabled) {
    if (!enabled) CloseUp(combo, s, false);
    InvalidateRect(combo, nullptr, TRUE);
}

void OnFocus(HWND combo, ComboState& s, bool focused) {
    s.focused = focused;
    if (!focused) CloseUp(combo, s, false);
    InvalidateRect(combo, nullptr, TRUE);
    Notify(combo, focused ? CBN_SETFOCUS : CBN_KILLFOCUS);
}

void OnButtonDown(HWND combo, ComboState& s, LPARAM lParam) {
    if (s.popup) {
        PressWhileDropped(combo, s, lParam);
        return;
    }
    if (GetFocus() != combo) SetFocus(combo);
    if (GetFocus() == combo) DropDown(combo, s);
}

void OnKey(HWND combo, ComboState& s, WPARAM vk) {
    if (vk == VK_F4) {
        if (s.popup) CloseUp(combo, s, false);
        else DropDown(combo, s);
        return;
    }
    if (s.popup && (vk == VK_RETURN || vk == VK_ESCAPE)) {
        CloseUp(combo, s, vk == VK_ESCAPE);
        return;
    }
    if (s.popup && vk == VK_TAB) CloseUp(combo, s, false);
    MoveSelection(combo, s, vk);
}

// Alt+Down drops the list, Alt+Up or Alt+Down closes it.
LRESULT OnSysKey(HWND combo, ComboState& s, WPARAM vk, LPARAM lParam) {
    if (vk != VK_DOWN && vk != VK_UP) return DefWindowProc(combo, WM_SYSKEYDOWN, vk, lParam);
    if (s.popup) CloseUp(combo, s, false);
    else if (vk == VK_DOWN) DropDown(combo, s);
    return 0;
}

void OnChar(HWND combo, ComboState& s, WPARAM character) {
    if (int hit = s.items.findTyped(character); hit >= 0) Changed(combo, s, hit, true);
}

// CB_ADDSTRING and CB_INSERTSTRING: the open list gets the item too; its index, or CB_ERR past
// the end.
LRESULT Added(const ComboState& s, int at, LPARAM text) {
    if (at < 0) return CB_ERR;
    if (s.popup) SendMessage(s.popup, LB_INSERTSTRING, static_cast<WPARAM>(at), text);
    return at;
}

LRESULT DeleteString(HWND combo, ComboState& s, int index) {
    bool chosen = index == s.items.selected();
    if (!s.items.erase(index)) return CB_ERR;
    if (s.popup) SendMessage(s.popup, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
    if (chosen) SetTextOf(combo, "");
    InvalidateRect(combo, nullptr, TRUE);
    return s.items.count();
}

void ResetContent(HWND combo, ComboState& s) {
    CloseUp(combo, s, false);
    s.items.clear();
    SetTextOf(combo, "");
    InvalidateRect(combo, nullptr, TRUE);
}

LRESULT SelectString(HWND combo, ComboState& s, int after, LPARAM lParam) {
    int hit = s.items.find(after, TextParam(lParam));
    if (hit >= 0) Changed(combo, s, hit, false);
    return hit;
}

void ShowDropDown(HWND combo, ComboState& s, bool show) {
    if (show) DropDown(combo, s);
    else CloseUp(combo, s, false);
}

}  // namespace

LRESULT CALLBACK ComboBoxProc(HWND combo, UINT message, WPARAM wParam, LPARAM lParam) {
    ComboState* s = StateOf<ComboState>(combo);
    if (!s) return 0;
    auto index = static_cast<SHORT>(wParam);
    switch (message) {
        case WM_CREATE: OnCreate(combo, *s); return 0;
        case WM_DESTROY: OnDestroy(*s); return 0;
        case WM_GETDLGCODE: return DlgCode(*s);
        case WM_NCHITTEST: return HTCLIENT;
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: Paint(combo); return 0;
        case WM_ENABLE: OnEnable(combo, *s, wParam != 0); return 0;
        case WM_SETFOCUS: OnFocus(combo, *s, true); return 0;
        case WM_KILLFOCUS: OnFocus(combo, *s, false); return 0;
        case WM_CANCELMODE: CloseUp(combo, *s, false); return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: OnButtonDown(combo, *s, lParam); return 0;
        case WM_MOUSEMOVE:
            if (s->popup && s->bar.tracking()) s->bar.move(PopupBarInfo(*s), InPopup(combo, *s, lParam).y);
            return 0;
        case WM_LBUTTONUP: s->bar.release(); return 0;
        case WM_TIMER:
            if (s->popup) s->bar.timer(static_cast<UINT>(wParam), PopupBarInfo(*s));
            return 0;
        case WM_VSCROLL:
            // The wheel over the field of an open list scrolls the list.
            if (s->popup) SendMessage(s->popup, WM_VSCROLL, wParam, lParam);
            return 0;
        case WM_KEYDOWN: OnKey(combo, *s, wParam); return 0;
        case WM_SYSKEYDOWN: return OnSysKey(combo, *s, wParam, lParam);
        case WM_CHAR: OnChar(combo, *s, wParam); return 0;
        case CB_ADDSTRING: return Added(*s, s->items.add(TextParam(lParam), (StyleOf(combo) & CBS_SORT) != 0), lParam);
        case CB_INSERTSTRING: return Added(*s, s->items.insert(index, TextParam(lParam)), lParam);
        case CB_DELETESTRING: return DeleteString(combo, *s, index);
        case CB_RESETCONTENT: ResetContent(combo, *s); return 0;
        case CB_GETCOUNT: return s->items.count();
        case CB_GETCURSEL: return s->items.selected();
        case CB_SETCURSEL: Changed(combo, *s, index, false); return s->items.valid(index) ? index : CB_ERR;
        case CB_GETLBTEXT: return s->items.text(index, lParam, true);
        case CB_GETLBTEXTLEN: return s->items.text(index, lParam, false);
        case CB_FINDSTRING: return s->items.find(index, TextParam(lParam));
        case CB_SELECTSTRING: return SelectString(combo, *s, index, lParam);
        case CB_SHOWDROPDOWN: ShowDropDown(combo, *s, wParam != 0); return TRUE;
        case CB_GETDROPPEDSTATE: return s->popup ? TRUE : FALSE;
        case CB_GETITEMDATA: return s->items.data(index);
        case CB_SETITEMDATA: return s->items.setData(index, lParam);
        case WM_SETTEXT: return CB_ERR;  // a drop-down list shows only its items
        default: return DefWindowProc(combo, message, wParam, lParam);
    }
}

}  // namespace win16::controls
