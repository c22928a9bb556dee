// The STATIC class: text (left, centred or right, wrapped at words and between double-byte
// characters, with '&' and 0x1E/0x1F mnemonics), icons, and plain rectangles and frames.
#include <string>

#include "controls/control.h"

namespace win16::controls {
namespace {

// Paints and runs a control that shows text, an icon or a plain shape, with the icon's handle as
// the only state it adds to its window. StaticProc looks that state up for each message and
// answers 0 when there is none, so its cases can use it unchecked. WM_PAINT goes through Paint to
// Draw, where the low four style bits choose what is drawn. An icon named at creation is sent to
// the control as STM_SETICON and so takes the same path as one set later.
struct StaticState : WindowData {
    HICON icon;
};

DWORD Kind(HWND control) { return StyleOf(control) & 0x0F; }

// The kinds are numbers, not flags, so they are compared whole: SS_RIGHT gives DT_EXPANDTABS,
// DT_RIGHT and DT_WORDBREAK, while SS_LEFTNOWORDWRAP matches no branch and keeps DT_EXPANDTABS
// alone.
UINT TextFormat(DWORD style) {
    DWORD kind = style & 0x0F;
    UINT format = DT_EXPANDTABS;
    if (kind == SS_CENTER) format |= DT_CENTER | DT_WORDBREAK;
    else if (kind == SS_RIGHT) format |= DT_RIGHT | DT_WORDBREAK;
    else if (kind == SS_SIMPLE) format |= DT_SINGLELINE;
    else if (kind != SS_LEFTNOWORDWRAP) format |= DT_WORDBREAK;
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    return format;
}

void Draw(HDC dc, HWND control, const StaticState& s, RECT r) {
    switch (Kind(control)) {
        case SS_ICON:
            Fill(dc, r, kWindowColor);
            if (s.icon) DrawIcon(dc, 0, 0, s.icon);
            break;
        case SS_BLACKRECT: Fill(dc, r, kWindowFrame); break;
        case SS_GRAYRECT: Fill(dc, r, kButtonShadow); break;
        case SS_WHITERECT: Fill(dc, r, kWindowColor); break;
        case SS_BLACKFRAME: Outline(dc, r, kWindowFrame); break;
        case SS_GRAYFRAME: Outline(dc, r, kButtonShadow); break;
        case SS_WHITEFRAME: Outline(dc, r, kWindowColor); break;
        default:
            Fill(dc, r, kWindowColor);
            Label(dc, TextOf(control), r, TextFormat(StyleOf(control)), Enabled(control) ? kWindowText : kGrayText);
            break;
    }
}

void Paint(HWND control) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(control, &ps);
    // EndPaint stays outside this condition because it must match BeginPaint even when nothing was
    // drawn.
    if (StaticState* s = StateOf<StaticState>(control); dc && s) Draw(dc, control, *s, ClientRc(control));
    EndPaint(control, &ps);
}

// An icon static named by text loads its icon; it takes the icon's size.
void OnCreate(HWND control) {
    std::string name = TextOf(control);
    if (Kind(control) != SS_ICON || name.empty()) return;
    HINSTANCE instance(GetWindowWord(control, GWW_HINSTANCE));
    SendMessage(control, STM_SETICON, LoadIcon(instance, name.c_str()).value(), 0);
}

// Hands back the previous handle without destroying it. A null icon leaves the control's size
// alone, and the next paint shows only the background.
LRESULT SetIcon(HWND control, StaticState& s, HICON icon) {
    if (Kind(control) != SS_ICON) return 0;
    HICON old = s.icon;
    s.icon = icon;
    if (s.icon) {
        RECT r;
        GetWindowRect(control, &r);
        POINT p{r.left, r.top};
        // GetWindowRect answers in screen coordinates, but a child is moved in its parent's client
        // coordinates. Converting the corner keeps the control in place while its size changes.
        ScreenToClient(ParentOf(control), &p);
        MoveWindow(control, p.x, p.y, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), FALSE);
    }
    InvalidateRect(control, nullptr, TRUE);
    return old.value();
}

// The default procedure runs first so that the repaint finds the new text. An icon control does
// not draw its text and needs no repaint.
LRESULT OnSetText(HWND control, WPARAM wParam, LPARAM lParam) {
    LRESULT r = DefWindowProc(control, WM_SETTEXT, wParam, lParam);
    if (Kind(control) != SS_ICON) InvalidateRect(control, nullptr, TRUE);
    return r;
}

}  // namespace

LRESULT CALLBACK StaticProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    StaticState* s = StateOf<StaticState>(control);
    if (!s) return 0;
    switch (message) {
        case WM_CREATE: OnCreate(control); return 0;
        case WM_GETDLGCODE: return DLGC_STATIC;
        case WM_NCHITTEST: return HTCLIENT;
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: Paint(control); return 0;
        case WM_ENABLE: InvalidateRect(control, nullptr, TRUE); return 0;
        case WM_SETTEXT: return OnSetText(control, wParam, lParam);
        case STM_SETICON: return SetIcon(control, *s, HICON(wParam));
        case STM_GETICON: return Kind(control) == SS_ICON ? s->icon.value() : 0;
        default: return DefWindowProc(control, message, wParam, lParam);
    }
}

}  // namespace win16::controls
