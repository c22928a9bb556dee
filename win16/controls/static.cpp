// The STATIC class: text (left, centred or right, wrapped at words and between double-byte
// characters, with '&' and 0x1E/0x1F mnemonics), icons, and plain rectangles and frames.
#include <memory>

#include "user/dialog.h"
#include "user/draw.h"

namespace win16::user {
namespace {

struct StaticState : WindowData {
    HICON icon;
};

StaticState* StateOf(HWND control) {
    Window* w = Find(control);
    if (!w) return nullptr;
    if (!w->data) w->data = std::make_unique<StaticState>();
    return dynamic_cast<StaticState*>(w->data.get());
}

DWORD Kind(const Window& w) { return w.style & 0x0F; }

void Paint(HWND control) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(control, &ps);
    Window* w = Find(control);
    StaticState* s = StateOf(control);
    if (dc && w && s) {
        RECT r = ClientRc(control);
        bool enabled = !(w->style & WS_DISABLED);
        switch (DWORD kind = Kind(*w)) {
            case SS_ICON:
                Fill(dc, r, kWindowColor);
                if (s->icon) DrawIcon(dc, 0, 0, s->icon);
                break;
            case SS_BLACKRECT: Fill(dc, r, kWindowFrame); break;
            case SS_GRAYRECT: Fill(dc, r, kButtonShadow); break;
            case SS_WHITERECT: Fill(dc, r, kWindowColor); break;
            case SS_BLACKFRAME: Outline(dc, r, kWindowFrame); break;
            case SS_GRAYFRAME: Outline(dc, r, kButtonShadow); break;
            case SS_WHITEFRAME: Outline(dc, r, kWindowColor); break;
            default: {
                Fill(dc, r, kWindowColor);
                UINT format = DT_EXPANDTABS;
                if (kind == SS_CENTER) format |= DT_CENTER | DT_WORDBREAK;
                else if (kind == SS_RIGHT) format |= DT_RIGHT | DT_WORDBREAK;
                else if (kind == SS_SIMPLE) format |= DT_SINGLELINE;
                else if (kind != SS_LEFTNOWORDWRAP) format |= DT_WORDBREAK;
                if (w->style & SS_NOPREFIX) format |= DT_NOPREFIX;
                Label(dc, w->text, r, format, enabled ? kWindowText : kGrayText);
                break;
            }
        }
    }
    EndPaint(control, &ps);
}

}  // namespace

LRESULT CALLBACK StaticProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(control);
    StaticState* s = StateOf(control);
    if (!w || !s) return 0;
    switch (message) {
        case WM_CREATE:
            // An icon static named by text loads its icon; it takes the icon's size.
            if (Kind(*w) == SS_ICON && !w->text.empty())
                SendMessage(control, STM_SETICON, LoadIcon(w->instance, w->text.c_str()).value(), 0);
            return 0;
        case WM_GETDLGCODE:
            return DLGC_STATIC;
        case WM_NCHITTEST:
            return HTCLIENT;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            Paint(control);
            return 0;
        case WM_ENABLE:
            InvalidateRect(control, nullptr, TRUE);
            return 0;
        case WM_SETTEXT: {
            LRESULT r = DefWindowProc(control, message, wParam, lParam);
            if (Kind(*w) != SS_ICON) InvalidateRect(control, nullptr, TRUE);
            return r;
        }
        case STM_SETICON: {
            if (Kind(*w) != SS_ICON) return 0;
            HICON old = s->icon;
            s->icon = HICON(wParam);
            if (s->icon) {
                RECT r;
                GetWindowRect(control, &r);
                POINT p{r.left, r.top};
                ScreenToClient(w->parent, &p);
                MoveWindow(control, p.x, p.y, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), FALSE);
            }
            InvalidateRect(control, nullptr, TRUE);
            return old.value();
        }
        case STM_GETICON:
            return Kind(*w) == SS_ICON ? s->icon.value() : 0;
        default:
            return DefWindowProc(control, message, wParam, lParam);
    }
}

}  // namespace win16::user
