// The BUTTON class: push buttons (the default one with its thick border), check boxes, radio
// buttons and group boxes, pressed by the mouse (released inside) or by Space.
#include <memory>

#include "user/dialog.h"
#include "user/draw.h"
#include "win16/vk.h"

namespace win16::user {
namespace {

struct ButtonState : WindowData {
    UINT check = 0;        // 0, 1, or 2 (indeterminate)
    bool pushed = false;   // drawn pressed in
    bool focused = false;
    bool tracking = false;  // the mouse went down on it and has the capture
    bool spaceDown = false;
};

ButtonState* StateOf(HWND button) {
    Window* w = Find(button);
    if (!w) return nullptr;
    if (!w->data) w->data = std::make_unique<ButtonState>();
    return dynamic_cast<ButtonState*>(w->data.get());
}

DWORD Kind(const Window& w) { return w.style & 0x0F; }

bool IsPush(DWORD kind) { return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON; }
bool IsCheck(DWORD kind) {
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE;
}
bool IsRadio(DWORD kind) { return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON; }

void SetPushed(HWND button, bool pushed) {
    ButtonState* s = StateOf(button);
    if (!s || s->pushed == pushed) return;
    s->pushed = pushed;
    InvalidateRect(button, nullptr, TRUE);
}

void PaintPush(HDC dc, const Window& w, const ButtonState& s, RECT r) {
    bool isDefault = Kind(w) == BS_DEFPUSHBUTTON;
    // A black outline with its corners left out, twice as thick for the default button.
    Fill(dc, r, kWindowColor);
    int thick = isDefault ? 2 : 1;
    Fill(dc, Rc(r.left + 1, r.top, r.right - 1, r.top + thick), kWindowFrame);
    Fill(dc, Rc(r.left + 1, r.bottom - thick, r.right - 1, r.bottom), kWindowFrame);
    Fill(dc, Rc(r.left, r.top + 1, r.left + thick, r.bottom - 1), kWindowFrame);
    Fill(dc, Rc(r.right - thick, r.top + 1, r.right, r.bottom - 1), kWindowFrame);
    RECT face = Rc(r.left + thick, r.top + thick, r.right - thick, r.bottom - thick);
    Fill(dc, face, kButtonFace);
    int shift = 0;
    if (s.pushed) {
        Fill(dc, Rc(face.left, face.top, face.right, face.top + 1), kButtonShadow);
        Fill(dc, Rc(face.left, face.top, face.left + 1, face.bottom), kButtonShadow);
        shift = 2;
    } else {
        Bevel(dc, face, 2, kButtonHighlight, kButtonShadow);
    }
    bool enabled = !(w.style & WS_DISABLED);
    RECT text = Rc(face.left + shift, face.top + shift, face.right + shift, face.bottom + shift);
    Label(dc, w.text, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE, enabled ? kButtonText : kGrayText);
    if (s.focused && !w.text.empty()) {
        SIZE size = TextSize(w.text);
        int cx = (text.left + text.right) / 2, cy = (text.top + text.bottom) / 2;
        RECT focus = Rc(cx - size.cx / 2 - 2, cy - size.cy / 2 - 1, cx + (size.cx + 1) / 2 + 2, cy + (size.cy + 1) / 2 + 1);
        DrawFocusRect(dc, &focus);
    }
}

void PaintCheck(HDC dc, const Window& w, const ButtonState& s, RECT r) {
    Fill(dc, r, kWindowColor);
    constexpr int box = 13;
    int top = r.top + (r.bottom - r.top - box) / 2;
    bool leftText = (w.style & BS_LEFTTEXT) != 0;
    int boxLeft = leftText ? r.right - box : r.left;
    RECT b = Rc(boxLeft, top, boxLeft + box, top + box);
    bool enabled = !(w.style & WS_DISABLED);
    if (IsRadio(Kind(w))) {
        // A round mark: an outlined disc, filled in when chosen.
        for (int y = 0; y < box; ++y)
            for (int x = 0; x < box; ++x) {
                int dx = 2 * x - (box - 1), dy = 2 * y - (box - 1), d = dx * dx + dy * dy;
                if (d <= (box - 1) * (box - 1) && d >= (box - 3) * (box - 3))
                    Fill(dc, Rc(b.left + x, b.top + y, b.left + x + 1, b.top + y + 1), kWindowFrame);
                else if (s.check && d <= 5 * 5 * 1)
                    Fill(dc, Rc(b.left + x, b.top + y, b.left + x + 1, b.top + y + 1), kWindowFrame);
            }
    } else {
        Fill(dc, b, s.pushed ? kButtonFace : kWindowColor);
        Outline(dc, b, enabled ? kWindowFrame : kGrayText);
        if (s.check) {
            COLORREF mark = s.check == 2 ? kGrayText : kWindowFrame;
            for (int i = 2; i < box - 2; ++i) {
                Fill(dc, Rc(b.left + i, b.top + i, b.left + i + 1, b.top + i + 1), mark);
                Fill(dc, Rc(b.right - 1 - i, b.top + i, b.right - i, b.top + i + 1), mark);
            }
        }
    }
    RECT text = leftText ? Rc(r.left, r.top, boxLeft - 4, r.bottom) : Rc(b.right + 4, r.top, r.right, r.bottom);
    Label(dc, w.text, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE, enabled ? kWindowText : kGrayText);
    if (s.focused && !w.text.empty()) {
        SIZE size = TextSize(w.text);
        int cy = (text.top + text.bottom) / 2;
        RECT focus = Rc(text.left - 1, cy - size.cy / 2 - 1, std::min<int>(text.left + size.cx + 1, text.right),
                        cy + (size.cy + 1) / 2 + 1);
        DrawFocusRect(dc, &focus);
    }
}

void PaintGroup(HDC dc, const Window& w, RECT r) {
    // The frame runs through the middle of the caption's line; the caption covers it.
    SIZE size = TextSize(w.text.empty() ? std::string_view(" ") : std::string_view(w.text));
    int lineY = r.top + size.cy / 2;
    Outline(dc, Rc(r.left, lineY, r.right, r.bottom), kWindowFrame);
    if (!w.text.empty()) {
        SIZE label = TextSize(w.text);
        RECT t = Rc(r.left + 8, r.top, std::min<int>(r.left + 8 + label.cx + 4, r.right), r.top + label.cy);
        Fill(dc, t, kWindowColor);
        bool enabled = !(w.style & WS_DISABLED);
        Label(dc, w.text, Rc(t.left + 2, t.top, t.right, t.bottom), DT_LEFT | DT_SINGLELINE,
              enabled ? kWindowText : kGrayText);
    }
}

void Paint(HWND button) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(button, &ps);
    Window* w = Find(button);
    ButtonState* s = StateOf(button);
    if (dc && w && s) {
        RECT r = ClientRc(button);
        DWORD kind = Kind(*w);
        if (IsPush(kind) || kind == BS_USERBUTTON || kind == BS_OWNERDRAW)
            PaintPush(dc, *w, *s, r);
        else if (kind == BS_GROUPBOX)
            PaintGroup(dc, *w, r);
        else
            PaintCheck(dc, *w, *s, r);
    }
    EndPaint(button, &ps);
}

bool Inside(HWND button, LPARAM lParam) {
    RECT r = ClientRc(button);
    auto x = static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam)));
    auto y = static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam)));
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

}  // namespace

