// The COMBOBOX class, as a drop-down list: a field that shows the selected item with a button
// beside it, and a list that drops down below the field to choose from (a click on the field or
// the button, F4, Alt+Down; Enter, Esc, F4, Alt+Up or a click close it). The arrows, Home, End
// and a typed character change the selection with the list open or closed; each change tells
// the parent CBN_SELCHANGE. The template's height is the field and the dropped list together;
// the control keeps the field's height.
#include <algorithm>
#include <memory>

#include "kernel/cp932.h"
#include "user/dialog.h"
#include "user/draw.h"
#include "controls/list_controls.h"
#include "win16/vk.h"

namespace win16::user {
namespace {

constexpr int kFieldHeight = 22;
constexpr int kButtonWidth = kScrollBarWidth;
constexpr int kMinListRows = 3;

struct ComboState : WindowData {
    ItemList items;
    int selected = -1;
    int listHeight = 0;  // pixels the dropped list may take
    int selectedWhenDropped = -1;
    bool focused = false;
    HWND popup;          // the dropped list, while it is open
    ScrollBarTracker bar;  // a press on the dropped list's scroll bar
};

ComboState* StateOf(HWND combo) {
    Window* w = Find(combo);
    if (!w) return nullptr;
    if (!w->data) w->data = std::make_unique<ComboState>();
    return dynamic_cast<ComboState*>(w->data.get());
}

void Changed(HWND combo, ComboState& s, int index, bool notify) {
    if (!s.items.valid(index)) index = -1;
    if (index == s.selected) return;
    s.selected = index;
    if (Window* w = Find(combo)) w->text = index >= 0 ? s.items.at(index).text : std::string();
    InvalidateRect(combo, nullptr, TRUE);
    if (s.popup) SendMessage(s.popup, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    if (notify) Notify(combo, CBN_SELCHANGE);
}

void CloseUp(HWND combo, ComboState& s, bool cancel) {
    if (!s.popup) return;
    s.bar.release();
    HWND popup = s.popup;
    s.popup = HWND();
    if (GetCapture() == combo) ReleaseCapture();
    DestroyWindow(popup);
    if (cancel && s.selectedWhenDropped != s.selected) Changed(combo, s, s.selectedWhenDropped, true);
    InvalidateRect(combo, nullptr, TRUE);
    Notify(combo, CBN_CLOSEUP);
}

void DropDown(HWND combo, ComboState& s) {
    if (s.popup) return;
    Window* w = Find(combo);
    Window* top = TopLevelOf(w);
    if (!w || !top) return;
    Notify(combo, CBN_DROPDOWN);
    int rows = std::clamp(s.items.count(), 1, std::max(kMinListRows, s.listHeight / kListItemHeight));
    int height = rows * kListItemHeight + 2;
    RECT r = ClientRc(combo);
    POINT below{0, r.bottom};
    ClientToScreen(combo, &below);
    DWORD style = WS_POPUP | WS_BORDER | (s.items.count() > rows ? WS_VSCROLL : 0);
    HWND popup = CreateWindowEx(0, "LISTBOX", "", style, below.x, below.y, r.right, static_cast<SHORT>(height),
                                top->handle, HMENU(), w->instance, nullptr);
    if (!popup) return;
    for (int i = 0; i < s.items.count(); ++i)
        SendMessage(popup, LB_ADDSTRING, 0, PtrToLParam(s.items.at(i).text.c_str()));
    SendMessage(popup, LB_SETCURSEL, static_cast<WPARAM>(s.selected), 0);
    SetWindowPos(popup, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    s.popup = popup;
    s.selectedWhenDropped = s.selected;
    SetCapture(combo);
    InvalidateRect(combo, nullptr, TRUE);
}

void Paint(HWND combo) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(combo, &ps);
    Window* w = Find(combo);
    ComboState* s = StateOf(combo);
    if (dc && w && s) {
        RECT r = ClientRc(combo);
        bool enabled = !(w->style & WS_DISABLED);
        Fill(dc, r, kWindowColor);
        Outline(dc, r, kWindowFrame);
        RECT button = Rc(r.right - kButtonWidth, r.top, r.right, r.bottom);
        RECT face = Rc(button.left + 1, button.top + 1, button.right - 1, button.bottom - 1);
        Fill(dc, face, kButtonFace);
        if (!s->popup) Bevel(dc, face, 1, kButtonHighlight, kButtonShadow);
        Fill(dc, Rc(button.left, button.top, button.left + 1, button.bottom), kWindowFrame);
        // The arrow of a drop-down: a triangle over a bar.
        int cx = (button.left + button.right) / 2, cy = (button.top + button.bottom) / 2 - 2;
        COLORREF arrow = enabled ? kWindowText : kGrayText;
        for (int k = 0; k < 4; ++k) Fill(dc, Rc(cx - 3 + k, cy + k, cx + 4 - k, cy + k + 1), arrow);
        Fill(dc, Rc(cx - 3, cy + 6, cx + 4, cy + 7), arrow);
        RECT field = Rc(r.left + 2, r.top + 2, button.left - 2, r.bottom - 2);
        bool hot = s->focused && !s->popup;
        if (hot) Fill(dc, field, kHighlight);
        if (s->items.valid(s->selected))
            Label(dc, s->items.at(s->selected).text, Rc(field.left + 2, field.top, field.right, field.bottom),
                  DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX,
                  !enabled ? kGrayText : hot ? kHighlightText : kWindowText);
        if (hot) DrawFocusRect(dc, &field);
    }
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
    POINT p{static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam))),
            static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam)))};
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
    if ((GetWindowLong(s.popup, GWL_STYLE) & WS_VSCROLL) && p.x >= r.right - kScrollBarWidth) {
        s.bar.press(combo, s.popup, Rc(r.right - kScrollBarWidth, r.top, r.right, r.bottom), info, p.y);
        return;
    }
    int hit = info.pos + p.y / kListItemHeight;
    if (s.items.valid(hit)) Changed(combo, s, hit, true);
    CloseUp(combo, s, false);
}

