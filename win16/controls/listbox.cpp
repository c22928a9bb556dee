// The LISTBOX class: one column of texts, one of them selected, scrolled by a bar on the right
// when they do not fit; the mouse selects (a double click notifies), the arrows, Page Up/Down,
// Home and End move the selection, a typed character jumps to the next item it begins with.
#include <algorithm>

#include "controls/control.h"
#include "controls/item_list.h"
#include "controls/scrollbar.h"

namespace win16::controls {
namespace {

constexpr int kItemHeight = kListItemHeight;
constexpr int kTextInset = 2;

// The state kept per window. `top` is the index of the first row shown and is held between 0 and
// MaxTop by SetTop; lastClickItem is -1 when no earlier press can be the first half of a double
// click.
struct ListBoxState : WindowData {
    ItemList items;
    int top = 0;
    bool focused = false;
    bool tracking = false;  // the button went down on an item and has the capture
    ScrollBarTracker bar;   // the button went down on the scroll bar
    LONG lastClickTime = 0;
    int lastClickItem = -1;
};

// Counts whole rows only, and at least one, so that paging and scrolling have a row to work with
// even in a very low window.
int VisibleRows(HWND list) {
    RECT r = ClientRc(list);
    return std::max(1, (r.bottom - r.top) / kItemHeight);
}

// With LBS_DISABLENOSCROLL the bar stays even when all items fit; without it the bar comes and
// goes with the item count, and the width left for the texts changes with it.
bool HasBar(HWND list, const ListBoxState& s, int rows) {
    DWORD style = StyleOf(list);
    if (!(style & WS_VSCROLL)) return false;
    return (style & LBS_DISABLENOSCROLL) || s.items.count() > rows;
}

RECT ItemsArea(HWND list, const ListBoxState& s) {
    RECT r = ClientRc(list);
    if (HasBar(list, s, VisibleRows(list))) r.right = static_cast<SHORT>(std::max<int>(r.left, r.right - kScrollBarWidth));
    return r;
}

int MaxTop(HWND list, const ListBoxState& s) { return std::max(0, s.items.count() - VisibleRows(list)); }

// All changes of the top row except a reset go through here. The clamp keeps the last page full:
// 10 items in 4 rows allow a top of at most 6.
void SetTop(HWND list, ListBoxState& s, int top) {
    top = std::clamp(top, 0, MaxTop(list, s));
    if (top == s.top) return;
    s.top = top;
    InvalidateRect(list, nullptr, TRUE);
}

ScrollInfo BarInfo(HWND list, const ListBoxState& s) { return {s.top, MaxTop(list, s), VisibleRows(list)}; }

RECT BarRect(HWND list, const ListBoxState& s) {
    RECT client = ClientRc(list);
    return Rc(ItemsArea(list, s).right, client.top, client.right, client.bottom);
}

// Scrolls as little as needed: an item above the view becomes the first row, one below it the
// last. With 5 rows from top 0, index 7 gives top 3, showing 3 to 7.
void EnsureVisible(HWND list, ListBoxState& s, int index) {
    if (!s.items.valid(index)) return;
    int rows = VisibleRows(list);
    if (index < s.top) SetTop(list, s, index);
    else if (index >= s.top + rows) SetTop(list, s, index - rows + 1);
}

// Without LBS_NOINTEGRALHEIGHT a list box is as tall as its whole rows, as the platform's are:
// a height between two rows is cut down to the last whole one, so no row shows half cut.
void KeepWholeRows(HWND list) {
    if (StyleOf(list) & LBS_NOINTEGRALHEIGHT) return;
    int height = ClientRc(list).bottom;
    int extra = height % kItemHeight;
    // The resize below can bring another WM_SIZE and so this function again; the height is then a
    // whole number of rows and it stops here. A list lower than one row keeps its height.
    if (extra == 0 || height < kItemHeight) return;
    RECT r;
    GetWindowRect(list, &r);
    // The excess is measured in the client area but taken off the whole window's height, which
    // leaves any border as it was. A client height of 100 has 4 left over and becomes 96.
    SetWindowPos(list, HWND(), 0, 0, static_cast<SHORT>(r.right - r.left), static_cast<SHORT>(r.bottom - r.top - extra),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool Notifies(HWND list) { return (StyleOf(list) & LBS_NOTIFY) != 0; }

void NotifyIf(HWND list, WORD code) {
    if (Notifies(list)) Notify(list, code);
}

// Selects `index` (-1: none); true when the selection changed.
bool Select(HWND list, ListBoxState& s, int index) {
    // An unchanged choice ends here, without scrolling or repainting, even if the item is out of
    // view.
    if (!s.items.select(index)) return false;
    EnsureVisible(list, s, s.items.selected());
    InvalidateRect(list, nullptr, TRUE);
    return true;
}

// Mouse and keyboard choices come through here and notify the parent; LB_SETCURSEL and
// LB_SELECTSTRING call Select directly and send no LBN_SELCHANGE.
void SelectByUser(HWND list, ListBoxState& s, int index) {
    if (Select(list, s, index)) NotifyIf(list, LBN_SELCHANGE);
}

void Draw(HDC dc, HWND list, const ListBoxState& s) {
    RECT client = ClientRc(list);
    int rows = VisibleRows(list);
    RECT area = ItemsArea(list, s);
    bool enabled = Enabled(list);
    Fill(dc, area, kWindowColor);
    // Goes one row past the whole ones to draw a row cut off at the bottom, possible with
    // LBS_NOINTEGRALHEIGHT: a height of 40 has 2 whole rows and a third starting at 32. Where none
    // is cut, the check against area.bottom ends the loop.
    for (int row = 0; row <= rows; ++row) {
        int i = s.top + row;
        if (!s.items.valid(i)) break;
        RECT r = Rc(area.left, area.top + row * kItemHeight, area.right, area.top + (row + 1) * kItemHeight);
        if (r.top >= area.bottom) break;
        bool chosen = i == s.items.selected();
        if (chosen) Fill(dc, r, kHighlight);
        COLORREF color = !enabled ? kGrayText : chosen ? kHighlightText : kWindowText;
        Label(dc, s.items.at(i).text, Rc(r.left + kTextInset, r.top, r.right, r.bottom),
              DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER, color);
        if (chosen && s.focused) DrawFocusRect(dc, &r);
    }
    // With no selection the focused list still shows where the keyboard is.
    if (s.focused && s.items.selected() < 0) {
        RECT r = Rc(area.left, area.top, area.right, area.top + kItemHeight);
        DrawFocusRect(dc, &r);
    }
    // A bar kept by LBS_DISABLENOSCROLL while everything fits is drawn disabled, as is that of a
    // disabled list.
    if (HasBar(list, s, rows))
        DrawScrollBar(dc, Rc(area.right, client.top, client.right, client.bottom), BarInfo(list, s),
                      enabled && s.items.count() > rows);
}

void Paint(HWND list) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(list, &ps);
    // BeginPaint and EndPaint run even without a state, since the update region must be validated
    // or WM_PAINT would keep coming.
    if (ListBoxState* s = StateOf<ListBoxState>(list); dc && s) Draw(dc, list, *s);
    EndPaint(list, &ps);
}

int ItemAt(const ListBoxState& s, int y) {
    // Division rounds toward zero, so without this check a y of -5 would count as the top row.
    if (y < 0) return -1;
    int i = s.top + y / kItemHeight;
    return s.items.valid(i) ? i : -1;
}

// For changes that may leave the top row too far down, such as a deleted item or a taller window:
// passing the current top through SetTop clamps it again. The repaint follows even if the top
// stays.
void Redraw(HWND list, ListBoxState& s) {
    SetTop(list, s, s.top);
    InvalidateRect(list, nullptr, TRUE);
}

void OnFocus(HWND list, ListBoxState& s, bool focused) {
    s.focused = focused;
    InvalidateRect(list, nullptr, TRUE);
    NotifyIf(list, focused ? LBN_SETFOCUS : LBN_KILLFOCUS);
}

void OnButtonDown(HWND list, UINT message, LPARAM lParam) {
    POINT p = PointOf(lParam);
    if (GetFocus() != list) SetFocus(list);
    ListBoxState* s = StateOf<ListBoxState>(list);  // the focus may have taken the list away
    if (!s) return;
    // The area's right edge is where the bar begins; without a bar it is the client's right edge.
    if (p.x >= ItemsArea(list, *s).right) {
        // The scroll bar: arrows step a line, the track a page, the thumb is dragged.
        if (s->bar.press(list, list, BarRect(list, *s), BarInfo(list, *s), p.y)) SetCapture(list);
        return;
    }
    int hit = ItemAt(*s, p.y);
    if (hit < 0) return;
    // A second press on the same item soon after the first is a double click, whether or not
    // the message loop made it WM_LBUTTONDBLCLK.
    LONG now = GetMessageTime();
    bool dbl = message == WM_LBUTTONDBLCLK || (hit == s->lastClickItem && now - s->lastClickTime <= 500);
    SelectByUser(list, *s, hit);
    s->tracking = true;
    SetCapture(list);
    if (dbl) {
        // Forgetting the item makes a third quick press start a new click rather than a second
        // double click.
        s->lastClickItem = -1;
        NotifyIf(list, LBN_DBLCLK);
    } else {
        s->lastClickItem = hit;
        s->lastClickTime = now;
    }
}

void OnMouseMove(HWND list, ListBoxState& s, WPARAM keys, LPARAM lParam) {
    POINT p = PointOf(lParam);
    if (s.bar.tracking()) s.bar.move(BarInfo(list, s), p.y);
    if (s.tracking && (keys & 0x0001)) {  // MK_LBUTTON
        // While dragging, a pointer above the list counts as on the top row. Below the last row
        // ItemAt goes on counting, so the drag scrolls: with 5 rows from top 0, a y of 90 hits
        // item 5 and the top becomes 1.
        int hit = ItemAt(s, std::max<int>(0, p.y));
        if (hit >= 0) SelectByUser(list, s, hit);
    }
}

void OnButtonUp(HWND list, ListBoxState& s) {
    if (!s.tracking && !s.bar.tracking()) return;
    s.tracking = false;
    // The tracker sends its closing WM_VSCROLL messages from here, while the list still has the
    // capture.
    s.bar.release();
    if (GetCapture() == list) ReleaseCapture();
}

void OnVScroll(HWND list, ListBoxState& s, WPARAM code, LPARAM lParam) {
    // The thumb's position is in the low word of lParam, where ScrollBarTracker::send puts it.
    if (std::optional<int> top = ScrollPosition(BarInfo(list, s), code, LOWORD(static_cast<DWORD>(lParam))))
        SetTop(list, s, *top);
}

void OnKey(HWND list, ListBoxState& s, WPARAM vk) {
    // A page is one row less than shown, so a row of the old view stays in sight: with 5 rows,
    // Page Down goes from item 4 to item 8.
    if (std::optional<int> to = s.items.moved(vk, VisibleRows(list) - 1)) SelectByUser(list, s, *to);
}

void OnChar(HWND list, ListBoxState& s, WPARAM character) {
    if (int hit = s.items.findTyped(character); hit >= 0) SelectByUser(list, s, hit);
}

// LB_ADDSTRING and LB_INSERTSTRING: the item's index, or LB_ERR past the end.
LRESULT Added(HWND list, int at) {
    if (at < 0) return LB_ERR;
    InvalidateRect(list, nullptr, TRUE);
    return at;
}

// Answers with the number of items left, as LB_DELETESTRING does.
LRESULT DeleteString(HWND list, ListBoxState& s, int index) {
    if (!s.items.erase(index)) return LB_ERR;
    Redraw(list, s);
    return s.items.count();
}

void ResetContent(HWND list, ListBoxState& s) {
    s.items.clear();
    s.top = 0;
    // The indexes now stand for other items, so a quick press on a refilled list must not pair
    // with one made before the reset.
    s.lastClickItem = -1;
    InvalidateRect(list, nullptr, TRUE);
}

// With no match the selection stays as it was, and find()'s -1 serves as LB_ERR.
LRESULT SelectString(HWND list, ListBoxState& s, int after, LPARAM lParam) {
    int hit = s.items.find(after, TextParam(lParam));
    if (hit >= 0) Select(list, s, hit);
    return hit;
}

// Success does not mean that `index` became the top row: with 10 items in 4 rows, asking for 9
// gives 6 and still answers 0.
LRESULT SetTopIndex(HWND list, ListBoxState& s, int index) {
    if (!s.items.valid(index)) return LB_ERR;
    SetTop(list, s, index);
    return 0;
}

}  // namespace

LRESULT CALLBACK ListBoxProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
    ListBoxState* s = StateOf<ListBoxState>(list);
    if (!s) return 0;
    // The sign matters: a wParam of 0xFFFF becomes -1, which means no selection for LB_SETCURSEL,
    // the end for LB_INSERTSTRING and a search from the first item for LB_FINDSTRING.
    auto index = static_cast<SHORT>(wParam);
    switch (message) {
        case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_NCHITTEST: return HTCLIENT;
        // Draw fills the items' area itself, so erasing beforehand would only add flicker.
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: Paint(list); return 0;
        case WM_CREATE: KeepWholeRows(list); return 0;
        // Rows are trimmed first, so that Redraw clamps the top against the final height.
        case WM_SIZE: KeepWholeRows(list); Redraw(list, *s); return 0;
        case WM_ENABLE: Redraw(list, *s); return 0;
        case WM_SETFOCUS: OnFocus(list, *s, true); return 0;
        case WM_KILLFOCUS: OnFocus(list, *s, false); return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: OnButtonDown(list, message, lParam); return 0;
        case WM_MOUSEMOVE: OnMouseMove(list, *s, wParam, lParam); return 0;
        case WM_LBUTTONUP: OnButtonUp(list, *s); return 0;
        case WM_TIMER: s->bar.timer(static_cast<UINT>(wParam), BarInfo(list, *s)); return 0;
        case WM_VSCROLL: OnVScroll(list, *s, wParam, lParam); return 0;
        case WM_KEYDOWN: OnKey(list, *s, wParam); return 0;
        case WM_CHAR: OnChar(list, *s, wParam); return 0;
        case LB_ADDSTRING: return Added(list, s->items.add(TextParam(lParam), (StyleOf(list) & LBS_SORT) != 0));
        case LB_INSERTSTRING: return Added(list, s->items.insert(index, TextParam(lParam)));
        case LB_DELETESTRING: return DeleteString(list, *s, index);
        case LB_RESETCONTENT: ResetContent(list, *s); return 0;
        // Clearing the selection with -1 also answers LB_ERR, although it succeeds.
        case LB_SETCURSEL: Select(list, *s, index); return s->items.valid(index) ? index : LB_ERR;
        case LB_GETCURSEL: return s->items.selected();
        case LB_GETTEXT: return s->items.text(index, lParam, true);
        case LB_GETTEXTLEN: return s->items.text(index, lParam, false);
        case LB_GETCOUNT: return s->items.count();
        case LB_FINDSTRING: return s->items.find(index, TextParam(lParam));
        case LB_SELECTSTRING: return SelectString(list, *s, index, lParam);
        case LB_GETTOPINDEX: return s->top;
        case LB_SETTOPINDEX: return SetTopIndex(list, *s, index);
        case LB_GETITEMDATA: return s->items.data(index);
        case LB_SETITEMDATA: return s->items.setData(index, lParam);
        default: return DefWindowProc(list, message, wParam, lParam);
    }
}

}  // namespace win16::controls
