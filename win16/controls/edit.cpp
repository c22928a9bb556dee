// The EDIT class, single-line: typing (a double-byte character comes as two WM_CHARs, lead
// first), the caret and the selection by keys and mouse, the byte limit, password marks, and the
// notifications to the parent. Positions count bytes, and no operation ever splits a
// double-byte character.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "kernel/cp932.h"
#include "user/dialog.h"
#include "user/draw.h"
#include "win16/vk.h"

namespace win16::user {
namespace {

constexpr std::size_t kDefaultLimit = 30000;
constexpr int kMargin = 2;

struct EditState : WindowData {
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

EditState* StateOf(HWND edit) {
    Window* w = Find(edit);
    if (!w) return nullptr;
    if (!w->data) w->data = std::make_unique<EditState>();
    return dynamic_cast<EditState*>(w->data.get());
}

std::size_t CharLength(const std::string& text, std::size_t at) {
    if (at >= text.size()) return 0;
    bool lead = kernel::IsCp932Lead(static_cast<unsigned char>(text[at])) && at + 1 < text.size();
    return lead ? 2 : 1;
}

// The start of the character that `at` lies in (or `at` itself on a boundary).
std::size_t Snap(const std::string& text, std::size_t at) {
    at = std::min(at, text.size());
    std::size_t i = 0;
    while (i < at) {
        std::size_t next = i + CharLength(text, i);
        if (next > at) break;
        i = next;
    }
    return i;
}

std::size_t Previous(const std::string& text, std::size_t at) {
    std::size_t i = 0, previous = 0;
    while (i < at) {
        previous = i;
        i += CharLength(text, i);
    }
    return previous;
}

std::size_t Next(const std::string& text, std::size_t at) { return std::min(text.size(), at + CharLength(text, at)); }

bool Password(const Window& w) { return (w.style & ES_PASSWORD) != 0; }

// What the edit shows of text[0, end): the text, or one mark per character.
std::string Shown(const Window& w, const EditState& s, const std::string& text, std::size_t end) {
    if (!Password(w)) return text.substr(0, end);
    std::string marks;
    for (std::size_t i = 0; i < end; i += CharLength(text, i)) marks.push_back(s.passwordChar);
    return marks;
}

int XOf(const Window& w, const EditState& s, std::size_t at) {
    return TextSize(Shown(w, s, w.text, at)).cx;
}

int Room(HWND edit) { return std::max(0, ClientRc(edit).right - 2 * kMargin); }

std::size_t PositionAt(HWND edit, const Window& w, const EditState& s, int clientX) {
    int x = clientX - kMargin + s.scroll;
    std::size_t best = 0;
    for (std::size_t i = 0;; i = Next(w.text, i)) {
        int here = XOf(w, s, i);
        if (i >= w.text.size()) return here <= x ? i : best;
        int next = XOf(w, s, Next(w.text, i));
        if (x < (here + next) / 2) return i;
        best = Next(w.text, i);
        (void)edit;
    }
}

void ScrollToCaret(HWND edit, const Window& w, EditState& s) {
    if (!(w.style & ES_AUTOHSCROLL)) {
        s.scroll = 0;
        return;
    }
    int room = Room(edit), x = XOf(w, s, s.caret);
    if (x < s.scroll) s.scroll = std::max(0, x - room / 3);
    if (x > s.scroll + room) s.scroll = x - room + room / 3;
    s.scroll = std::max(0, std::min(s.scroll, std::max(0, XOf(w, s, w.text.size()) - room + 1)));
}

void Redraw(HWND edit) {
    Window* w = Find(edit);
    EditState* s = StateOf(edit);
    if (w && s) ScrollToCaret(edit, *w, *s);
    InvalidateRect(edit, nullptr, TRUE);
}

void Select(HWND edit, std::size_t anchor, std::size_t caret) {
    Window* w = Find(edit);
    EditState* s = StateOf(edit);
    if (!w || !s) return;
    s->anchor = Snap(w->text, anchor);
    s->caret = Snap(w->text, caret);
    Redraw(edit);
}

// The text changed: EN_UPDATE before it is shown, EN_CHANGE after.
void Changed(HWND edit) {
    Notify(edit, EN_UPDATE);
    Redraw(edit);
    UpdateWindow(edit);
    Notify(edit, EN_CHANGE);
}

// Puts `bytes` in place of the selection. Typed text that would pass the limit (or, without
// ES_AUTOHSCROLL, the edit's width) is refused with EN_MAXTEXT; replaced text is cut to fit.
bool Replace(HWND edit, std::string bytes, bool typed) {
    Window* w = Find(edit);
    EditState* s = StateOf(edit);
    if (!w || !s) return false;
    std::size_t lo = std::min(s->anchor, s->caret), hi = std::max(s->anchor, s->caret);
    auto fits = [&](const std::string& inserted) {
        std::string next = w->text.substr(0, lo) + inserted + w->text.substr(hi);
        if (next.size() > s->limit) return false;
        if (!(w->style & ES_AUTOHSCROLL) && TextSize(Shown(*w, *s, next, next.size())).cx > Room(edit)) return false;
        return true;
    };
    if (!fits(bytes)) {
        Notify(edit, EN_MAXTEXT);
        if (typed || !(w = Find(edit)) || !(s = StateOf(edit))) return false;
        // Whole characters only, as many as fit.
        std::string cut;
        for (std::size_t i = 0; i < bytes.size();) {
            std::size_t n = CharLength(bytes, i);
            if (!fits(cut + bytes.substr(i, n))) break;
            cut += bytes.substr(i, n);
            i += n;
        }
        bytes = std::move(cut);
    }
    if (bytes.empty() && lo == hi) return false;
    w->text = w->text.substr(0, lo) + bytes + w->text.substr(hi);
    s->anchor = s->caret = lo + bytes.size();
    s->modified = true;
    Changed(edit);
    return true;
}

void Type(HWND edit, const Window& w, std::string bytes) {
    if (w.style & ES_READONLY) return;
    if (w.style & ES_UPPERCASE) kernel::Cp932AsciiUpper(bytes);
    if (w.style & ES_LOWERCASE) kernel::Cp932AsciiLower(bytes);
    Replace(edit, std::move(bytes), true);
}

void OnChar(HWND edit, Window& w, EditState& s, BYTE c) {
    if (s.pendingLead >= 0) {
        int lead = std::exchange(s.pendingLead, -1);
        if (c >= 0x40 && c != 0x7F) {
            Type(edit, w, std::string{static_cast<char>(lead), static_cast<char>(c)});
            return;
        }
    }
    if (kernel::IsCp932Lead(c)) {
        s.pendingLead = c;  // held until its trail byte comes
        return;
    }
    if (c == VK_BACK) {
        if (w.style & ES_READONLY) return;
        if (s.anchor == s.caret) {
            if (s.caret == 0) return;
            s.anchor = Previous(w.text, s.caret);
        }
        Replace(edit, {}, false);
        return;
    }
    if (c < 0x20) return;  // Enter, Tab, Esc and Ctrl keys type nothing here
    Type(edit, w, std::string(1, static_cast<char>(c)));
}

void OnKey(HWND edit, Window& w, EditState& s, WPARAM vk) {
    bool shift = GetKeyState(VK_SHIFT) < 0;
    std::size_t lo = std::min(s.anchor, s.caret), hi = std::max(s.anchor, s.caret);
    std::size_t caret = s.caret;
    switch (vk) {
        case VK_LEFT:
            caret = !shift && lo != hi ? lo : Previous(w.text, s.caret);
            break;
        case VK_RIGHT:
            caret = !shift && lo != hi ? hi : Next(w.text, s.caret);
            break;
        case VK_HOME: caret = 0; break;
        case VK_END: caret = w.text.size(); break;
        case VK_DELETE:
            if (w.style & ES_READONLY) return;
            if (lo == hi) {
                if (s.caret >= w.text.size()) return;
                s.anchor = s.caret;
                s.caret = Next(w.text, s.caret);
            }
            Replace(edit, {}, false);
            return;
        default:
            return;
    }
    Select(edit, shift ? s.anchor : caret, caret);
}

void Paint(HWND edit) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(edit, &ps);
    Window* w = Find(edit);
    EditState* s = StateOf(edit);
    if (dc && w && s) {
        RECT r = ClientRc(edit);
        Fill(dc, r, kWindowColor);
        bool enabled = !(w->style & WS_DISABLED);
        std::string shown = Shown(*w, *s, w->text, w->text.size());
        int top = std::max(0, (r.bottom - 16) / 2);
        int left = kMargin - s->scroll;
        RECT clip = Rc(kMargin, 0, std::max<int>(kMargin, r.right - kMargin), r.bottom);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, enabled ? kWindowText : kGrayText);
        ExtTextOut(dc, static_cast<SHORT>(left), static_cast<SHORT>(top), ETO_CLIPPED, &clip, shown.data(),
                   static_cast<UINT>(shown.size()), nullptr);
        std::size_t lo = std::min(s->anchor, s->caret), hi = std::max(s->anchor, s->caret);
        if (lo != hi && (s->focused || (w->style & ES_NOHIDESEL))) {
            int x0 = left + XOf(*w, *s, lo), x1 = left + XOf(*w, *s, hi);
            RECT band = Rc(std::max<int>(x0, clip.left), top, std::min<int>(x1, clip.right), top + 16);
            Fill(dc, band, kHighlight);
            std::string part = Shown(*w, *s, w->text, hi).substr(Shown(*w, *s, w->text, lo).size());
            SetTextColor(dc, kHighlightText);
            ExtTextOut(dc, static_cast<SHORT>(x0), static_cast<SHORT>(top), ETO_CLIPPED, &band, part.data(),
                       static_cast<UINT>(part.size()), nullptr);
        }
        if (s->focused) {
            int x = left + XOf(*w, *s, s->caret);
            Fill(dc, Rc(x, top, x + 1, top + 16), lo != hi ? kHighlightText : kWindowText);
        }
    }
    EndPaint(edit, &ps);
}

}  // namespace