bool MoveSelection(HWND combo, ComboState& s, WPARAM vk) {
    int n = s.items.count();
    if (n == 0) return false;
    int to = s.selected;
    int page = s.popup ? std::max(1, static_cast<int>(ClientRc(s.popup).bottom) / kListItemHeight - 1) : 1;
    switch (vk) {
        case VK_UP:
        case VK_LEFT: to = s.selected < 0 ? 0 : s.selected - 1; break;
        case VK_DOWN:
        case VK_RIGHT: to = s.selected + 1; break;
        case VK_PRIOR: to = s.selected - page; break;
        case VK_NEXT: to = s.selected + page; break;
        case VK_HOME: to = 0; break;
        case VK_END: to = n - 1; break;
        default: return false;
    }
    Changed(combo, s, std::clamp(to, 0, n - 1), true);
    return true;
}

std::string_view TextParam(LPARAM lParam) {
    auto* text = static_cast<const char*>(LParamToPtr(lParam));
    return text ? std::string_view(text) : std::string_view();
}

}  // namespace

LRESULT CALLBACK ComboBoxProc(HWND combo, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(combo);
    ComboState* s = StateOf(combo);
    if (!w || !s) return 0;
    auto index = static_cast<SHORT>(wParam);
    switch (message) {
        case WM_CREATE: {
            RECT r = ClientRc(combo);
            s->listHeight = std::max(0, r.bottom - kFieldHeight);
            w->text.clear();
            RECT place;
            GetWindowRect(combo, &place);
            POINT at{place.left, place.top};
            if (w->isChild()) ScreenToClient(w->parent, &at);
            MoveWindow(combo, at.x, at.y, static_cast<SHORT>(place.right - place.left),
                       static_cast<SHORT>(kFieldHeight), FALSE);
            return 0;
        }
        case WM_DESTROY:
            if (s->popup) {
                HWND popup = s->popup;
                s->popup = HWND();
                DestroyWindow(popup);
            }
            return 0;
        case WM_GETDLGCODE:
            // While the list is down Enter and Esc close it instead of pressing buttons.
            return s->popup ? DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS : DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_NCHITTEST:
            return HTCLIENT;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            Paint(combo);
            return 0;
        case WM_ENABLE:
            if (!wParam) CloseUp(combo, *s, false);
            InvalidateRect(combo, nullptr, TRUE);
            return 0;
        case WM_SETFOCUS:
            s->focused = true;
            InvalidateRect(combo, nullptr, TRUE);
            Notify(combo, CBN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            s->focused = false;
            CloseUp(combo, *s, false);
            InvalidateRect(combo, nullptr, TRUE);
            Notify(combo, CBN_KILLFOCUS);
            return 0;
        case WM_CANCELMODE:
            CloseUp(combo, *s, false);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (s->popup) {
                PressWhileDropped(combo, *s, lParam);
                return 0;
            }
            if (GetFocus() != combo) SetFocus(combo);
            if (GetFocus() == combo) DropDown(combo, *s);
            return 0;
        case WM_MOUSEMOVE:
            if (s->popup && s->bar.tracking()) s->bar.move(PopupBarInfo(*s), InPopup(combo, *s, lParam).y);
            return 0;
        case WM_LBUTTONUP:
            s->bar.release();
            return 0;
        case WM_TIMER:
            if (s->popup) s->bar.timer(static_cast<UINT>(wParam), PopupBarInfo(*s));
            return 0;
        case WM_VSCROLL:
            // The wheel over the field of an open list scrolls the list.
            if (s->popup) SendMessage(s->popup, WM_VSCROLL, wParam, lParam);
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_F4) {
                if (s->popup) CloseUp(combo, *s, false);
                else DropDown(combo, *s);
                return 0;
            }
            if (s->popup && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
                CloseUp(combo, *s, wParam == VK_ESCAPE);
                return 0;
            }
            if (s->popup && wParam == VK_TAB) CloseUp(combo, *s, false);
            MoveSelection(combo, *s, wParam);
            return 0;
        case WM_SYSKEYDOWN:
            if (wParam == VK_DOWN || wParam == VK_UP) {
                if (s->popup) CloseUp(combo, *s, false);
                else if (wParam == VK_DOWN) DropDown(combo, *s);
                return 0;
            }
            return DefWindowProc(combo, message, wParam, lParam);
        case WM_CHAR: {
            if (wParam <= 0x20 || kernel::IsCp932Lead(static_cast<std::uint8_t>(wParam))) return 0;
            char c = static_cast<char>(wParam);
            int hit = s->items.find(s->selected, std::string_view(&c, 1));
            if (hit >= 0) Changed(combo, *s, hit, true);
            return 0;
        }
        case CB_ADDSTRING: {
            int at = s->items.add(TextParam(lParam), (w->style & CBS_SORT) != 0);
            if (s->selected >= at) ++s->selected;
            if (s->popup) SendMessage(s->popup, LB_INSERTSTRING, static_cast<WPARAM>(at), lParam);
            return at;
        }
        case CB_INSERTSTRING: {
            if (index >= 0 && index > s->items.count()) return CB_ERR;
            int at = s->items.insert(index, TextParam(lParam));
            if (s->selected >= at) ++s->selected;
            if (s->popup) SendMessage(s->popup, LB_INSERTSTRING, static_cast<WPARAM>(at), lParam);
            return at;
        }
        case CB_DELETESTRING:
            if (!s->items.erase(index)) return CB_ERR;
            if (s->popup) SendMessage(s->popup, LB_DELETESTRING, wParam, 0);
            if (s->selected == index) {
                s->selected = -1;
                w->text.clear();
            } else if (s->selected > index) {
                --s->selected;
            }
            InvalidateRect(combo, nullptr, TRUE);
            return s->items.count();
        case CB_RESETCONTENT:
            CloseUp(combo, *s, false);
            s->items.clear();
            s->selected = -1;
            w->text.clear();
            InvalidateRect(combo, nullptr, TRUE);
            return 0;
        case CB_GETCOUNT:
            return s->items.count();
        case CB_GETCURSEL:
            return s->selected;
        case CB_SETCURSEL:
            Changed(combo, *s, index, false);
            return s->items.valid(index) ? index : CB_ERR;
        case CB_GETLBTEXT:
        case CB_GETLBTEXTLEN: {
            if (!s->items.valid(index)) return CB_ERR;
            const std::string& t = s->items.at(index).text;
            if (message == CB_GETLBTEXT) {
                auto* out = static_cast<char*>(LParamToPtr(lParam));
                if (!out) return CB_ERR;
                std::copy(t.begin(), t.end(), out);
                out[t.size()] = 0;
            }
            return static_cast<LRESULT>(t.size());
        }
        case CB_FINDSTRING:
            return s->items.find(index, TextParam(lParam));
        case CB_SELECTSTRING: {
            int hit = s->items.find(index, TextParam(lParam));
            if (hit >= 0) Changed(combo, *s, hit, false);
            return hit;
        }
        case CB_SHOWDROPDOWN:
            if (wParam) DropDown(combo, *s);
            else CloseUp(combo, *s, false);
            return TRUE;
        case CB_GETDROPPEDSTATE:
            return s->popup ? TRUE : FALSE;
        case CB_GETITEMDATA:
            return s->items.valid(index) ? static_cast<LRESULT>(s->items.at(index).data.value()) : CB_ERR;
        case CB_SETITEMDATA:
            if (!s->items.valid(index)) return CB_ERR;
            if (!s->items.at(index).data.set(lParam)) return CB_ERRSPACE;
            return 0;
        case WM_SETTEXT:
            return CB_ERR;  // a drop-down list shows only its items
        default:
            return DefWindowProc(combo, message, wParam, lParam);
    }
}

}  // namespace win16::user
