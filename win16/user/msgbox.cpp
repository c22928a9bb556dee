// MessageBox: a modal dialog of the dialog manager, made in memory for the text, the icon and
// the buttons asked for, centred on the screen.
#include <algorithm>
#include <string>
#include <vector>

#include "host/platform.h"
#include "common/cp932.h"
#include "user/dialog.h"
#include "user/draw.h"

namespace win16::user {
namespace {

// Builds a modal box on the fly: the text is measured, the buttons are chosen from the flags, and
// pixel positions are worked out before they go into an in-memory dialog template. MessageBox runs
// that template with BoxProc as its procedure and returns the id BoxProc passes to EndDialog. The
// two share a Box on MessageBox's stack, handed over through the creation parameter and kept in
// the dialog's DWL_USER slot, so it must outlive the modal loop.
constexpr int kMargin = 12;
constexpr int kIconGap = 16;
constexpr int kButtonHeight = 28;
constexpr int kButtonGap = 12;
// Must differ from the button ids, because BoxProc uses GetDlgItem to tell which buttons the box
// has.
constexpr SHORT kIconId = 20;
constexpr SHORT kTextId = static_cast<SHORT>(0xFFFF);

struct Box {
    UINT flags = 0;
    SHORT defaultId = IDOK;
};

// Text that cannot be converted becomes an empty string rather than an error.
std::string Cp932(const char* utf8) { return win16::Utf8ToCp932(utf8).value_or(""); }

struct ButtonSpec {
    SHORT id;
    const char* label;  // UTF-8
};

// The order is both the order on screen, left to right, and the index the default-button flags
// count by. The list is never empty, and MessageBox relies on that when it takes size() - 1.
std::vector<ButtonSpec> ButtonsOf(UINT flags) {
    switch (flags & MB_TYPEMASK) {
        case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "ｷｬﾝｾﾙ"}};
        case MB_ABORTRETRYIGNORE: return {{IDABORT, "中止(&A)"}, {IDRETRY, "再試行(&R)"}, {IDIGNORE, "無視(&I)"}};
        case MB_YESNOCANCEL: return {{IDYES, "はい(&Y)"}, {IDNO, "いいえ(&N)"}, {IDCANCEL, "ｷｬﾝｾﾙ"}};
        case MB_YESNO: return {{IDYES, "はい(&Y)"}, {IDNO, "いいえ(&N)"}};
        case MB_RETRYCANCEL: return {{IDRETRY, "再試行(&R)"}, {IDCANCEL, "ｷｬﾝｾﾙ"}};
        default: return {{IDOK, "OK"}};
    }
}

// Null means no icon. MessageBox asks here to reserve room and BoxProc asks again to load it, so
// both must be given the same flags.
LPCSTR IconOf(UINT flags) {
    switch (flags & MB_ICONMASK) {
        case MB_ICONHAND: return IDI_HAND;
        case MB_ICONQUESTION: return IDI_QUESTION;
        case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
        case MB_ICONASTERISK: return IDI_ASTERISK;
        default: return nullptr;
    }
}

// The size of the text laid out as the box shows it: its own lines, wrapped at `cap` pixels.
SIZE MeasureText(const std::string& text, int cap) {
    HDC dc = GetDC(HWND());
    RECT r = Rc(0, 0, cap, 0);
    DrawText(dc, text.c_str(), static_cast<SHORT>(text.size()), &r, DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS);
    if (r.right > cap) {
        // DT_CALCRECT has overwritten the rectangle, so the width limit is put back before
        // measuring again with word wrap. Text that fits keeps just its own line breaks.
        r = Rc(0, 0, cap, 0);
        DrawText(dc, text.c_str(), static_cast<SHORT>(text.size()), &r,
                 DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS | DT_WORDBREAK);
    }
    ReleaseDC(HWND(), dc);
    // Empty text still takes a block 16 pixels high.
    return {r.right, static_cast<SHORT>(std::max<int>(r.bottom, 16))};
}

BOOL CALLBACK BoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            // Stored first, since WM_COMMAND carries no pointer to the Box and reads it back from
            // this slot.
            SetWindowLong(box, DWL_USER, lParam);
            auto* b = static_cast<Box*>(LParamToPtr(lParam));
            if (LPCSTR icon = IconOf(b->flags))
                SendDlgItemMessage(box, kIconId, STM_SETICON, LoadIcon(HINSTANCE(), icon).value(), 0);
            // Centred on the screen.
            RECT r;
            GetWindowRect(box, &r);
            SHORT width = static_cast<SHORT>(r.right - r.left), height = static_cast<SHORT>(r.bottom - r.top);
            // On a 640 pixel wide screen a box 200 wide goes to x = (640 - 200) / 2 = 220.
            MoveWindow(box, static_cast<SHORT>((GetSystemMetrics(SM_CXSCREEN) - width) / 2),
                       static_cast<SHORT>((GetSystemMetrics(SM_CYSCREEN) - height) / 2), width, height, FALSE);
            SetFocus(GetDlgItem(box, b->defaultId));
            // FALSE tells the dialog manager that the focus has been set here; TRUE would let it
            // move the focus to its own choice and lose the default button.
            return FALSE;
        }
        case WM_COMMAND: {
            auto* b = static_cast<Box*>(LParamToPtr(GetWindowLong(box, DWL_USER)));
            WORD id = wParam;
            // A Yes/No or Abort/Retry/Ignore box has no Cancel button, so there Esc and Close do
            // nothing and the user has to pick an answer.
            if (id == static_cast<WORD>(IDCANCEL) && !GetDlgItem(box, IDCANCEL)) {
                // Esc and Close: IDCANCEL where there is a Cancel button, IDOK in a plain OK box.
                if (!b || (b->flags & MB_TYPEMASK) != MB_OK) return TRUE;
                id = IDOK;
            }
            // A command whose id belongs to no control must not end the box, or the caller would
            // get an answer that was never offered.
            if (!GetDlgItem(box, static_cast<SHORT>(id))) return TRUE;
            EndDialog(box, static_cast<SHORT>(id));
            return TRUE;
        }
        default:
            return FALSE;
    }
}

}  // namespace

}  // namespace win16::user

