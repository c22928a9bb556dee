// The dialog manager: dialogs made from templates, their modal loop, the default dialog
// procedure, and the keyboard of dialogs (Tab, arrows, Enter, Esc, mnemonics).
#include "kernel/write_failures.h"
#include "user/dialog.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/ascii.h"
#include "host/platform.h"
#include "kernel/module.h"
#include "user/controls.h"
#include "user/draw.h"
#include "user/mnemonic.h"
#include "win16/kernel.h"
#include "win16/vk.h"

namespace win16::user {
namespace {

// The controls' classes, as they gave them (never reset: they are the same in every session).
ControlClasses g_controlClasses;

// The click handler comes from SetControlClasses; until that is called, the pointer is empty and a
// click does nothing.
void ClickControlButton(HWND button) {
    if (g_controlClasses.clickButton) g_controlClasses.clickButton(button);
}

// A resource named by number has no text to read: its pointer value is the number, so it is traced
// as decimal digits.
std::string TraceName(LPCSTR name) {
    return IS_INTRESOURCE(name) ? std::to_string(reinterpret_cast<std::uintptr_t>(name))
                                : host::TraceText(name);
}

// With a message, the control sees the key and the MSG itself and can answer for that one key;
// without one, the zeros ask for its general kind.
UINT DlgCode(HWND control, const MSG* message = nullptr) {
    return static_cast<UINT>(SendMessage(control, WM_GETDLGCODE, message ? message->wParam : 0,
                                         message ? PtrToLParam(message) : 0));
}

bool IsPushButton(HWND control) {
    return (DlgCode(control) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

// WS_TABSTOP is not tested here: the Tab search asks for it itself, while arrows and mnemonics
// also reach controls without it.
bool CanTakeFocus(const Window& w) { return w.visible() && !(w.style & WS_DISABLED); }

// A NUL in `a` matches nothing, not even another NUL. Case is folded for ASCII letters.
bool SameLetter(char a, char b) {
    return a && AsciiUpper(a) == AsciiUpper(b);
}

// The control whose mnemonic is `typed`, searched from the one after the focus, or 0.
HWND FindMnemonic(HWND dialog, char typed) {
    Window* d = Find(dialog);
    if (!d || d->children.empty()) return HWND();
    const std::vector<HWND>& items = d->children;
    // With five children and the focus on index 3, the search runs 4, 0, 1, 2, 3. The focused
    // control comes last, so typing a letter again moves on among the controls that share it. When
    // the focus is not on a direct child, the search starts at the first.
    std::size_t start = 0;
    if (auto it = std::find(items.begin(), items.end(), GetFocus()); it != items.end())
        start = static_cast<std::size_t>(it - items.begin()) + 1;
    for (std::size_t k = 0; k < items.size(); ++k) {
        HWND h = items[(start + k) % items.size()];
        Window* w = Find(h);
        if (!w || !CanTakeFocus(*w)) continue;
        UINT code = DlgCode(h);
        // The text of other controls, such as edits, is content, so an '&' in it marks nothing.
        if (!(code & (DLGC_STATIC | DLGC_BUTTON))) continue;
        // A static that shows '&' as it is, and an icon, have no mnemonic.
        if ((code & DLGC_STATIC) && !(code & DLGC_BUTTON) && w->cls->name == "STATIC" &&
            ((w->style & 0x0F) == SS_ICON || (w->style & SS_NOPREFIX)))
            continue;
        if (auto letter = MnemonicOf(w->text); letter && SameLetter(*letter, typed)) return h;
    }
    return HWND();
}

// Returns false when no control has the letter, which leaves the caller to beep or to pass the key
// on.
bool DoMnemonic(HWND dialog, char typed) {
    HWND hit = FindMnemonic(dialog, typed);
    if (!hit) return false;
    UINT code = DlgCode(hit);
    Window* w = Find(hit);
    // Statics land here too: a control without DLGC_BUTTON is a label, and a group box is a button
    // that acts as one.
    bool groupBox = (code & DLGC_BUTTON) == 0 || (w && (w->style & 0x0F) == BS_GROUPBOX);
    if (groupBox) {
        // A label hands the focus on to the control it names: the next tab stop after it.
        HWND next = GetNextDlgTabItem(dialog, hit, FALSE);
        // The tab search gives back `hit` itself when it finds no other stop, and a label must not
        // get the focus.
        if (next && next != hit) FocusControl(dialog, next);
    } else if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
        // A push button is clicked where it stands, without a call here to move the focus.
        ClickControlButton(hit);
    } else {
        // Other buttons, such as check boxes and radio buttons, take the focus before the click,
        // so the program handles the click with the focus already there.
        FocusControl(dialog, hit);
        ClickControlButton(hit);
    }
    return true;
}

// Enter: a focused push button wins over the dialog's default id, and IDOK stands in when the
// dialog reports no default.
void PressDefault(HWND dialog) {
    HWND focus = GetFocus();
    HWND button;
    WORD id;
    if (focus && IsChild(dialog, focus) && IsPushButton(focus)) {
        button = focus;
        id = static_cast<WORD>(GetDlgCtrlID(focus));
    } else {
        // The id is asked for by message and not read from DialogState, so a dialog procedure that
        // handles DM_GETDEFID can name its own.
        auto def = static_cast<DWORD>(SendMessage(dialog, DM_GETDEFID, 0, 0));
        id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : static_cast<WORD>(IDOK);
        button = GetDlgItem(dialog, static_cast<SHORT>(id));
    }
    // Just a button that exists and is disabled stops the command. With no such button the command
    // still goes out, with a zero handle in lParam.
    if (button && !IsWindowEnabled(button)) {
        MessageBeep(0);
        return;
    }
    SendMessage(dialog, WM_COMMAND, id, MAKELONG(button.value(), BN_CLICKED));
}

// Esc and the Close command: IDCANCEL, whether or not the dialog has a Cancel button, unless its
// Cancel button is disabled.
void PressCancel(HWND dialog) {
    HWND cancel = GetDlgItem(dialog, IDCANCEL);
    if (cancel && !IsWindowEnabled(cancel)) {
        MessageBeep(0);
        return;
    }
    SendMessage(dialog, WM_COMMAND, IDCANCEL, MAKELONG(cancel.value(), BN_CLICKED));
}

// Returns true when the key is used up. On false, IsDialogMessage translates and dispatches the
// message as usual.
bool DialogKey(HWND dialog, const MSG& m) {
    HWND focus = GetFocus();
    // A focus outside this dialog counts as none, so navigation does not start from a foreign
    // window.
    if (focus && focus != dialog && !IsChild(dialog, focus)) focus = HWND();
    switch (m.message) {
        case WM_KEYDOWN: {
            UINT code = DlgCode(m.hwnd, &m);
            // DLGC_WANTMESSAGE gives the control the whole key, Enter and Esc included; the
            // narrower codes below hold back just Tab or the arrows.
            if (code & DLGC_WANTMESSAGE) return false;
            bool shift = GetKeyState(VK_SHIFT) < 0;
            switch (m.wParam) {
                case VK_TAB: {
                    if (code & DLGC_WANTTAB) return false;
                    // Without a focused control, Tab starts at the first child and Shift+Tab at
                    // the last.
                    HWND from = focus == dialog ? HWND() : focus;
                    if (HWND next = GetNextDlgTabItem(dialog, from, shift ? TRUE : FALSE)) FocusControl(dialog, next);
                    return true;
                }
                case VK_LEFT:
                case VK_UP:
                case VK_RIGHT:
                case VK_DOWN: {
                    if (code & DLGC_WANTARROWS) return false;
                    if (!focus || focus == dialog) return true;
                    bool back = m.wParam == VK_LEFT || m.wParam == VK_UP;
                    HWND next = GetNextDlgGroupItem(dialog, focus, back ? TRUE : FALSE);
                    if (next && next != focus) {
                        FocusControl(dialog, next);
                        // Arrow keys select as they move, but just for automatic radio buttons;
                        // other controls in the group get the focus alone. The window is looked up
                        // after the focus change, since the messages of that change can run
                        // program code that destroys it.
                        if (Window* w = Find(next); w && (DlgCode(next) & DLGC_RADIOBUTTON) &&
                                                    (w->style & 0x0F) == BS_AUTORADIOBUTTON)
                            ClickControlButton(next);
                    }
                    return true;
                }
                case VK_RETURN:
                    PressDefault(dialog);
                    return true;
                case VK_ESCAPE:
                    PressCancel(dialog);
                    return true;
                default:
                    // Other keys go on to TranslateMessage, and the character it makes comes back
                    // through the WM_CHAR case.
                    return false;
            }
        }
        case WM_CHAR: {
            UINT code = DlgCode(m.hwnd, &m);
            if (code & (DLGC_WANTCHARS | DLGC_WANTMESSAGE)) return false;
            // Control characters, such as the 0x09 of Tab, are not mnemonics and go to the window
            // without a beep.
            if (m.wParam < 0x20) return false;
            // A plain letter where no control takes characters is a mnemonic.
            if (!DoMnemonic(dialog, static_cast<char>(m.wParam))) MessageBeep(0);
            return true;
        }
        // An Alt letter that matches no control returns false without a beep, so the window still
        // gets it and can use it for its menu.
        case WM_SYSCHAR:
            return DoMnemonic(dialog, static_cast<char>(m.wParam));
        default:
            return false;
    }
}

void EnsureFocusInDialog(HWND dialog) {
    HWND focus = GetFocus();
    if (focus == dialog || IsChild(dialog, focus)) return;
    if (HWND first = GetNextDlgTabItem(dialog, HWND(), FALSE))
        FocusControl(dialog, first);
    else
        SetFocus(dialog);
}

}  // namespace

// Null also for a window whose data is of another kind, and for a dialog still inside
// CreateWindowEx, because CreateDialogFrom attaches the state after that call.
DialogState* DialogOf(HWND window) {
    Window* w = Find(window);
    return w ? dynamic_cast<DialogState*>(w->data.get()) : nullptr;
}

// Sends the parent WM_COMMAND with the id in wParam, the control's handle in the low word of
// lParam and the code in the high word. It is sent, not posted, so the parent has handled it on
// return and may have destroyed the control.
void Notify(HWND control, WORD code) {
    Window* w = Find(control);
    if (!w || !w->isChild()) return;
    SendMessage(w->parent, WM_COMMAND, w->id, MAKELONG(control.value(), code));
}

void FocusControl(HWND dialog, HWND control) {
    if (!control) return;
    if (DlgCode(control) & DLGC_HASSETSEL) SendMessage(control, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
    SetFocus(control);
    (void)dialog;
}

// Moves the default look to the focused push button, or back to the button with `defId` when the
// focus is elsewhere. `defId` itself stays as it is.
void UpdateDefaultButton(HWND dialog, HWND control) {
    DialogState* d = DialogOf(dialog);
    Window* w = Find(dialog);
    if (!d || !w) return;
    HWND def = control && IsChild(dialog, control) && IsPushButton(control)
                   ? control : GetDlgItem(dialog, static_cast<SHORT>(d->defId));
    // The loop runs over a copy, because the messages sent to the controls can change the dialog's
    // child list.
    for (HWND h : std::vector<HWND>(w->children)) {
        UINT code = DlgCode(h);
        if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) continue;
        bool shouldBeDefault = h == def;
        // Just the buttons whose look is wrong get the message, since its TRUE asks for a redraw.
        if (shouldBeDefault != ((code & DLGC_DEFPUSHBUTTON) != 0))
            SendMessage(h, BM_SETSTYLE, shouldBeDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    }
}

namespace {

// The top-level window of a modal dialog's owner, disabled (its mode cancelled, its focus gone)
// before the dialog is made; 0 when there is none or it was disabled already.
HWND DisableOwner(HWND owner) {
    Window* o = TopLevelOf(Find(owner));
    // Leaving out an owner that was disabled already matters for nested dialogs: the inner one
    // must not enable, at its end, a window that something else holds disabled.
    if (!o || !IsWindowEnabled(o->handle)) return HWND();
    HWND top = o->handle;
    EnableWindow(top, FALSE);
    return top;
}

void EnableOwner(HWND owner) {
    // The owner may have been destroyed while the dialog ran.
    if (owner && IsWindow(owner)) EnableWindow(owner, TRUE);
}

}  // namespace

HWND CreateDialogFrom(HINSTANCE instance, const DialogTemplate& t, HWND owner, DLGPROC proc,
                      LPARAM param, bool modal) {
    kernel::KeptLong initParam;
    // This comes before the owner is disabled, so a failure here has nothing to undo. The later
    // failure returns must enable the owner again.
    if (!initParam.set(param)) return HWND();
    const HWND disabledOwner = modal ? DisableOwner(owner) : HWND();
    DWORD style = t.style;
    DWORD exStyle = (style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0;
    FrameInsets f = FrameOf(style, exStyle);
    int x = t.x * 2, y = t.y * 2;
    // Template positions count from the owner's client area: x = 10 with the client's left edge at
    // 50 gives 10 * 2 + 50 = 70. DS_ABSALIGN keeps them as screen positions, and a child is placed
    // relative to its parent anyway.
    if (Window* o = Find(owner); o && !(style & DS_ABSALIGN) && !(style & WS_CHILD)) {
        x += o->client.left;
        y += o->client.top;
    }
    // The template gives the client size, so the frame is added: cy = 50 with an edge of 1 and a
    // caption of 20 gives 100 + 2 + 20 = 122. A child dialog gets no such addition.
    int width = t.cx * 2 + 2 * f.edge, height = t.cy * 2 + 2 * f.edge + f.caption;
    if (style & WS_CHILD) width = t.cx * 2, height = t.cy * 2;
    std::string cls = t.className.empty() ? kDialogClass : t.className;
    // WS_VISIBLE is held back so that the dialog appears after its controls exist and
    // WM_INITDIALOG has run. A modeless dialog is shown at the end of this function, a modal one
    // by RunModalDialog.
    HWND dialog = CreateWindowEx(exStyle, cls.c_str(), t.caption.c_str(), style & ~WS_VISIBLE,
                                 static_cast<SHORT>(x), static_cast<SHORT>(y), static_cast<SHORT>(width),
                                 static_cast<SHORT>(height), owner, HMENU(), instance, nullptr);
    Window* w = Find(dialog);
    if (!w) {
        EnableOwner(disabledOwner);
        return HWND();
    }
    // The dialog manager has placed the dialog: its first showing tells it nothing new.
    w->sizeMoveOnShow = false;
    auto state = std::make_unique<DialogState>();
    state->proc = proc;
    state->modal = modal;
    state->initParam = std::move(initParam);
    state->disabledOwner = disabledOwner;
    DialogState* d = state.get();
    // From here on DialogOf finds the state and messages reach `proc`. A notification sent while
    // the controls are being made therefore arrives before WM_INITDIALOG.
    w->data = std::move(state);

    // The controls in template order, which is their z-order and the tab order.
    for (const TemplateItem& item : t.items) {
        HWND control = CreateWindowEx(0, item.className.c_str(), item.text.c_str(), item.style | WS_CHILD,
                                      static_cast<SHORT>(item.x * 2), static_cast<SHORT>(item.y * 2),
                                      static_cast<SHORT>(item.cx * 2), static_cast<SHORT>(item.cy * 2),
                                      dialog, HMENU(item.id), instance, nullptr);
        // One control that cannot be made fails the whole dialog; destroying the dialog takes the
        // controls made so far with it.
        if (!control) {
            DestroyWindow(dialog);
            EnableOwner(disabledOwner);
            return HWND();
        }
        // The text of an icon static is a resource number and not a caption, so the icon is loaded
        // and handed over by message.
        if (item.textOrdinal && lstrcmpi(item.className.c_str(), "STATIC") == 0 &&
            (item.style & 0x0F) == SS_ICON)
            SendMessage(control, STM_SETICON, LoadIcon(instance, MAKEINTRESOURCE(item.textOrdinal)).value(), 0);
        // The first default push button in template order gives `defId`; later ones do not replace
        // it.
        if (!d->defId && (DlgCode(control) & DLGC_DEFPUSHBUTTON)) d->defId = item.id;
    }

    // While this is set, DefDlgProc does not move the focus on activation or WM_SETFOCUS, so the
    // focus is left to the procedure and the rule below.
    d->initializing = true;
    HWND first = GetNextDlgTabItem(dialog, HWND(), FALSE);
    LRESULT focusFirst = SendMessage(dialog, WM_INITDIALOG, first.value(), param);
    // The procedure may have destroyed the dialog, which frees the state, so the old pointer must
    // not be used before this new lookup.
    if (!(d = DialogOf(dialog))) {
        EnableOwner(disabledOwner);
        return HWND();
    }
    d->initializing = false;
    // TRUE: the dialog manager puts the focus on the first tab stop; FALSE: the procedure did.
    // A dialog not yet shown keeps the control for its activation, which comes with its showing.
    if (focusFirst && !d->ended)
        if (HWND now = GetNextDlgTabItem(dialog, HWND(), FALSE)) {
            // `now` was searched afresh, because WM_INITDIALOG may have hidden or disabled the
            // control that was first before.
            if (IsWindowVisible(dialog)) {
                FocusControl(dialog, now);
            } else {
                // The text is selected now because the later activation restores `savedFocus` with
                // a plain SetFocus, which does not select it as FocusControl would.
                if (DlgCode(now) & DLGC_HASSETSEL) SendMessage(now, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
                d->savedFocus = now;
            }
        }
    if (!modal && (t.style & WS_VISIBLE) && !d->ended) ShowWindow(dialog, SW_SHOWNORMAL);
    return IsWindow(dialog) ? dialog : HWND();
}

// The result is 0 when the loop ends without EndDialog, by a quit message or because the dialog
// was destroyed.
SHORT RunModalDialog(HWND dialog, SHORT filterCode) {
    DialogState* d = DialogOf(dialog);
    // Copied before the loop, since the state is gone if a message destroys the dialog, and the
    // owner must still be enabled then.
    const HWND disabledOwner = d ? d->disabledOwner : HWND();
    // A dialog ended during WM_INITDIALOG is neither shown nor given a loop; its result is
    // returned at once.
    if (d && !d->ended) {
        if (!IsWindowVisible(dialog)) ShowWindow(dialog, SW_SHOWNORMAL);
        if (GetActiveWindow() == dialog) EnsureFocusInDialog(dialog);
    }
    // The state is looked up again on each turn, because the message just handled may have
    // destroyed the dialog.
    while ((d = DialogOf(dialog)) && !d->ended) {
        MSG m;
        // The null window takes messages for the program's other windows too, so they keep working
        // and painting while the dialog is up.
        if (!GetMessage(&m, HWND(), 0, 0)) {
            // The loop of the program must see the quit message too.
            if (IsWindow(dialog)) PostQuitMessage(static_cast<SHORT>(m.wParam));
            break;
        }
        if (CallMsgFilter(&m, filterCode)) continue;
        if (!IsDialogMessage(dialog, &m)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
    d = DialogOf(dialog);
    SHORT result = d && d->ended ? d->result : 0;
    // What the dialog's last command failed to store is told while the dialog is still there.
    if (IsWindow(dialog)) kernel::TellFailedWrites();
    // The owner is enabled again before the dialog goes, so the activation returns to it.
    EnableOwner(disabledOwner);
    // EndDialog merely marks a modal dialog as ended; the window is destroyed here.
    if (IsWindow(dialog)) DestroyWindow(dialog);
    return result;
}

// The dialog procedure sees a message first. A zero answer passes it to DefDlgProc; a nonzero one
// means handled, and the result is then read from DWL_MSGRESULT.
LRESULT CALLBACK DialogWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (DialogState* d = DialogOf(window); d && d->proc) {
        BOOL handled = d->proc(window, message, wParam, lParam);
        // With the window gone, its DWL_MSGRESULT slot cannot be read and default handling has no
        // dialog to work on.
        if (!IsWindow(window)) return handled;
        if (handled) {
            switch (message) {
                case WM_INITDIALOG:
                // These two answer through the return value itself: the focus choice for
                // WM_INITDIALOG, the brush for WM_CTLCOLOR.
                case WM_CTLCOLOR:
                    return handled;
                default:
                    return GetWindowLong(window, DWL_MSGRESULT);
            }
        }
    }
    return DefDlgProc(window, message, wParam, lParam);
}

// Call this before RegisterSystemClasses, which reads the list; with the list still empty, it
// would register the dialog class alone.
void SetControlClasses(const ControlClasses& classes) { g_controlClasses = classes; }

void RegisterSystemClasses() {
    auto add = [](const char* name, WNDPROC proc, SHORT extra) {
        WNDCLASS wc;
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = proc;
        // The extra bytes hold the DWL_ slots of a dialog, such as DWL_MSGRESULT; the control
        // classes ask for none.
        wc.cbWndExtra = extra;
        wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
        wc.lpszClassName = name;
        RegisterClass(&wc);
    };
    add(kDialogClass, DialogWindowProc, DLGWINDOWEXTRA);
    for (const ControlClass& c : g_controlClasses.classes) add(c.name, c.proc, 0);
}

}  // namespace win16::user

namespace win16 {

using user::DialogOf;
using user::Find;
using user::Window;

namespace {

// Returns -1 when the template is missing or unreadable or a window cannot be made. A program that
// ends its dialog with -1 gives the same value, so the trace is what tells the two apart.
SHORT DialogBoxFrom(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
    std::string id = user::TraceName(name);
    auto bytes = kernel::ResourceBytes(instance, RT_DIALOG(), name);
    auto parsed = bytes.empty() ? std::nullopt : user::ParseDialogTemplate(bytes);
    if (!parsed) {
        host::Trace(host::TraceEvent::DialogFail, id);
        return -1;
    }
    host::Trace(host::TraceEvent::DialogOpen, id);
    HWND dialog = user::CreateDialogFrom(instance, *parsed, owner, proc, param, true);
    if (!dialog) {
        host::Trace(host::TraceEvent::DialogFail, id);
        return -1;
    }
    SHORT result = user::RunModalDialog(dialog, MSGF_DIALOGBOX);
    host::Trace(host::TraceEvent::DialogEnd, id + " " + std::to_string(result));
    return result;
}

}  // namespace

SHORT DialogBox(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc) {
    return DialogBoxFrom(instance, name, owner, proc, 0);
}

SHORT DialogBoxParam(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
    return DialogBoxFrom(instance, name, owner, proc, param);
}

// The owner stays enabled and no loop runs here: the program's own loop must pass messages to
// IsDialogMessage for the dialog keys to work.
HWND CreateDialogParam(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
    auto bytes = kernel::ResourceBytes(instance, RT_DIALOG(), name);
    auto parsed = bytes.empty() ? std::nullopt : user::ParseDialogTemplate(bytes);
    if (!parsed) return HWND();
    return user::CreateDialogFrom(instance, *parsed, owner, proc, param, false);
}

HWND CreateDialog(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc) {
    return CreateDialogParam(instance, name, owner, proc, 0);
}

// Marks the dialog and returns, so the code after the call still runs with the window in place.
// RunModalDialog sees the mark once the current message is done. A modeless dialog is hidden but
// not destroyed. A second call replaces the result.
void EndDialog(HWND dialog, SHORT result) {
    user::DialogState* d = DialogOf(dialog);
    if (!d) return;
    d->ended = true;
    d->result = result;
    if (!d->modal) ShowWindow(dialog, SW_HIDE);
}

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    user::DialogState* d = DialogOf(dialog);
    // Without a state this is an ordinary window, or a dialog whose creation has not finished.
    if (!d) return DefWindowProc(dialog, message, wParam, lParam);
    switch (message) {
        case WM_ERASEBKGND: {
            RECT r = user::ClientRc(dialog);
            user::Fill(HDC(wParam), r, user::kWindowColor);
            return 1;
        }
        // Closing does not destroy the dialog: it becomes the IDCANCEL command, and the dialog
        // procedure decides what follows.
        case WM_CLOSE:
            user::PressCancel(dialog);
            return 0;
        case WM_ACTIVATE:
            if (wParam == WA_INACTIVE) {
                // The control that had the focus gets it back when the dialog is active again.
                if (HWND focus = GetFocus(); IsChild(dialog, focus)) d->savedFocus = focus;
            } else if (!d->initializing) {
                // A saved control that has since been disabled or destroyed is passed over, and
                // the focus goes to the first tab stop unless it is in the dialog already.
                if (IsChild(dialog, d->savedFocus) && IsWindowEnabled(d->savedFocus))
                    SetFocus(d->savedFocus);
                else if (IsWindowVisible(dialog))
                    user::EnsureFocusInDialog(dialog);
            }
            return 0;
        case WM_SETFOCUS:
            // When the dialog window itself gets the focus, it hands it on to the saved control,
            // so typing reaches a control again.
            if (!d->initializing && IsChild(dialog, d->savedFocus) && IsWindowEnabled(d->savedFocus))
                SetFocus(d->savedFocus);
            return 0;
        case WM_NEXTDLGCTL: {
            HWND target;
            // A nonzero low word of lParam means that wParam is the control's handle; otherwise
            // wParam gives the direction, nonzero for backwards.
            if (LOWORD(static_cast<DWORD>(lParam)))
                target = HWND(wParam);
            else
                target = GetNextDlgTabItem(dialog, GetFocus(), wParam ? TRUE : FALSE);
            if (target && IsChild(dialog, target)) user::FocusControl(dialog, target);
            return 0;
        }
        case DM_GETDEFID:
            // A plain 0 means no default, which PressDefault reads as IDOK.
            return d->defId ? MAKELONG(d->defId, DC_HASDEFID) : 0;
        case DM_SETDEFID: {
            d->defId = wParam;
            HWND focus = GetFocus();
            // A focused push button keeps the default look; the new id shows once the focus is on
            // something else.
            user::UpdateDefaultButton(dialog, IsChild(dialog, focus) ? focus : HWND());
            return TRUE;
        }
        case WM_GETDLGCODE:
            return 0;
        default:
            return DefWindowProc(dialog, message, wParam, lParam);
    }
}

// Any window with controls takes the dialog manager's keys, a dialog or not.
BOOL IsDialogMessage(HWND dialog, LPMSG message) {
    if (!message || !IsWindow(dialog)) return FALSE;
    if (message->hwnd != dialog && !IsChild(dialog, message->hwnd)) return FALSE;
    // The message is either used up as a dialog key or dispatched here, so a caller that gets TRUE
    // must not dispatch it again.
    if (!user::DialogKey(dialog, *message)) {
        TranslateMessage(message);
        DispatchMessage(message);
    }
    return TRUE;
}

// Searches direct children in order, so the first of two equal ids wins. Ids compare as 16-bit
// values: -1 finds a control whose id is 0xFFFF.
HWND GetDlgItem(HWND dialog, SHORT id) {
    Window* d = Find(dialog);
    if (!d) return HWND();
    for (HWND h : d->children)
        if (Window* w = Find(h); w && w->id == static_cast<WORD>(id)) return h;
    return HWND();
}

SHORT GetDlgCtrlID(HWND control) {
    Window* w = Find(control);
    return w && w->isChild() ? static_cast<SHORT>(w->id) : 0;
}

// A missing control gives 0, which looks the same as a control that answered 0.
LRESULT SendDlgItemMessage(HWND dialog, SHORT id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND control = GetDlgItem(dialog, id);
    return control ? SendMessage(control, message, wParam, lParam) : 0;
}

void SetDlgItemText(HWND dialog, SHORT id, LPCSTR text) {
    if (HWND control = GetDlgItem(dialog, id)) SetWindowText(control, text ? text : "");
}

SHORT GetDlgItemText(HWND dialog, SHORT id, LPSTR buffer, SHORT size) {
    // Emptied first, so a missing control leaves the caller an empty string and not old bytes.
    if (buffer && size > 0) buffer[0] = 0;
    HWND control = GetDlgItem(dialog, id);
    return control ? GetWindowText(control, buffer, size) : 0;
}

void SetDlgItemInt(HWND dialog, SHORT id, UINT value, BOOL isSigned) {
    char text[8];
    // The sign comes from the low 16 bits: 0xFFFF is written as "-1" when signed and "65535" when
    // not. The longest signed text, "-32768", takes 7 bytes with its end.
    if (isSigned)
        std::snprintf(text, sizeof text, "%d", static_cast<int>(static_cast<SHORT>(value)));
    else
        std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(value));
    SetDlgItemText(dialog, id, text);
}

// A failure returns 0 just as the text "0" does; `translated` tells them apart. Blanks around the
// number are allowed, other characters are not.
UINT GetDlgItemInt(HWND dialog, SHORT id, BOOL* translated, BOOL isSigned) {
    if (translated) *translated = FALSE;
    char text[32];
    if (!GetDlgItem(dialog, id)) return 0;
    GetDlgItemText(dialog, id, text, sizeof text);
    const char* p = text;
    while (*p == ' ' || *p == '\t') ++p;
    bool negative = false;
    // In an unsigned read the '-' stays in place and fails the digit test below, so "-5" is
    // refused.
    if (isSigned && *p == '-') {
        negative = true;
        ++p;
    }
    if (*p < '0' || *p > '9') return 0;
    long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        // Checked at each digit so that a long run cannot overflow: `value` is at most 65535
        // before the next step, which makes at most 655359.
        if (value > 65535) return 0;
    }
    while (*p == ' ' || *p == '\t') ++p;
    if (*p) return 0;
    if (negative) value = -value;
    // "40000" passes unsigned but not signed, and "-32768" is the lowest signed number taken.
    if (isSigned ? (value < -32768 || value > 32767) : value > 65535) return 0;
    if (translated) *translated = TRUE;
    // A negative number comes back as its bit pattern, so a signed caller casts it to SHORT.
    return static_cast<UINT>(value);
}

void CheckDlgButton(HWND dialog, SHORT id, UINT check) {
    SendDlgItemMessage(dialog, id, BM_SETCHECK, check, 0);
}

UINT IsDlgButtonChecked(HWND dialog, SHORT id) {
    return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    Window* d = Find(dialog);
    if (!d || d->children.empty()) return HWND();
    // The dialog itself stands before its first control: nothing comes before it.
    if (control == dialog && previous) return HWND();
    const std::vector<HWND>& items = d->children;
    auto n = static_cast<std::ptrdiff_t>(items.size());
    auto at = std::find(items.begin(), items.end(), control);
    // With four children and no starting control, forward starts at -1 and looks at index 0 first;
    // backward starts at 4 and looks at 3 first.
    std::ptrdiff_t start = at == items.end() ? (previous ? n : -1) : at - items.begin();
    for (std::ptrdiff_t k = 1; k <= n; ++k) {
        // In C++ the remainder of a negative number is negative, hence the second step: from 0
        // back by one of four, -1 % 4 is -1, plus 4 is 3.
        std::ptrdiff_t i = ((start + (previous ? -k : k)) % n + n) % n;
        Window* w = Find(items[static_cast<std::size_t>(i)]);
        if (w && (w->style & WS_TABSTOP) && user::CanTakeFocus(*w)) return w->handle;
    }
    // With no tab stop able to take the focus, a known control is returned unchanged, so callers
    // compare the result with what they passed.
    return at == items.end() ? HWND() : control;
}

// A group runs from a control with WS_GROUP to the next one, round the end of the list to the
// first controls while they carry none; without any WS_GROUP every control is one group. No
// control, or the dialog itself, starts at the first control, which is the answer when it can
// take the focus.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    Window* d = Find(dialog);
    if (!d || d->children.empty()) return HWND();
    const std::vector<HWND>& items = d->children;
    const std::size_t n = items.size();
    if (!control || control == dialog) {
        Window* first = Find(items[0]);
        // When the first control cannot take the focus, the search goes on from it through its
        // group.
        if (first && user::CanTakeFocus(*first)) return items[0];
        control = items[0];
    }
    auto at = std::find(items.begin(), items.end(), control);
    if (at == items.end()) return HWND();
    const std::size_t here = static_cast<std::size_t>(at - items.begin());
    // The index may run past the end, since the size count below steps on from `first` without
    // wrapping.
    auto groupStart = [&](std::size_t i) {
        Window* w = Find(items[i % n]);
        return w && (w->style & WS_GROUP);
    };
    std::size_t first = here;  // back from here to the control that starts the group
    for (std::size_t k = 0; k < n && !groupStart(first); ++k) first = (first + n - 1) % n;
    if (!groupStart(first)) first = 0;  // no WS_GROUP anywhere: one group of all
    // Six controls with WS_GROUP on 1 and 4, starting from 0: the walk back goes 5, 4, so `first`
    // is 4; the group is 4, 5, 0 with size 3, and `offset` is 2. Forward then tries 4 and 5,
    // backward 5 and 4.
    std::size_t size = 1;
    while (size < n && !groupStart(first + size)) ++size;
    const std::size_t offset = (here + n - first) % n;
    // Stopping short of `size` leaves out the starting control, which is the answer when no other
    // in the group can take the focus.
    for (std::size_t k = 1; k < size; ++k) {
        std::size_t i = (first + (previous ? (offset + size - k) % size : (offset + k) % size)) % n;
        if (Window* w = Find(items[i]); w && user::CanTakeFocus(*w)) return w->handle;
    }
    return control;
}

}  // namespace win16
