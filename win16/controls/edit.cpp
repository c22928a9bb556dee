// The EDIT class, single-line: typing (a double-byte character comes as two WM_CHARs, lead
// first), the caret and the selection by keys and mouse, the byte limit, password marks, and the
// notifications to the parent. Positions count bytes, and no operation ever splits a
// double-byte character. The edit keeps its text itself and shows it as the window's text.
#include <algorithm>
#include <string>
#include <utility>

#include "common/wipe.h"
#include "controls/control.h"
#include "win16/kernel.h"
#include "win16/vk.h"

namespace win16::controls {
namespace {

// Runs the single-line edit control: EditProc finds the window's EditState and hands each message
// to a handler. Typing, Backspace, Delete and EM_REPLACESEL all meet in Replace, which swaps the
// bytes between anchor and caret and then calls Changed to notify and repaint; WM_SETTEXT sets the
// text directly. Keys and the mouse move the selection through Select. Pixel positions come from
// measuring the shown text up to a byte offset, so password marks are measured just as they are
// drawn. A notification or a focus change can run code that destroys the edit, so state needed
// afterwards is looked up again.
constexpr std::size_t kDefaultLimit = 30000;
constexpr int kMargin = 2;

// The text typed into an edit may be a password: every copy of it the edit makes is wiped once
// it is done with, and its own at the end.
struct EditState : WindowData {
    explicit EditState(HWND edit) : text(TextOf(edit)) {}
    ~EditState() override { Wipe(text); }
    EditState(const EditState&) = delete;
    EditState& operator=(const EditState&) = delete;