namespace win16 {

SHORT MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT flags) {
    using namespace user;
    std::string body = text ? text : "";
    std::string title = caption ? caption : Cp932("エラー");
    host::Trace(host::TraceEvent::MessageBox, host::TraceText(title) + " " + host::TraceText(body));

    int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    bool icon = IconOf(flags) != nullptr;
    // Text wraps at five eighths of the screen but never below 160 pixels: a 640 pixel screen
    // gives 400.
    SIZE textSize = MeasureText(body, std::max(160, screenWidth * 5 / 8));
    // With an icon the text starts at 12 + 32 + 16 = 60, without one at 12.
    int textLeft = kMargin + (icon ? 32 + kIconGap : 0);
    int top = kMargin;
    int blockHeight = std::max<int>(textSize.cy, icon ? 32 : 0);
    // The shorter text is centred against the icon: 16 pixels of text beside a 32 pixel icon
    // starts 8 pixels lower.
    int textTop = top + (blockHeight - textSize.cy) / 2;

    std::vector<ButtonSpec> buttons = ButtonsOf(flags);
    std::vector<std::string> labels;
    // The buttons share one width, that of the widest label plus 16 pixels, and at least 80.
    int buttonWidth = 80;
    for (const ButtonSpec& b : buttons) {
        labels.push_back(Cp932(b.label));
        buttonWidth = std::max<int>(buttonWidth, TextSize(labels.back()).cx + 16);
    }
    // Three buttons of 80 pixels make a row of 240 + 2 * 12 = 264.
    int row = static_cast<int>(buttons.size()) * buttonWidth + (static_cast<int>(buttons.size()) - 1) * kButtonGap;
    int width = std::max({textLeft + textSize.cx + kMargin, row + 2 * kMargin, TextSize(title).cx + 48});
    int buttonTop = top + blockHeight + 16;
    int height = buttonTop + kButtonHeight + kMargin;

    // The template is in dialog units, two pixels each way.
    auto unit = [](int pixels) { return static_cast<SHORT>((pixels + 1) / 2); };
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_ABSALIGN;
    t.cx = unit(width);
    t.cy = unit(height);
    t.caption = title;
    if (icon) {
        TemplateItem i;
        i.x = unit(kMargin), i.y = unit(top), i.cx = 16, i.cy = 16;
        i.id = static_cast<WORD>(kIconId);
        i.style = WS_CHILD | WS_VISIBLE | SS_ICON;
        i.className = "STATIC";
        t.items.push_back(i);
    }
    TemplateItem label;
    label.x = unit(textLeft), label.y = unit(textTop), label.cx = unit(textSize.cx + 2), label.cy = unit(textSize.cy);
    label.id = static_cast<WORD>(kTextId);
    label.style = WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX;
    label.className = "STATIC";
    label.text = body;
    t.items.push_back(label);
    // The flag's nibble is a button index, so MB_DEFBUTTON2 gives 1. It is held to the last
    // button: asking for the third of two gives the second.
    std::size_t defIndex = std::min<std::size_t>((flags & MB_DEFMASK) >> 8, buttons.size() - 1);
    // Centres the row in the width after rounding to units, which may be one pixel more than
    // `width`.
    int x = (unit(width) * 2 - row) / 2;
    for (std::size_t k = 0; k < buttons.size(); ++k) {
        TemplateItem b;
        b.x = unit(x), b.y = unit(buttonTop), b.cx = unit(buttonWidth), b.cy = unit(kButtonHeight);
        b.id = static_cast<WORD>(buttons[k].id);
        // Only the first button opens a group, so the arrow keys move among all of them.
        b.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (k == defIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) |
                  (k == 0 ? WS_GROUP : 0);
        b.className = "BUTTON";
        b.text = labels[k];
        t.items.push_back(b);
        x += buttonWidth + kButtonGap;
    }

    Box box;
    box.flags = flags;
    box.defaultId = buttons[defIndex].id;
    HWND dialog = CreateDialogFrom(HINSTANCE(), t, owner, BoxProc, PtrToLParam(&box), true);
    // 0 is no button's id, so a caller can tell a box that could not be made from an answer.
    if (!dialog) return 0;
    return RunModalDialog(dialog, MSGF_MESSAGEBOX);
}

// The host rings its bell (where it has one), and the trace tells.
void MessageBeep(UINT) {
    host::Trace(host::TraceEvent::Beep);
    host::CurrentBackend().beep();
}

}  // namespace win16
