// The BUTTON class: push buttons (the default one with its thick border), check boxes, radio
// buttons and group boxes, pressed by the mouse (released inside) or by Space.
#include <algorithm>
#include <string>

#include "controls/control.h"
#include "win16/vk.h"

namespace win16::controls {
namespace {

// What one button remembers between messages. The handlers called from ButtonProc change it and
// the painters only read it. A mouse press and a Space press are tracked by separate flags, while
// `pushed` is just the look they share.
struct ButtonState : WindowData {
    UINT check = 0;        // 0, 1, or 2 (indeterminate)
    bool pushed = false;   // drawn pressed in
    bool focused = false;
    bool tracking = false;  // the mouse went down on it and has the capture
    // Set when Space goes down here, cleared when it comes up or the focus leaves. A key-up
    // without it is ignored, so Space pressed in another control and released in this one clicks
    // nothing.
    bool spaceDown = false;
};

// The low four bits hold one number, not flags, so kinds are compared with ==. BS_LEFTTEXT lies
// outside them and is tested on the full style.
DWORD Kind(HWND button) { return StyleOf(button) & 0x0F; }

bool IsPush(DWORD kind) { return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON; }
bool IsCheck(DWORD kind) {
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE;
}
bool IsRadio(DWORD kind) { return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON; }

// Repaints only on a real change: WM_MOUSEMOVE calls this for every move while the button is
// tracked, and auto-repeated Space key-downs do too.
void SetPushed(HWND button, bool pushed) {
    ButtonState* s = StateOf<ButtonState>(button);
    if (!s || s->pushed == pushed) return;
    s->pushed = pushed;
    InvalidateRect(button, nullptr, TRUE);
}

void PaintPush(HDC dc, HWND button, const ButtonState& s, RECT r) {
    bool isDefault = Kind(button) == BS_DEFPUSHBUTTON;
    std::string label = TextOf(button);
    // A black outline with its corners left out, twice as thick for the default button.
    Fill(dc, r, kWindowColor);
    int thick = isDefault ? 2 : 1;
    // The horizontal bars start one pixel in and the vertical ones one pixel down, so the four
    // corner pixels keep the window colour. On a 60 by 20 button the top bar covers x 1 to 58 and
    // the left bar y 1 to 18, leaving (0, 0) untouched.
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
        // The pressed look has a shadow on the top and left edges only, and the label moves two
        // pixels right and down with the face.
        shift = 2;
    } else {
        Bevel(dc, face, 2, kButtonHighlight, kButtonShadow);
    }
    RECT text = Rc(face.left + shift, face.top + shift, face.right + shift, face.bottom + shift);
    Label(dc, label, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE, Enabled(button) ? kButtonText : kGrayText);
    if (s.focused && !label.empty()) {
        SIZE size = TextSize(label);
        int cx = (text.left + text.right) / 2, cy = (text.top + text.bottom) / 2;
        // The halves are rounded down on the left and up on the right, so an odd extent is still
        // covered. With cx 30 and a label 31 wide the frame runs from 13 to 48: the 31 pixels plus
        // 2 on either side.
        RECT focus = Rc(cx - size.cx / 2 - 2, cy - size.cy / 2 - 1, cx + (size.cx + 1) / 2 + 2, cy + (size.cy + 1) / 2 + 1);
        DrawFocusRect(dc, &focus);
    }
}

void PaintCheck(HDC dc, HWND button, const ButtonState& s, RECT r) {
    std::string label = TextOf(button);
    Fill(dc, r, kWindowColor);
    constexpr int box = 13;
    int top = r.top + (r.bottom - r.top - box) / 2;
    bool leftText = (StyleOf(button) & BS_LEFTTEXT) != 0;
    int boxLeft = leftText ? r.right - box : r.left;
    RECT b = Rc(boxLeft, top, boxLeft + box, top + box);
    bool enabled = Enabled(button);
    if (IsRadio(Kind(button))) {
        // A round mark: an outlined disc, filled in when chosen.
        for (int y = 0; y < box; ++y)
            for (int x = 0; x < box; ++x) {
                // Offsets from the centre are doubled to stay in whole numbers. With a box of 13
                // the ring is 100 <= d <= 144 and the dot d <= 25. Along the middle row (dy = 0),
                // x = 0 and 1 give 144 and 100, the ring; x = 2 gives 64 and stays background; x =
                // 4 to 8 give at most 16, the dot.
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
            // Two diagonals make the cross, kept clear of the outline: i runs from 2 to 10, and
            // both strokes meet on the same pixel at i = 6.
            for (int i = 2; i < box - 2; ++i) {
                Fill(dc, Rc(b.left + i, b.top + i, b.left + i + 1, b.top + i + 1), mark);
                Fill(dc, Rc(b.right - 1 - i, b.top + i, b.right - i, b.top + i + 1), mark);
            }
        }
    }
    RECT text = leftText ? Rc(r.left, r.top, boxLeft - 4, r.bottom) : Rc(b.right + 4, r.top, r.right, r.bottom);
    Label(dc, label, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE, enabled ? kWindowText : kGrayText);
    if (s.focused && !label.empty()) {
        SIZE size = TextSize(label);
        int cy = (text.top + text.bottom) / 2;
        RECT focus = Rc(text.left - 1, cy - size.cy / 2 - 1, std::min<int>(text.left + size.cx + 1, text.right),
                        cy + (size.cy + 1) / 2 + 1);
        DrawFocusRect(dc, &focus);
    }
}

// Unlike the other two painters, this one does not fill the whole of `r` first; only the strip
// under the caption gets the window colour.
void PaintGroup(HDC dc, HWND button, RECT r) {
    std::string label = TextOf(button);
    // The frame runs through the middle of the caption's line; the caption covers it.
    SIZE size = TextSize(label.empty() ? std::string_view(" ") : std::string_view(label));
    // An empty caption is measured as a single space, so the frame's top line sits at the same
    // height with or without text.
    int lineY = r.top + size.cy / 2;
    Outline(dc, Rc(r.left, lineY, r.right, r.bottom), kWindowFrame);
    if (!label.empty()) {
        SIZE extent = TextSize(label);
        // The strip starts 8 pixels in and leaves 2 on each side of the text: a caption 40 wide
        // covers 8 to 52 and is drawn from 10. A long one stops at the right edge.
        RECT t = Rc(r.left + 8, r.top, std::min<int>(r.left + 8 + extent.cx + 4, r.right), r.top + extent.cy);
        Fill(dc, t, kWindowColor);
        Label(dc, label, Rc(t.left + 2, t.top, t.right, t.bottom), DT_LEFT | DT_SINGLELINE,
              Enabled(button) ? kWindowText : kGrayText);
    }
}

void Paint(HWND button) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(button, &ps);
    ButtonState* s = StateOf<ButtonState>(button);
    if (dc && s) {
        RECT r = ClientRc(button);
        DWORD kind = Kind(button);
        if (IsPush(kind) || kind == BS_USERBUTTON || kind == BS_OWNERDRAW)
            PaintPush(dc, button, *s, r);
        else if (kind == BS_GROUPBOX)
            PaintGroup(dc, button, r);
        else
            PaintCheck(dc, button, *s, r);
    }
    // Called even when nothing was drawn, since BeginPaint needs its matching EndPaint.
    EndPaint(button, &ps);
}