    std::string text;
    std::size_t limit = kDefaultLimit;
    std::size_t anchor = 0;  // the fixed end of the selection
    std::size_t caret = 0;   // the moving end, where the caret is
    int scroll = 0;          // pixels of the text scrolled out on the left
    int pendingLead = -1;    // a lead byte waiting for its trail byte
    bool focused = false;
    bool selecting = false;  // the mouse is dragging a selection
    bool modified = false;
    char passwordChar = '*';
};

EditState* StateOfEdit(HWND edit) { return StateOf<EditState>(edit); }

void SetText(HWND edit, EditState& s, std::string text) {
    Wipe(s.text);
    s.text = std::move(text);
    SetTextOf(edit, s.text);
}

// `text` with [lo, hi) replaced by `inserted`, made in one piece (no partial copies left behind).
std::string Spliced(const std::string& text, std::size_t lo, std::size_t hi, const std::string& inserted) {
    std::string next;
    next.reserve(text.size() - (hi - lo) + inserted.size());
    next.append(text, 0, lo).append(inserted).append(text, hi, std::string::npos);
    return next;
}

// `at` must be a character boundary, since a trail byte can have the value of a lead byte. A lead
// byte with nothing after it counts as one, so a walk through the text never steps past its end.
std::size_t CharLength(const std::string& text, std::size_t at) {
    if (at >= text.size()) return 0;
    bool lead = IsDBCSLeadByte(static_cast<BYTE>(text[at])) && at + 1 < text.size();
    return lead ? 2 : 1;
}

// The start of the character that `at` lies in (or `at` itself on a boundary).
std::size_t Snap(const std::string& text, std::size_t at) {
    // Boundaries can only be found by walking from the start. With a double-byte character
    // followed by "a", offset 1 gives 0, offset 2 stays 2, and offset 9 is first cut to the size,
    // 3.
    at = std::min(at, text.size());
    std::size_t i = 0;
    while (i < at) {
        std::size_t next = i + CharLength(text, i);
        if (next > at) break;
        i = next;
    }
    return i;
}

// Walks from the start, remembering the last boundary before `at`. For "A" and a double-byte
// character, 3 gives 1; 0 gives 0.
std::size_t Previous(const std::string& text, std::size_t at) {
    std::size_t i = 0, previous = 0;
    while (i < at) {
        previous = i;
        i += CharLength(text, i);
    }
    return previous;
}

std::size_t Next(const std::string& text, std::size_t at) { return std::min(text.size(), at + CharLength(text, at)); }

bool HasStyle(HWND edit, DWORD style) { return (StyleOf(edit) & style) != 0; }
void SetStyleBit(HWND edit, DWORD style, bool on) {
    SetStyle(edit, on ? StyleOf(edit) | style : StyleOf(edit) & ~style);
}

// What the edit shows of text[0, end): the text, or one mark per character.
std::string Shown(HWND edit, const EditState& s, const std::string& text, std::size_t end) {
    if (!HasStyle(edit, ES_PASSWORD)) return text.substr(0, end);
    std::string marks;
    // A double-byte character yields a single mark, so offsets in the shown string differ from
    // offsets in the text.
    for (std::size_t i = 0; i < end; i += CharLength(text, i)) marks.push_back(s.passwordChar);
    return marks;
}

// Measured from the start of the text, without the margin or the scroll; callers add those.
int XOf(HWND edit, const EditState& s, std::size_t at) { return TextSize(Shown(edit, s, s.text, at)).cx; }

int Room(HWND edit) { return std::max(0, ClientRc(edit).right - 2 * kMargin); }

// Picks the boundary nearest to the point by comparing it with each character's middle. With
// characters 8 pixels wide, x = 3 is left of 4 and gives the first boundary; x = 5 passes 4 but
// not 12 and gives the second. Points left of the text give 0, points beyond it the text's size.
std::size_t PositionAt(HWND edit, const EditState& s, int clientX) {
    int x = clientX - kMargin + s.scroll;
    std::size_t best = 0;
    for (std::size_t i = 0;; i = Next(s.text, i)) {
        int here = XOf(edit, s, i);
        if (i >= s.text.size()) return here <= x ? i : best;
        int next = XOf(edit, s, Next(s.text, i));
        if (x < (here + next) / 2) return i;
        best = Next(s.text, i);
    }
}

// When the caret leaves the view, the scroll jumps so that it lands about a third of the room
// inside. With room 90 and scroll 111, a caret at 50 gives 50 - 30 = 20.
void ScrollToCaret(HWND edit, EditState& s) {
    if (!HasStyle(edit, ES_AUTOHSCROLL)) {
        s.scroll = 0;
        return;
    }
    int room = Room(edit), x = XOf(edit, s, s.caret);
    if (x < s.scroll) s.scroll = std::max(0, x - room / 3);
    if (x > s.scroll + room) s.scroll = x - room + room / 3;
    // Keeps the end of the text from being pulled further in than needed. Text 200 wide in room 90
    // scrolls by 111 at most; the extra pixel leaves space for the caret at the end.
    s.scroll = std::max(0, std::min(s.scroll, std::max(0, XOf(edit, s, s.text.size()) - room + 1)));
}

void Redraw(HWND edit) {
    if (EditState* s = StateOfEdit(edit)) ScrollToCaret(edit, *s);
    InvalidateRect(edit, nullptr, TRUE);
}

// Accepts any offsets: Snap cuts them to the text and moves them back to a character's start. The
// parent gets no notification, since the text is unchanged.
void Select(HWND edit, std::size_t anchor, std::size_t caret) {
    EditState* s = StateOfEdit(edit);
    if (!s) return;
    s->anchor = Snap(s->text, anchor);
    s->caret = Snap(s->text, caret);
    Redraw(edit);
}

// The text changed: EN_UPDATE before it is shown, EN_CHANGE after.
void Changed(HWND edit) {
    Notify(edit, EN_UPDATE);
    Redraw(edit);
    // Redraw only marks the area as invalid; this paints it at once, so EN_CHANGE finds the new
    // text on the screen.
    UpdateWindow(edit);
    Notify(edit, EN_CHANGE);
}

// Puts `bytes` in place of the selection. Typed text that would pass the limit (or, without
// ES_AUTOHSCROLL, the edit's width) is refused with EN_MAXTEXT; replaced text is cut to fit.
bool Replace(HWND edit, std::string bytes, bool typed) {
    EditState* s = StateOfEdit(edit);
    if (!s) return false;
    std::size_t lo = std::min(s->anchor, s->caret), hi = std::max(s->anchor, s->caret);
    auto fits = [&](const std::string& inserted) {
        if (s->text.size() - (hi - lo) + inserted.size() > s->limit) return false;
        if (HasStyle(edit, ES_AUTOHSCROLL)) return true;
        std::string next = Spliced(s->text, lo, hi, inserted);
        const bool narrow = TextSize(Shown(edit, *s, next, next.size())).cx <= Room(edit);
        Wipe(next);
        return narrow;
    };
    if (!fits(bytes)) {
        Notify(edit, EN_MAXTEXT);
        if (typed || !(s = StateOfEdit(edit))) return false;
        // Whole characters only, as many as fit.
        std::string cut;
        cut.reserve(bytes.size());
        for (std::size_t i = 0; i < bytes.size();) {
            std::size_t n = CharLength(bytes, i);
            cut.append(bytes, i, n);
            if (!fits(cut)) {
                cut.resize(cut.size() - n);
                break;
            }
            i += n;
        }
        Wipe(bytes);
        bytes = std::move(cut);
    }
    if (bytes.empty() && lo == hi) return false;
    SetText(edit, *s, Spliced(s->text, lo, hi, bytes));
    s->anchor = s->caret = lo + bytes.size();
    Wipe(bytes);
    s->modified = true;
    Changed(edit);
    return true;
}

// The read-only test is here and not in Replace, so EM_REPLACESEL still works on a read-only edit.
// Case is converted before the size is checked.
void Type(HWND edit, std::string bytes) {
    if (HasStyle(edit, ES_READONLY)) return;
    if (HasStyle(edit, ES_UPPERCASE)) AnsiUpper(bytes.data());
    if (HasStyle(edit, ES_LOWERCASE)) AnsiLower(bytes.data());
    Replace(edit, std::move(bytes), true);
}

void OnChar(HWND edit, EditState& s, BYTE c) {
    // A waiting lead is handled before the lead byte test, because a trail byte may look like a
    // lead: 0x81 0x81 is one character. If the byte cannot be a trail, the lead is dropped and the
    // byte is handled by itself, so 0x81 followed by 0x08 acts as Backspace.
    if (s.pendingLead >= 0) {
        int lead = std::exchange(s.pendingLead, -1);
        if (c >= 0x40 && c != 0x7F) {
            Type(edit, std::string{static_cast<char>(lead), static_cast<char>(c)});
            return;
        }
    }
    if (IsDBCSLeadByte(c)) {
        s.pendingLead = c;  // held until its trail byte comes
        return;
    }
    if (c == VK_BACK) {
        if (HasStyle(edit, ES_READONLY)) return;
        // With no selection, the character before the caret is selected first, so that Replace
        // removes it whole.
        if (s.anchor == s.caret) {
            if (s.caret == 0) return;
            s.anchor = Previous(s.text, s.caret);
        }
        Replace(edit, {}, false);
        return;
    }
    if (c < 0x20) return;  // Enter, Tab, Esc and Ctrl keys type nothing here
    Type(edit, std::string(1, static_cast<char>(c)));
}

void Delete(HWND edit, EditState& s) {
    if (HasStyle(edit, ES_READONLY)) return;
    // With no selection, the next character is selected. Replace then puts both ends at the lower
    // one, so the caret stays where it was.
    if (s.anchor == s.caret) {
        if (s.caret >= s.text.size()) return;
        s.anchor = s.caret;
        s.caret = Next(s.text, s.caret);
    }
    Replace(edit, {}, false);
}

void OnKey(HWND edit, EditState& s, WPARAM vk) {
    bool shift = GetKeyState(VK_SHIFT) < 0;
    std::size_t lo = std::min(s.anchor, s.caret), hi = std::max(s.anchor, s.caret);
    std::size_t caret = s.caret;
    switch (vk) {
        // Without Shift, an arrow collapses a selection to its own side instead of moving by a
        // character: for 2 to 5, Left gives 2 and Right gives 5.
        case VK_LEFT: caret = !shift && lo != hi ? lo : Previous(s.text, s.caret); break;
        case VK_RIGHT: caret = !shift && lo != hi ? hi : Next(s.text, s.caret); break;
        case VK_HOME: caret = 0; break;
        case VK_END: caret = s.text.size(); break;
        case VK_DELETE: Delete(edit, s); return;
        default: return;
    }
    // Shift keeps the anchor and so extends the selection; otherwise both ends meet at the new
    // caret.
    Select(edit, shift ? s.anchor : caret, caret);
}

void Draw(HDC dc, HWND edit, const EditState& s) {
    RECT r = ClientRc(edit);
    Fill(dc, r, kWindowColor);
    std::string shown = Shown(edit, s, s.text, s.text.size());
    int top = std::max(0, (r.bottom - 16) / 2);
    // Where the text begins in client coordinates; negative once scrolled past the margin, so a
    // scroll of 50 gives -48.
    int left = kMargin - s.scroll;
    RECT clip = Rc(kMargin, 0, std::max<int>(kMargin, r.right - kMargin), r.bottom);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, Enabled(edit) ? kWindowText : kGrayText);
    ExtTextOut(dc, static_cast<SHORT>(left), static_cast<SHORT>(top), ETO_CLIPPED, &clip, shown.data(),
               static_cast<UINT>(shown.size()), nullptr);
    std::size_t lo = std::min(s.anchor, s.caret), hi = std::max(s.anchor, s.caret);
    if (lo != hi && (s.focused || HasStyle(edit, ES_NOHIDESEL))) {
        int x0 = left + XOf(edit, s, lo), x1 = left + XOf(edit, s, hi);
        // The selection is painted over the text already drawn, then its part is drawn again in
        // the highlight colour, clipped to this band.
        RECT band = Rc(std::max<int>(x0, clip.left), top, std::min<int>(x1, clip.right), top + 16);
        Fill(dc, band, kHighlight);
        // Cut by the length of the shown prefix, not by byte offsets. In a password of three
        // double-byte characters, a selection of 2 to 6 is three marks less one, so two.
        std::string part = Shown(edit, s, s.text, hi).substr(Shown(edit, s, s.text, lo).size());
        SetTextColor(dc, kHighlightText);
        ExtTextOut(dc, static_cast<SHORT>(x0), static_cast<SHORT>(top), ETO_CLIPPED, &band, part.data(),
                   static_cast<UINT>(part.size()), nullptr);
    }
    // The caret is part of the drawing, so moving it needs a repaint, which Select asks for.
    if (s.focused) {
        int x = left + XOf(edit, s, s.caret);
        Fill(dc, Rc(x, top, x + 1, top + 16), lo != hi ? kHighlightText : kWindowText);
    }
}

void Paint(HWND edit) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(edit, &ps);
    // EndPaint must follow BeginPaint even when nothing can be drawn.
    if (EditState* s = StateOfEdit(edit); dc && s) Draw(dc, edit, *s);
    EndPaint(edit, &ps);
}

