// The LISTBOX class: one column of texts, one of them selected, scrolled by a bar on the right
// when they do not fit; the mouse selects (a double click notifies), the arrows, Page Up/Down,
// Home and End move the selection, a typed character jumps to the next item it begins with.
#include <algorithm>
#include <memory>

#include "kernel/cp932.h"
#include "user/dialog.h"
#include "user/draw.h"
#include "controls/list_controls.h"
#include "win16/vk.h"

namespace win16::user {

namespace {

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

}  // namespace

int CompareItemText(std::string_view a, std::string_view b) {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        auto x = static_cast<unsigned char>(AsciiUpper(a[i]));
        auto y = static_cast<unsigned char>(AsciiUpper(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int ItemList::add(std::string_view text, bool sorted) {
    auto at = items_.end();
    if (sorted)
        at = std::upper_bound(items_.begin(), items_.end(), text, [](std::string_view t, const Item& i) {
            return CompareItemText(t, i.text) < 0;
        });
    at = items_.insert(at, Item{std::string(text), {}});
    return static_cast<int>(at - items_.begin());
}

int ItemList::insert(int index, std::string_view text) {
    if (index < 0 || index >= count()) index = count();
    items_.insert(items_.begin() + index, Item{std::string(text), {}});
    return index;
}

bool ItemList::erase(int index) {
    if (!valid(index)) return false;
    items_.erase(items_.begin() + index);
    return true;
}

int ItemList::find(int after, std::string_view prefix) const {
    int n = count();
    if (n == 0) return -1;
    int start = (after < 0 || after >= n) ? 0 : after + 1;
    for (int k = 0; k < n; ++k) {
        int i = (start + k) % n;
        const std::string& t = at(i).text;
        if (t.size() >= prefix.size() && CompareItemText(std::string_view(t).substr(0, prefix.size()), prefix) == 0)
            return i;
    }
    return -1;
}

namespace {

constexpr int kItemHeight = kListItemHeight;
constexpr int kTextInset = 2;

struct ListBoxState : WindowData {
    ItemList items;
    int selected = -1;
    int top = 0;
    bool focused = false;
    bool tracking = false;  // the button went down on an item and has the capture
    ScrollBarTracker bar;   // the button went down on the scroll bar
    LONG lastClickTime = 0;
    int lastClickItem = -1;
};

ListBoxState* StateOf(HWND list) {
    Window* w = Find(list);
    if (!w) return nullptr;
    if (!w->data) w->data = std::make_unique<ListBoxState>();
    return dynamic_cast<ListBoxState*>(w->data.get());
}

int VisibleRows(HWND list) {
    RECT r = ClientRc(list);
    return std::max(1, (r.bottom - r.top) / kItemHeight);
}

bool HasBar(const Window& w, const ListBoxState& s, int rows) {
    if (!(w.style & WS_VSCROLL)) return false;
    return (w.style & LBS_DISABLENOSCROLL) || s.items.count() > rows;
}

RECT ItemsArea(HWND list, const Window& w, const ListBoxState& s) {
    RECT r = ClientRc(list);
    if (HasBar(w, s, VisibleRows(list))) r.right = static_cast<SHORT>(std::max<int>(r.left, r.right - kScrollBarWidth));
    return r;
}

int MaxTop(HWND list, const ListBoxState& s) { return std::max(0, s.items.count() - VisibleRows(list)); }

void SetTop(HWND list, ListBoxState& s, int top) {
    top = std::clamp(top, 0, MaxTop(list, s));
    if (top == s.top) return;
    s.top = top;
    InvalidateRect(list, nullptr, TRUE);
}

ScrollInfo BarInfo(HWND list, const ListBoxState& s) { return {s.top, MaxTop(list, s), VisibleRows(list)}; }

RECT BarRect(HWND list, const Window& w, const ListBoxState& s) {
    RECT client = ClientRc(list);
    return Rc(ItemsArea(list, w, s).right, client.top, client.right, client.bottom);
}

void EnsureVisible(HWND list, ListBoxState& s, int index) {
    if (!s.items.valid(index)) return;
    int rows = VisibleRows(list);
    if (index < s.top) SetTop(list, s, index);
    else if (index >= s.top + rows) SetTop(list, s, index - rows + 1);
}

// Without LBS_NOINTEGRALHEIGHT a list box is as tall as its whole rows, as the platform's are:
// a height between two rows is cut down to the last whole one, so no row shows half cut.
void KeepWholeRows(HWND list, const Window& w) {
    if (w.style & LBS_NOINTEGRALHEIGHT) return;
    int height = ClientRc(list).bottom;
    int extra = height % kItemHeight;
    if (extra == 0 || height < kItemHeight) return;
    SetWindowPos(list, HWND(), 0, 0, static_cast<SHORT>(w.rect.width()), static_cast<SHORT>(w.rect.height() - extra),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool Notifies(HWND list) {
    Window* w = Find(list);
    return w && (w->style & LBS_NOTIFY);
}

// Selects `index` (-1: none); true when the selection changed.
bool Select(HWND list, ListBoxState& s, int index) {
    if (!s.items.valid(index)) index = -1;
    if (index == s.selected) return false;
    s.selected = index;
    EnsureVisible(list, s, index);
    InvalidateRect(list, nullptr, TRUE);
    return true;
}

void SelectByUser(HWND list, ListBoxState& s, int index) {
    if (Select(list, s, index) && Notifies(list)) Notify(list, LBN_SELCHANGE);
}

void Paint(HWND list) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(list, &ps);
    Window* w = Find(list);
    ListBoxState* s = StateOf(list);
    if (dc && w && s) {
        RECT client = ClientRc(list);
        int rows = VisibleRows(list);
        bool bar = HasBar(*w, *s, rows);
        RECT area = ItemsArea(list, *w, *s);
        bool enabled = !(w->style & WS_DISABLED);
        Fill(dc, area, kWindowColor);
        for (int row = 0; row <= rows; ++row) {
            int i = s->top + row;
            if (!s->items.valid(i)) break;
            RECT r = Rc(area.left, area.top + row * kItemHeight, area.right, area.top + (row + 1) * kItemHeight);
            if (r.top >= area.bottom) break;
            bool chosen = i == s->selected;
            if (chosen) Fill(dc, r, kHighlight);
            COLORREF color = !enabled ? kGrayText : chosen ? kHighlightText : kWindowText;
            Label(dc, s->items.at(i).text, Rc(r.left + kTextInset, r.top, r.right, r.bottom),
                  DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER, color);
            if (chosen && s->focused) DrawFocusRect(dc, &r);
        }
        // With no selection the focused list still shows where the keyboard is.
        if (s->focused && s->selected < 0) {
            RECT r = Rc(area.left, area.top, area.right, area.top + kItemHeight);
            DrawFocusRect(dc, &r);
        }
        if (bar)
            DrawScrollBar(dc, Rc(area.right, client.top, client.right, client.bottom), BarInfo(list, *s),
                          enabled && s->items.count() > rows);
    }
    EndPaint(list, &ps);
}

int ItemAt(HWND list, const ListBoxState& s, int y) {
    if (y < 0) return -1;
    int i = s.top + y / kItemHeight;
    return s.items.valid(i) ? i : -1;
}

void Key(HWND list, ListBoxState& s, WPARAM vk) {
    int n = s.items.count();
    if (n == 0) return;
    int rows = VisibleRows(list);
    int cur = s.selected < 0 ? -1 : s.selected;
    int to = cur;
    switch (vk) {
        case VK_UP:
        case VK_LEFT: to = cur < 0 ? 0 : cur - 1; break;
        case VK_DOWN:
        case VK_RIGHT: to = cur + 1; break;
        case VK_PRIOR: to = cur < 0 ? 0 : cur - (rows - 1); break;
        case VK_NEXT: to = cur + (rows - 1); break;
        case VK_HOME: to = 0; break;
        case VK_END: to = n - 1; break;
        default: return;
    }
    SelectByUser(list, s, std::clamp(to, 0, n - 1));
}

LRESULT TextResult(const ListBoxState& s, int index, LPARAM lParam, bool copy) {
    if (!s.items.valid(index)) return LB_ERR;
    const std::string& t = s.items.at(index).text;
    if (copy) {
        auto* out = static_cast<char*>(LParamToPtr(lParam));
        if (!out) return LB_ERR;
        std::copy(t.begin(), t.end(), out);
        out[t.size()] = 0;
    }
    return static_cast<LRESULT>(t.size());
}

std::string_view TextParam(LPARAM lParam) {
    auto* text = static_cast<const char*>(LParamToPtr(lParam));
    return text ? std::string_view(text) : std::string_view();
}

}  // namespace

LRESULT CALLBACK ListBoxProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(list);
    ListBoxState* s = StateOf(list);
    if (!w || !s) return 0;
    auto index = static_cast<SHORT>(wParam);
    switch (message) {
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_NCHITTEST:
            return HTCLIENT;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            Paint(list);
            return 0;
        case WM_CREATE:
            KeepWholeRows(list, *w);
            return 0;
        case WM_SIZE:
            KeepWholeRows(list, *w);
            SetTop(list, *s, s->top);
            InvalidateRect(list, nullptr, TRUE);
            return 0;
        case WM_ENABLE:
            SetTop(list, *s, s->top);
            InvalidateRect(list, nullptr, TRUE);
            return 0;
        case WM_SETFOCUS:
            s->focused = true;
            InvalidateRect(list, nullptr, TRUE);
            if (Notifies(list)) Notify(list, LBN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            s->focused = false;
            InvalidateRect(list, nullptr, TRUE);
            if (Notifies(list)) Notify(list, LBN_KILLFOCUS);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            auto x = static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam)));
            auto y = static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam)));
            if (GetFocus() != list) SetFocus(list);
            RECT area = ItemsArea(list, *w, *s);
            if (x >= area.right) {
                // The scroll bar: arrows step a line, the track a page, the thumb is dragged.
                if (s->bar.press(list, list, BarRect(list, *w, *s), BarInfo(list, *s), y)) SetCapture(list);
                return 0;
            }
            int hit = ItemAt(list, *s, y);
            if (hit < 0) return 0;
            // A second press on the same item soon after the first is a double click, whether
            // or not the message loop made it WM_LBUTTONDBLCLK.
            LONG now = GetMessageTime();
            bool dbl = message == WM_LBUTTONDBLCLK ||
                       (hit == s->lastClickItem && now - s->lastClickTime <= 500);
            SelectByUser(list, *s, hit);
            s->tracking = true;
            SetCapture(list);
            if (dbl) {
                s->lastClickItem = -1;
                if (Notifies(list)) Notify(list, LBN_DBLCLK);
            } else {
                s->lastClickItem = hit;
                s->lastClickTime = now;
            }
            return 0;
        }
        case WM_MOUSEMOVE:
            if (s->bar.tracking()) s->bar.move(BarInfo(list, *s), static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam))));
            if (s->tracking && (wParam & 0x0001)) {
                auto y = static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam)));
                int hit = ItemAt(list, *s, std::max<int>(0, y));
                if (hit >= 0) SelectByUser(list, *s, hit);
            }
            return 0;
        case WM_LBUTTONUP:
            if (s->tracking || s->bar.tracking()) {
                s->tracking = false;
                s->bar.release();
                if (GetCapture() == list) ReleaseCapture();
            }
            return 0;
        case WM_TIMER:
            s->bar.timer(static_cast<UINT>(wParam), BarInfo(list, *s));
            return 0;
        case WM_VSCROLL:
            if (std::optional<int> top = ScrollPosition(BarInfo(list, *s), wParam, LOWORD(static_cast<DWORD>(lParam))))
                SetTop(list, *s, *top);
            return 0;
        case WM_KEYDOWN:
            Key(list, *s, wParam);
            return 0;
        case WM_CHAR: {
            if (wParam <= 0x20 || kernel::IsCp932Lead(static_cast<std::uint8_t>(wParam))) return 0;
            char c = static_cast<char>(wParam);
            int hit = s->items.find(s->selected, std::string_view(&c, 1));
            if (hit >= 0) SelectByUser(list, *s, hit);
            return 0;
        }
        case LB_ADDSTRING: {
            int at = s->items.add(TextParam(lParam), (w->style & LBS_SORT) != 0);
            if (s->selected >= at) ++s->selected;
            InvalidateRect(list, nullptr, TRUE);
            return at;
        }
        case LB_INSERTSTRING: {
            if (index >= 0 && index > s->items.count()) return LB_ERR;
            int at = s->items.insert(index, TextParam(lParam));
            if (s->selected >= at) ++s->selected;
            InvalidateRect(list, nullptr, TRUE);
            return at;
        }
        case LB_DELETESTRING:
            if (!s->items.erase(index)) return LB_ERR;
            if (s->selected == index) s->selected = -1;
            else if (s->selected > index) --s->selected;
            SetTop(list, *s, s->top);
            InvalidateRect(list, nullptr, TRUE);
            return s->items.count();
        case LB_RESETCONTENT:
            s->items.clear();
            s->selected = -1;
            s->top = 0;
            s->lastClickItem = -1;
            InvalidateRect(list, nullptr, TRUE);
            return 0;
        case LB_SETCURSEL:
            Select(list, *s, index);
            return s->items.valid(index) ? index : LB_ERR;
        case LB_GETCURSEL:
            return s->selected;
        case LB_GETTEXT:
            return TextResult(*s, index, lParam, true);
        case LB_GETTEXTLEN:
            return TextResult(*s, index, lParam, false);
        case LB_GETCOUNT:
            return s->items.count();
        case LB_FINDSTRING:
            return s->items.find(index, TextParam(lParam));
        case LB_SELECTSTRING: {
            int hit = s->items.find(index, TextParam(lParam));
            if (hit >= 0) Select(list, *s, hit);
            return hit;
        }
        case LB_GETTOPINDEX:
            return s->top;
        case LB_SETTOPINDEX:
            if (!s->items.valid(index)) return LB_ERR;
            SetTop(list, *s, index);
            return 0;
        case LB_GETITEMDATA:
            return s->items.valid(index) ? static_cast<LRESULT>(s->items.at(index).data.value()) : LB_ERR;
        case LB_SETITEMDATA:
            if (!s->items.valid(index)) return LB_ERR;
            if (!s->items.at(index).data.set(lParam)) return LB_ERRSPACE;
            return 0;
        default:
            return DefWindowProc(list, message, wParam, lParam);
    }
}

}  // namespace win16::user