// The right and bottom edges are outside: in a client area 60 wide, x = 59 is in and x = 60 is
// not. While the button has the capture, points from beyond any edge arrive here.
bool Inside(HWND button, LPARAM lParam) {
    RECT r = ClientRc(button);
    POINT p = PointOf(lParam);
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// The answer to WM_GETDLGCODE, by which the dialog manager tells which push button is the default
// and which could become it. Check boxes fall through to the plain DLGC_BUTTON.
UINT DlgCode(DWORD kind) {
    if (kind == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    if (kind == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    if (kind == BS_GROUPBOX) return DLGC_STATIC;
    if (IsRadio(kind)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
    return DLGC_BUTTON;
}

void OnSetFocus(HWND button, ButtonState& s) {
    s.focused = true;
    InvalidateRect(button, nullptr, TRUE);
    UpdateDefaultButton(ParentOf(button), button);
}

// Releases the capture only if this button's press took it. The flag is cleared first, so a
// message arriving during ReleaseCapture finds the press already over.
void EndTracking(ButtonState& s) {
    if (!s.tracking) return;
    s.tracking = false;
    ReleaseCapture();
}

// Losing the focus cancels a press without a click: with both flags cleared, the later
// WM_LBUTTONUP or WM_KEYUP returns early. The button is invalidated even if it was not pushed,
// because its focus frame has to go.
void OnKillFocus(HWND button, ButtonState& s, HWND to) {
    s.focused = false;
    s.spaceDown = false;
    EndTracking(s);
    SetPushed(button, false);
    InvalidateRect(button, nullptr, TRUE);
    // Leaving the dialog's controls gives the default look back to the default button.
    if (HWND parent = ParentOf(button); parent && IsWindow(parent) && !IsChild(parent, to))
        UpdateDefaultButton(parent, HWND());
}

void OnButtonDown(HWND button, ButtonState& s) {
    if (Kind(button) == BS_GROUPBOX) return;
    s.tracking = true;
    SetCapture(button);
    if (GetFocus() != button) SetFocus(button);
    SetPushed(button, true);
}

// The press is fully undone before ClickButton, whose notification lets the parent run code of its
// own; `s` is not used after it.
void OnButtonUp(HWND button, ButtonState& s, LPARAM lParam) {
    if (!s.tracking) return;
    EndTracking(s);
    SetPushed(button, false);
    // A press counts only when the button is let go over it.
    if (Inside(button, lParam)) ClickButton(button);
}

void OnKeyDown(HWND button, ButtonState& s, WPARAM vk) {
    if (vk != VK_SPACE || Kind(button) == BS_GROUPBOX) return;
    s.spaceDown = true;
    SetPushed(button, true);
}

void OnKeyUp(HWND button, ButtonState& s, WPARAM vk) {
    if (vk != VK_SPACE || !s.spaceDown) return;
    s.spaceDown = false;
    SetPushed(button, false);
    ClickButton(button);
}

bool HasCheck(HWND button) { return IsCheck(Kind(button)) || IsRadio(Kind(button)); }

// Values above 2 count as 2, so 7 is stored as 2. Kinds without a mark ignore the call, and
// setting the present value causes no repaint.
void SetCheck(HWND button, ButtonState& s, WPARAM check) {
    if (!HasCheck(button) || s.check == std::min<UINT>(check, 2)) return;
    s.check = std::min<UINT>(check, 2);
    InvalidateRect(button, nullptr, TRUE);
}

// The check value takes the two low bits, with pushed and focused above it: checked, pressed and
// focused gives 1 | 4 | 8 = 0x0D.
LRESULT State(const ButtonState& s) {
    return static_cast<LRESULT>(s.check | (s.pushed ? 0x0004 : 0) | (s.focused ? 0x0008 : 0));
}

// Replaces the low word, which holds the button's own style bits, and keeps the window's WS_ bits
// above it: 0x50010000 with style 1 becomes 0x50010001.
void SetButtonStyle(HWND button, WPARAM style, LPARAM redraw) {
    SetStyle(button, (StyleOf(button) & ~0xFFFFu) | style);
    if (LOWORD(static_cast<DWORD>(redraw))) InvalidateRect(button, nullptr, TRUE);
}

// WM_SETTEXT and WM_ENABLE: the button shows its new text or state.
LRESULT Redrawn(HWND button, LRESULT result) {
    // For WM_SETTEXT, DefWindowProc has already run by now, as it was called to make the `result`
    // argument.
    InvalidateRect(button, nullptr, TRUE);
    return result;
}

}  // namespace

// Carries out a click, whether by mouse or Space. Automatic kinds first change their own mark
// through BM_SETCHECK; the other kinds leave that to the parent and only notify it.
void ClickButton(HWND button) {
    ButtonState* s = StateOf<ButtonState>(button);
    if (!s) return;
    DWORD kind = Kind(button);
    if (kind == BS_AUTOCHECKBOX) SendMessage(button, BM_SETCHECK, s->check ? 0 : 1, 0);
    // Steps through 0, 1, 2 and back to 0.
    if (kind == BS_AUTO3STATE) SendMessage(button, BM_SETCHECK, (s->check + 1) % 3, 0);
    if (kind == BS_AUTORADIOBUTTON) {
        // The chosen radio button of a group clears the others.
        if (HWND parent = ParentOf(button); parent && IsWindow(parent))
            for (HWND h = GetNextDlgGroupItem(parent, button, FALSE); h && h != button;
                 h = GetNextDlgGroupItem(parent, h, FALSE))
                if (Kind(h) == BS_AUTORADIOBUTTON) SendMessage(h, BM_SETCHECK, 0, 0);
        SendMessage(button, BM_SETCHECK, 1, 0);
    }
    // Sent last, so a parent that asks for the check state while handling BN_CLICKED gets the new
    // one.
    Notify(button, BN_CLICKED);
}

LRESULT CALLBACK ButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
    ButtonState* s = StateOf<ButtonState>(button);
    // The handlers below take the state by reference, so this is the one null check for them.
    if (!s) return 0;
    switch (message) {
        case WM_GETDLGCODE: return DlgCode(Kind(button));
        // A group box lets the mouse through to the windows it frames.
        case WM_NCHITTEST: return Kind(button) == BS_GROUPBOX ? HTTRANSPARENT : HTCLIENT;
        case WM_ERASEBKGND: return 1;  // WM_PAINT draws the whole button
        case WM_PAINT: Paint(button); return 0;
        case WM_SETFOCUS: OnSetFocus(button, *s); return 0;
        case WM_KILLFOCUS: OnKillFocus(button, *s, HWND(wParam)); return 0;
        case WM_ENABLE: return Redrawn(button, 0);
        case WM_SETTEXT: return Redrawn(button, DefWindowProc(button, message, wParam, lParam));
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: OnButtonDown(button, *s); return 0;
        case WM_MOUSEMOVE:
            // Sliding off the button raises it and sliding back presses it again; the press itself
            // goes on until the mouse button is released or the focus is lost.
            if (s->tracking) SetPushed(button, Inside(button, lParam));
            return 0;
        case WM_LBUTTONUP: OnButtonUp(button, *s, lParam); return 0;
        case WM_KEYDOWN: OnKeyDown(button, *s, wParam); return 0;
        case WM_KEYUP: OnKeyUp(button, *s, wParam); return 0;
        case WM_CHAR: return 0;
        case BM_GETCHECK: return HasCheck(button) ? s->check : 0;
        case BM_SETCHECK: SetCheck(button, *s, wParam); return 0;
        case BM_GETSTATE: return State(*s);
        // Changes the look only; no click follows from it.
        case BM_SETSTATE: SetPushed(button, wParam != 0); return 0;
        case BM_SETSTYLE: SetButtonStyle(button, wParam, lParam); return 0;
        default: return DefWindowProc(button, message, wParam, lParam);
    }
}

}  // namespace win16::controls