void OnSetFocus(HWND edit, EditState& s) {
    s.focused = true;
    Redraw(edit);
    UpdateDefaultButton(ParentOf(edit), edit);
    Notify(edit, EN_SETFOCUS);
}

void EndSelecting(EditState& s) {
    // Capture is released only if a drag here took it, so a stray button release does not take it
    // from another window.
    if (!s.selecting) return;
    s.selecting = false;
    ReleaseCapture();
}

void OnKillFocus(HWND edit, EditState& s) {
    s.focused = false;
    // A lead byte typed before the focus left must not join a byte typed after it returns.
    s.pendingLead = -1;
    EndSelecting(s);
    InvalidateRect(edit, nullptr, TRUE);
    Notify(edit, EN_KILLFOCUS);
}

void OnButtonDown(HWND edit, WPARAM keys, LPARAM lParam) {
    if (GetFocus() != edit) SetFocus(edit);
    EditState* s = StateOfEdit(edit);  // the focus may have taken the edit away
    if (!s) return;
    std::size_t at = PositionAt(edit, *s, PointOf(lParam).x);
    bool shift = (keys & 0x0004) != 0;  // MK_SHIFT
    // A press with Shift extends from the old anchor; a plain press starts a new selection there,
    // which the drag then extends.
    Select(edit, shift ? s->anchor : at, at);
    s->selecting = true;
    SetCapture(edit);
}