void ClickButton(HWND button) {
    Window* w = Find(button);
    ButtonState* s = StateOf(button);
    if (!w || !s) return;
    DWORD kind = Kind(*w);
    if (kind == BS_AUTOCHECKBOX) SendMessage(button, BM_SETCHECK, s->check ? 0 : 1, 0);
    if (kind == BS_AUTO3STATE) SendMessage(button, BM_SETCHECK, (s->check + 1) % 3, 0);
    if (kind == BS_AUTORADIOBUTTON) {
        // The chosen radio button of a group clears the others.
        if (Window* parent = Find(w->parent)) {
            for (HWND h = GetNextDlgGroupItem(w->parent, button, FALSE); h && h != button;
                 h = GetNextDlgGroupItem(w->parent, h, FALSE))
                if (Window* other = Find(h); other && (other->style & 0x0F) == BS_AUTORADIOBUTTON)
                    SendMessage(h, BM_SETCHECK, 0, 0);
            (void)parent;
        }
        SendMessage(button, BM_SETCHECK, 1, 0);
    }
    Notify(button, BN_CLICKED);
}

LRESULT CALLBACK ButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(button);
    ButtonState* s = StateOf(button);
    if (!w || !s) return 0;
    DWORD kind = Kind(*w);
    switch (message) {
        case WM_GETDLGCODE:
            if (kind == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
            if (kind == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
            if (kind == BS_GROUPBOX) return DLGC_STATIC;
            if (IsRadio(kind)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
            return DLGC_BUTTON;
        case WM_NCHITTEST:
            return kind == BS_GROUPBOX ? HTTRANSPARENT : HTCLIENT;
        case WM_ERASEBKGND:
            return 1;  // WM_PAINT draws the whole button
        case WM_PAINT:
            Paint(button);
            return 0;
        case WM_SETFOCUS:
            s->focused = true;
            InvalidateRect(button, nullptr, TRUE);
            UpdateDefaultButton(w->parent, button);
            return 0;
        case WM_KILLFOCUS:
            s->focused = false;
            s->spaceDown = false;
            if (s->tracking) {
                s->tracking = false;
                ReleaseCapture();
            }
            SetPushed(button, false);
            InvalidateRect(button, nullptr, TRUE);
            // Leaving the dialog's controls gives the default look back to the default button.
            if (Window* parent = Find(w->parent)) {
                HWND to = HWND(wParam);
                if (!IsChild(parent->handle, to)) UpdateDefaultButton(parent->handle, HWND());
            }
            return 0;
        case WM_ENABLE:
        case WM_SETTEXT: {
            LRESULT r = message == WM_SETTEXT ? DefWindowProc(button, message, wParam, lParam) : 0;
            InvalidateRect(button, nullptr, TRUE);
            return r;
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (kind == BS_GROUPBOX) return 0;
            s->tracking = true;
            SetCapture(button);
            if (GetFocus() != button) SetFocus(button);
            SetPushed(button, true);
            return 0;
        case WM_MOUSEMOVE:
            if (s->tracking) SetPushed(button, Inside(button, lParam));
            return 0;
        case WM_LBUTTONUP:
            if (!s->tracking) return 0;
            s->tracking = false;
            ReleaseCapture();
            SetPushed(button, false);
            // A press counts only when the button is let go over it.
            if (Inside(button, lParam)) ClickButton(button);
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_SPACE && kind != BS_GROUPBOX) {
                s->spaceDown = true;
                SetPushed(button, true);
            }
            return 0;
        case WM_KEYUP:
            if (wParam == VK_SPACE && s->spaceDown) {
                s->spaceDown = false;
                SetPushed(button, false);
                ClickButton(button);
            }
            return 0;
        case WM_CHAR:
            return 0;
        case BM_GETCHECK:
            return IsCheck(kind) || IsRadio(kind) ? s->check : 0;
        case BM_SETCHECK:
            if (!IsCheck(kind) && !IsRadio(kind)) return 0;
            if (s->check != std::min<UINT>(wParam, 2)) {
                s->check = std::min<UINT>(wParam, 2);
                InvalidateRect(button, nullptr, TRUE);
            }
            return 0;
        case BM_GETSTATE:
            return static_cast<LRESULT>(s->check | (s->pushed ? 0x0004 : 0) | (s->focused ? 0x0008 : 0));
        case BM_SETSTATE:
            SetPushed(button, wParam != 0);
            return 0;
        case BM_SETSTYLE:
            w->style = (w->style & ~0xFFFFu) | wParam;
            if (LOWORD(static_cast<DWORD>(lParam))) InvalidateRect(button, nullptr, TRUE);
            return 0;
        default:
            return DefWindowProc(button, message, wParam, lParam);
    }
}

}  // namespace win16::user