LRESULT CALLBACK EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(edit);
    EditState* s = StateOf(edit);
    if (!w || !s) return 0;
    switch (message) {
        case WM_GETDLGCODE:
            return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        case WM_SETCURSOR:
            SetCursor(LoadCursor(HINSTANCE(), IDC_IBEAM));
            return TRUE;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            Paint(edit);
            return 0;
        case WM_ENABLE:
            InvalidateRect(edit, nullptr, TRUE);
            return 0;
        case WM_SETFOCUS:
            s->focused = true;
            Redraw(edit);
            UpdateDefaultButton(w->parent, edit);
            Notify(edit, EN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            s->focused = false;
            s->pendingLead = -1;
            if (s->selecting) {
                s->selecting = false;
                ReleaseCapture();
            }
            InvalidateRect(edit, nullptr, TRUE);
            Notify(edit, EN_KILLFOCUS);
            return 0;
        case WM_CHAR:
            OnChar(edit, *w, *s, static_cast<BYTE>(wParam));
            return 0;
        case WM_KEYDOWN:
            OnKey(edit, *w, *s, wParam);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            if (GetFocus() != edit) SetFocus(edit);
            if (!(w = Find(edit)) || !(s = StateOf(edit))) return 0;
            std::size_t at = PositionAt(edit, *w, *s, static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam))));
            bool shift = (wParam & 0x0004) != 0;  // MK_SHIFT
            Select(edit, shift ? s->anchor : at, at);
            s->selecting = true;
            SetCapture(edit);
            return 0;
        }
        case WM_MOUSEMOVE:
            if (s->selecting)
                Select(edit, s->anchor, PositionAt(edit, *w, *s, static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam)))));
            return 0;
        case WM_LBUTTONUP:
            if (s->selecting) {
                s->selecting = false;
                ReleaseCapture();
            }
            return 0;
        case WM_SETTEXT: {
            auto text = static_cast<const char*>(LParamToPtr(lParam));
            w->text = text ? text : "";
            s->anchor = s->caret = 0;
            s->scroll = 0;
            s->pendingLead = -1;
            s->modified = false;
            Changed(edit);
            return TRUE;
        }
        case EM_GETSEL:
            return MAKELONG(static_cast<WORD>(std::min(s->anchor, s->caret)),
                            static_cast<WORD>(std::max(s->anchor, s->caret)));
        case EM_SETSEL: {
            WORD start = LOWORD(static_cast<DWORD>(lParam)), end = HIWORD(static_cast<DWORD>(lParam));
            if (start == 0xFFFF) {
                Select(edit, s->caret, s->caret);  // no selection; the caret stays
                return TRUE;
            }
            std::size_t a = std::min<std::size_t>(start, w->text.size());
            std::size_t b = std::min<std::size_t>(end, w->text.size());
            Select(edit, std::min(a, b), std::max(a, b));
            return TRUE;
        }
        case EM_REPLACESEL: {
            auto text = static_cast<const char*>(LParamToPtr(lParam));
            Replace(edit, text ? text : "", false);
            return 0;
        }
        case EM_LIMITTEXT:
            s->limit = wParam ? wParam : kDefaultLimit;
            return 0;
        case EM_GETMODIFY:
            return s->modified ? TRUE : FALSE;
        case EM_SETMODIFY:
            s->modified = wParam != 0;
            return 0;
        case EM_GETLINECOUNT:
            return 1;
        case EM_LINELENGTH:
            return static_cast<LRESULT>(w->text.size());
        case EM_CANUNDO:
            return FALSE;
        case EM_SETPASSWORDCHAR:
            s->passwordChar = static_cast<char>(wParam);
            if (wParam) w->style |= ES_PASSWORD; else w->style &= ~ES_PASSWORD;
            if (!wParam) s->passwordChar = '*';
            InvalidateRect(edit, nullptr, TRUE);
            return 0;
        case EM_GETPASSWORDCHAR:
            return Password(*w) ? static_cast<BYTE>(s->passwordChar) : 0;
        case EM_SETREADONLY:
            if (wParam) w->style |= ES_READONLY; else w->style &= ~ES_READONLY;
            return TRUE;
        default:
            return DefWindowProc(edit, message, wParam, lParam);
    }
}

}  // namespace win16::user