void OnMouseMove(HWND edit, const EditState& s, LPARAM lParam) {
    // The capture keeps moves coming from outside the edit. Select scrolls to the caret, so with
    // ES_AUTOHSCROLL dragging past an edge scrolls the text with each move.
    if (s.selecting) Select(edit, s.anchor, PositionAt(edit, s, PointOf(lParam).x));
}

// Goes around Replace, so neither the limit nor read-only applies. The old offsets may lie beyond
// the new text and are reset before Changed uses them.
LRESULT OnSetText(HWND edit, EditState& s, LPARAM lParam) {
    auto text = static_cast<const char*>(LParamToPtr(lParam));
    SetText(edit, s, text ? text : "");
    s.anchor = s.caret = 0;
    s.scroll = 0;
    s.pendingLead = -1;
    s.modified = false;
    Changed(edit);
    return TRUE;
}

LRESULT GetSel(const EditState& s) {
    // The lower end is in the low word; which end holds the caret is not told.
    return MAKELONG(static_cast<WORD>(std::min(s.anchor, s.caret)), static_cast<WORD>(std::max(s.anchor, s.caret)));
}

LRESULT SetSel(HWND edit, const EditState& s, LPARAM lParam) {
    WORD start = LOWORD(static_cast<DWORD>(lParam)), end = HIWORD(static_cast<DWORD>(lParam));
    if (start == 0xFFFF) {
        Select(edit, s.caret, s.caret);  // no selection; the caret stays
        return TRUE;
    }
    // An end of 0xFFFF is cut to the text's size, so 0 and 0xFFFF select all 12 bytes of a 12-byte
    // text. Reversed ends are put in order, leaving the caret at the higher one.
    std::size_t a = std::min<std::size_t>(start, s.text.size());
    std::size_t b = std::min<std::size_t>(end, s.text.size());
    Select(edit, std::min(a, b), std::max(a, b));
    return TRUE;
}

void SetPasswordChar(HWND edit, EditState& s, WPARAM mark) {
    // Zero turns the marks off and puts '*' back as the mark for any later use of ES_PASSWORD.
    s.passwordChar = mark ? static_cast<char>(mark) : '*';
    SetStyleBit(edit, ES_PASSWORD, mark != 0);
    InvalidateRect(edit, nullptr, TRUE);
}

}  // namespace

LRESULT CALLBACK EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    EditState* s = StateOfEdit(edit);
    if (!s) return 0;
    switch (message) {
        case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        case WM_SETCURSOR: SetCursor(LoadCursor(HINSTANCE(), IDC_IBEAM)); return TRUE;
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: Paint(edit); return 0;
        case WM_ENABLE: InvalidateRect(edit, nullptr, TRUE); return 0;
        case WM_SETFOCUS: OnSetFocus(edit, *s); return 0;
        // The text goes with the window, and nothing of it stays behind.
        case WM_NCDESTROY: SetText(edit, *s, {}); return DefWindowProc(edit, message, wParam, lParam);
        case WM_KILLFOCUS: OnKillFocus(edit, *s); return 0;
        case WM_CHAR: OnChar(edit, *s, static_cast<BYTE>(wParam)); return 0;
        case WM_KEYDOWN: OnKey(edit, *s, wParam); return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: OnButtonDown(edit, wParam, lParam); return 0;
        case WM_MOUSEMOVE: OnMouseMove(edit, *s, lParam); return 0;
        case WM_LBUTTONUP: EndSelecting(*s); return 0;
        case WM_SETTEXT: return OnSetText(edit, *s, lParam);
        case EM_GETSEL: return GetSel(*s);
        case EM_SETSEL: return SetSel(edit, *s, lParam);
        case EM_REPLACESEL: Replace(edit, std::string(TextParam(lParam)), false); return 0;
        case EM_LIMITTEXT: s->limit = wParam ? wParam : kDefaultLimit; return 0;
        case EM_GETMODIFY: return s->modified ? TRUE : FALSE;
        case EM_SETMODIFY: s->modified = wParam != 0; return 0;
        case EM_GETLINECOUNT: return 1;
        case EM_LINELENGTH: return static_cast<LRESULT>(s->text.size());
        case EM_CANUNDO: return FALSE;
        case EM_SETPASSWORDCHAR: SetPasswordChar(edit, *s, wParam); return 0;
        case EM_GETPASSWORDCHAR: return HasStyle(edit, ES_PASSWORD) ? static_cast<BYTE>(s->passwordChar) : 0;
        case EM_SETREADONLY: SetStyleBit(edit, ES_READONLY, wParam != 0); return TRUE;
        default: return DefWindowProc(edit, message, wParam, lParam);
    }
}

}  // namespace win16::controls
