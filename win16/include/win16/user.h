// USER: window classes and windows, messages and the message loop, timers, hooks, the cursor,
// system metrics, painting and dialogs.
#pragma once

#include "win16/types.h"

namespace win16 {

// ---- Messages ------------------------------------------------------------------------------

constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_CTLCOLOR = 0x0019;
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_CANCELMODE = 0x001F;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_MOUSEACTIVATE = 0x0021;
constexpr UINT WM_NEXTDLGCTL = 0x0028;
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_GETFONT = 0x0031;
constexpr UINT WM_NCCREATE = 0x0081;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_NCHITTEST = 0x0084;
constexpr UINT WM_NCPAINT = 0x0085;
constexpr UINT WM_NCACTIVATE = 0x0086;
constexpr UINT WM_GETDLGCODE = 0x0087;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_INITMENU = 0x0116;
constexpr UINT WM_ENTERIDLE = 0x0121;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
constexpr UINT WM_USER = 0x0400;

// WM_NCHITTEST answers: HTTRANSPARENT lets the window below take the point.
constexpr SHORT HTERROR = -2;
constexpr SHORT HTTRANSPARENT = -1;
constexpr SHORT HTNOWHERE = 0;
constexpr SHORT HTCLIENT = 1;
constexpr SHORT HTCAPTION = 2;
constexpr SHORT HTSYSMENU = 3;
constexpr SHORT HTBORDER = 18;

// The mouse over a window's frame: wParam the part hit (HT...), lParam the point on the screen.
// Each is its client-area message's number less 0x160.
constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;

constexpr WPARAM WA_INACTIVE = 0;
constexpr WPARAM WA_ACTIVE = 1;
constexpr WPARAM WA_CLICKACTIVE = 2;

constexpr WPARAM SC_SIZE = 0xF000;
constexpr WPARAM SC_MOVE = 0xF010;
constexpr WPARAM SC_MINIMIZE = 0xF020;
constexpr WPARAM SC_MAXIMIZE = 0xF030;
constexpr WPARAM SC_NEXTWINDOW = 0xF040;
constexpr WPARAM SC_PREVWINDOW = 0xF050;
constexpr WPARAM SC_CLOSE = 0xF060;
constexpr WPARAM SC_MOUSEMENU = 0xF090;
constexpr WPARAM SC_KEYMENU = 0xF100;
constexpr WPARAM SC_RESTORE = 0xF120;
constexpr WPARAM SC_TASKLIST = 0xF130;
constexpr WPARAM SC_SCREENSAVE = 0xF140;
constexpr WPARAM SC_HOTKEY = 0xF150;

// WM_VSCROLL (WM_HSCROLL) codes in wParam: what the scroll bar asks of the window it scrolls.
// For SB_THUMBTRACK and SB_THUMBPOSITION the low word of lParam is the thumb's position; every
// run of them ends with SB_ENDSCROLL. A turn of the mouse wheel reaches a window as three
// SB_LINEUP (away from the user) or SB_LINEDOWN (towards) a notch, then SB_ENDSCROLL.
constexpr WPARAM SB_LINEUP = 0;
constexpr WPARAM SB_LINEDOWN = 1;
constexpr WPARAM SB_PAGEUP = 2;
constexpr WPARAM SB_PAGEDOWN = 3;
constexpr WPARAM SB_THUMBPOSITION = 4;
constexpr WPARAM SB_THUMBTRACK = 5;
constexpr WPARAM SB_TOP = 6;
constexpr WPARAM SB_BOTTOM = 7;
constexpr WPARAM SB_ENDSCROLL = 8;

struct MSG {
    HWND hwnd;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    POINT pt;
};
using LPMSG = MSG*;

// Calls the window's procedure at once and returns its result; 0 for a window that is gone.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Queues the message for the window (or for the task, with no window); FALSE when the queue
// is full or the window is gone.
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Queues WM_QUIT with `exitCode`; GetMessage returns 0 once it is taken.
void PostQuitMessage(SHORT exitCode);
// Takes the next message: posted messages first, then input, then WM_PAINT, then WM_TIMER of
// due timers; waits for the next input or due timer. Returns 0 for WM_QUIT. `window` and the
// range filter the messages taken (0 and 0: all).
BOOL GetMessage(LPMSG message, HWND window, UINT first, UINT last);
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
// As GetMessage, but never waits; FALSE when nothing is there.
BOOL PeekMessage(LPMSG message, HWND window, UINT first, UINT last, UINT remove);
// Makes WM_CHAR (WM_SYSCHAR) messages from key messages that carry typed characters: Enter,
// Backspace, Tab, Esc and Ctrl with a letter always; the printable keys of the Japanese keyboard
// while the input method is off (while it is on, the host's text input types them); Alt with a
// letter or digit as WM_SYSCHAR.
BOOL TranslateMessage(const MSG* message);
// Whether a key (VK_SHIFT, VK_CONTROL, VK_MENU, the mouse buttons) is held as of the last input
// taken: the high bit (a negative result) when it is down.
SHORT GetKeyState(SHORT vk);
// Calls the procedure of the message's window (or the timer procedure of a WM_TIMER).
LRESULT DispatchMessage(const MSG* message);
// A message number from 0xC000 on, the same for every caller of the same name (ASCII case
// ignored); 0 on failure.
UINT RegisterWindowMessage(LPCSTR name);
// The time of the last message taken.
LONG GetMessageTime();

// ---- Hooks ---------------------------------------------------------------------------------

constexpr SHORT WH_MSGFILTER = -1;
constexpr SHORT MSGF_DIALOGBOX = 0;
constexpr SHORT MSGF_MESSAGEBOX = 1;
constexpr SHORT MSGF_MENU = 2;

// Installs `proc` at the head of the hook chain; returns the previous head (the next entry),
// which the hook passes to DefHookProc. Only WH_MSGFILTER is supported; other types give null.
HOOKPROC SetWindowsHook(SHORT type, HOOKPROC proc);
BOOL UnhookWindowsHook(SHORT type, HOOKPROC proc);
// Passes a hook call on to the entry after the one that `next` belongs to; 0 at the chain's end.
LRESULT DefHookProc(SHORT code, WPARAM wParam, LPARAM lParam, HOOKPROC* next);
// Runs the message-filter hooks for `message` with `code`; TRUE when a hook consumed it.
BOOL CallMsgFilter(LPMSG message, SHORT code);

// ---- Classes and windows -------------------------------------------------------------------

constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr UINT CS_OWNDC = 0x0020;
constexpr UINT CS_SAVEBITS = 0x0800;

struct WNDCLASS {
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr;
    SHORT cbClsExtra = 0;
    SHORT cbWndExtra = 0;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName = nullptr;
    LPCSTR lpszClassName = nullptr;
};

constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;

constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;

constexpr SHORT CW_USEDEFAULT = static_cast<SHORT>(0x8000);

struct CREATESTRUCT {
    void* lpCreateParams = nullptr;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    SHORT cy = 0;
    SHORT cx = 0;
    SHORT y = 0;
    SHORT x = 0;
    LONG style = 0;
    LPCSTR lpszName = nullptr;
    LPCSTR lpszClass = nullptr;
    DWORD dwExStyle = 0;
};

// Registers a class of this module; 0 when the name is taken or the record is incomplete.
ATOM RegisterClass(const WNDCLASS* windowClass);
BOOL UnregisterClass(LPCSTR className, HINSTANCE instance);
// Creates a window: WM_NCCREATE and WM_CREATE reach its procedure inside this call (a -1 from
// WM_CREATE destroys it and gives 0); with WS_VISIBLE it is shown, activated when it is a
// top-level window, and its whole client area is invalid.
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, SHORT x,
                    SHORT y, SHORT width, SHORT height, HWND parent, HMENU menu,
                    HINSTANCE instance, void* param);
HWND CreateWindow(LPCSTR className, LPCSTR title, DWORD style, SHORT x, SHORT y, SHORT width,
                  SHORT height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
// Destroys the window, its owned windows and its children: WM_DESTROY reaches the window before
// its children, WM_NCDESTROY last.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
BOOL IsWindowVisible(HWND window);
BOOL IsWindowEnabled(HWND window);
HWND GetParent(HWND window);

constexpr SHORT SW_HIDE = 0;
constexpr SHORT SW_SHOWNORMAL = 1;
constexpr SHORT SW_SHOW = 5;
constexpr SHORT SW_SHOWNA = 8;
BOOL ShowWindow(HWND window, SHORT command);
void UpdateWindow(HWND window);

// Moves and sizes the window (for a child, `x` and `y` are in its parent's client area); the
// window gets WM_MOVE and WM_SIZE, what it uncovers is repainted, and with `repaint` the window
// itself is invalidated.
void MoveWindow(HWND window, SHORT x, SHORT y, SHORT width, SHORT height, BOOL repaint);

constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
inline constexpr HWND HWND_TOP{static_cast<WORD>(0)};
inline constexpr HWND HWND_BOTTOM{static_cast<WORD>(1)};
inline constexpr HWND HWND_TOPMOST{static_cast<WORD>(0xFFFF)};
inline constexpr HWND HWND_NOTOPMOST{static_cast<WORD>(0xFFFE)};
// Moves, sizes, shows or hides the window and places it in the z-order after `insertAfter`
// (or at the top, the bottom, among or out of the topmost windows), as the flags allow.
BOOL SetWindowPos(HWND window, HWND insertAfter, SHORT x, SHORT y, SHORT width, SHORT height,
                  UINT flags);

// Enables or disables mouse and keyboard input to the window; the window gets WM_ENABLE when
// the state changes, and a disabled window that has the focus loses it. Returns TRUE when the
// window was disabled before.
BOOL EnableWindow(HWND window, BOOL enable);
// TRUE when `child` is a child (or a deeper descendant) of `parent`.
BOOL IsChild(HWND parent, HWND child);

// Relatives of a window for GetWindow.
constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;
// The window's sibling (in z-order), owner or first child; 0 when there is none.
HWND GetWindow(HWND window, UINT relation);

// Offsets of GetWindowLong and GetWindowWord.
constexpr SHORT GWL_WNDPROC = -4;
constexpr SHORT GWW_HINSTANCE = -6;
constexpr SHORT GWW_HWNDPARENT = -8;
constexpr SHORT GWW_ID = -12;
constexpr SHORT GWL_STYLE = -16;
constexpr SHORT GWL_EXSTYLE = -20;
LONG GetWindowLong(HWND window, SHORT offset);
LONG SetWindowLong(HWND window, SHORT offset, LONG value);
WORD GetWindowWord(HWND window, SHORT offset);

SHORT GetWindowText(HWND window, LPSTR buffer, SHORT size);
void SetWindowText(HWND window, LPCSTR text);
SHORT GetWindowTextLength(HWND window);
// The client area, at (0, 0) with the client's size.
void GetClientRect(HWND window, LPRECT rect);
// The whole window, frame and caption included, in screen coordinates.
void GetWindowRect(HWND window, LPRECT rect);
// Converts a point between screen coordinates and the window's client coordinates.
void ScreenToClient(HWND window, LPPOINT point);
void ClientToScreen(HWND window, LPPOINT point);

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// ---- Activation and focus ------------------------------------------------------------------

HWND GetActiveWindow();
HWND SetActiveWindow(HWND window);
HWND GetFocus();
HWND SetFocus(HWND window);

// Sends every mouse message to `window` until ReleaseCapture, wherever the cursor is; returns
// the window that had the capture.
HWND SetCapture(HWND window);
void ReleaseCapture();
HWND GetCapture();

// ---- Timers --------------------------------------------------------------------------------

// A timer that makes WM_TIMER for `window` every `elapse` milliseconds (at least 1); at most one
// WM_TIMER of a timer is ever pending. Returns the id (the given one for a window), 0 on failure.
UINT SetTimer(HWND window, UINT id, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND window, UINT id);

// ---- Cursor and system metrics -------------------------------------------------------------

// System cursors and icons, named as resource numbers.
#define IDC_ARROW ::win16::MAKEINTRESOURCE(32512)
#define IDC_IBEAM ::win16::MAKEINTRESOURCE(32513)
#define IDC_WAIT ::win16::MAKEINTRESOURCE(32514)
#define IDI_APPLICATION ::win16::MAKEINTRESOURCE(32512)
#define IDI_HAND ::win16::MAKEINTRESOURCE(32513)
#define IDI_QUESTION ::win16::MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION ::win16::MAKEINTRESOURCE(32515)
#define IDI_ASTERISK ::win16::MAKEINTRESOURCE(32516)

// Makes `cursor` the shape shown (none for null); returns the previous one.
HCURSOR SetCursor(HCURSOR cursor);
void GetCursorPos(LPPOINT point);
// Moves the cursor for real; it is held to the screen.
void SetCursorPos(SHORT x, SHORT y);
// A system cursor (no instance, an IDC_ number) or a cursor resource of the module.
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
// A system icon (no instance, an IDI_ number) or an icon resource of the module.
HICON LoadIcon(HINSTANCE instance, LPCSTR name);

constexpr SHORT SM_CXSCREEN = 0;
constexpr SHORT SM_CYSCREEN = 1;
constexpr SHORT SM_CXICON = 11;
constexpr SHORT SM_CYICON = 12;
constexpr SHORT SM_CXCURSOR = 13;
constexpr SHORT SM_CYCURSOR = 14;
constexpr SHORT SM_CYMENU = 15;
constexpr SHORT SM_CYCAPTION = 4;
constexpr SHORT SM_CXBORDER = 5;
constexpr SHORT SM_CYBORDER = 6;
constexpr SHORT SM_CXDLGFRAME = 7;
constexpr SHORT SM_CYDLGFRAME = 8;
constexpr SHORT SM_MOUSEPRESENT = 19;
constexpr SHORT SM_DEBUG = 22;
constexpr SHORT SM_SWAPBUTTON = 23;
constexpr SHORT SM_PENWINDOWS = 41;
constexpr SHORT SM_DBCSENABLED = 42;
SHORT GetSystemMetrics(SHORT index);

// ---- Painting ------------------------------------------------------------------------------

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase = 0;
    RECT rcPaint;
    BOOL fRestore = 0;
    BOOL fIncUpdate = 0;
    BYTE rgbReserved[16] = {};
};

// Prepares painting of the invalid area: sends WM_ERASEBKGND when the area asks for erasing,
// hides the caret, and validates the area.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
void EndPaint(HWND window, const PAINTSTRUCT* paint);
// Adds `rect` (the whole client area for null) to the window's invalid area.
void InvalidateRect(HWND window, LPCRECT rect, BOOL erase);
// The device context of the window's client area (the whole screen for no window).
HDC GetDC(HWND window);
// The device context of the whole window, frame and caption included, origin at its top left.
HDC GetWindowDC(HWND window);
// Inverts a dotted rectangle just inside `rect`, the mark of the focus; twice undoes it.
void DrawFocusRect(HDC dc, LPCRECT rect);
SHORT ReleaseDC(HWND window, HDC dc);
// Fills the rectangle with the brush: left and top inside, right and bottom outside.
SHORT FillRect(HDC dc, LPCRECT rect, HBRUSH brush);

// ---- Resources of USER ---------------------------------------------------------------------

// A device bitmap made from the named bitmap resource, or 0.
HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name);

// ---- Text and icons in USER --------------------------------------------------------------

constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_EXPANDTABS = 0x0040;
constexpr UINT DT_TABSTOP = 0x0080;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_EXTERNALLEADING = 0x0200;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;
constexpr UINT DT_INTERNAL = 0x1000;
// Draws `count` bytes of `text` (-1: up to its terminator) formatted inside `rect`: aligned,
// broken into lines at CR/LF and, with DT_WORDBREAK, at words and between double-byte
// characters; '&' underlines the next character unless DT_NOPREFIX. With DT_CALCRECT it only
// measures, setting `rect`'s right and bottom. Returns the height of the text drawn.
SHORT DrawText(HDC dc, LPCSTR text, SHORT count, LPRECT rect, UINT format);
// Draws the icon with its top-left corner at (x, y), leaving its transparent pixels alone.
BOOL DrawIcon(HDC dc, SHORT x, SHORT y, HICON icon);

// ---- Dialogs -------------------------------------------------------------------------------

// Styles of dialog templates.
constexpr DWORD DS_ABSALIGN = 0x0001;    // the position is on the screen, not the owner's client
constexpr DWORD DS_SYSMODAL = 0x0002;
constexpr DWORD DS_LOCALEDIT = 0x0020;
constexpr DWORD DS_SETFONT = 0x0040;     // the template names a font after its caption
constexpr DWORD DS_MODALFRAME = 0x0080;  // the thick frame of modal dialogs
constexpr DWORD DS_NOIDLEMSG = 0x0100;

// Dialog messages.
constexpr UINT DM_GETDEFID = WM_USER + 0;
constexpr UINT DM_SETDEFID = WM_USER + 1;
// The high word of DM_GETDEFID's result when the dialog has a default push button id.
constexpr WORD DC_HASDEFID = 0x534B;

// The window bytes of the dialog class, for GetWindowLong/SetWindowLong: the result a dialog
// procedure that returns TRUE gives its message (0 unless the procedure sets it), the dialog
// procedure, and a value of the program's own.
constexpr SHORT DLGWINDOWEXTRA = 30;
constexpr SHORT DWL_MSGRESULT = 0;
constexpr SHORT DWL_DLGPROC = 4;
constexpr SHORT DWL_USER = 8;

// WM_GETDLGCODE answers: what keys a control wants and what kind of control it is.
constexpr UINT DLGC_WANTARROWS = 0x0001;
constexpr UINT DLGC_WANTTAB = 0x0002;
constexpr UINT DLGC_WANTALLKEYS = 0x0004;
constexpr UINT DLGC_WANTMESSAGE = 0x0004;
constexpr UINT DLGC_HASSETSEL = 0x0008;
constexpr UINT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr UINT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr UINT DLGC_RADIOBUTTON = 0x0040;
constexpr UINT DLGC_WANTCHARS = 0x0080;
constexpr UINT DLGC_STATIC = 0x0100;
constexpr UINT DLGC_BUTTON = 0x2000;

// Command ids of the standard buttons, and the results of MessageBox.
constexpr SHORT IDOK = 1;
constexpr SHORT IDCANCEL = 2;
constexpr SHORT IDABORT = 3;
constexpr SHORT IDRETRY = 4;
constexpr SHORT IDIGNORE = 5;
constexpr SHORT IDYES = 6;
constexpr SHORT IDNO = 7;

// BUTTON styles, messages and notifications.
constexpr DWORD BS_PUSHBUTTON = 0x00;
constexpr DWORD BS_DEFPUSHBUTTON = 0x01;
constexpr DWORD BS_CHECKBOX = 0x02;
constexpr DWORD BS_AUTOCHECKBOX = 0x03;
constexpr DWORD BS_RADIOBUTTON = 0x04;
constexpr DWORD BS_3STATE = 0x05;
constexpr DWORD BS_AUTO3STATE = 0x06;
constexpr DWORD BS_GROUPBOX = 0x07;
constexpr DWORD BS_USERBUTTON = 0x08;
constexpr DWORD BS_AUTORADIOBUTTON = 0x09;
constexpr DWORD BS_OWNERDRAW = 0x0B;
constexpr DWORD BS_LEFTTEXT = 0x20;
constexpr UINT BM_GETCHECK = WM_USER + 0;
constexpr UINT BM_SETCHECK = WM_USER + 1;
// BM_GETSTATE: the check state in bits 0-1, 0x0004 while pushed, 0x0008 while focused.
constexpr UINT BM_GETSTATE = WM_USER + 2;
constexpr UINT BM_SETSTATE = WM_USER + 3;
constexpr UINT BM_SETSTYLE = WM_USER + 4;
constexpr WORD BN_CLICKED = 0;
constexpr WORD BN_PAINT = 1;
constexpr WORD BN_HILITE = 2;
constexpr WORD BN_UNHILITE = 3;
constexpr WORD BN_DISABLE = 4;
constexpr WORD BN_DOUBLECLICKED = 5;

// EDIT styles, messages and notifications. Positions and limits count bytes of CP932 text.
constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_CENTER = 0x0001;
constexpr DWORD ES_RIGHT = 0x0002;
constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_UPPERCASE = 0x0008;
constexpr DWORD ES_LOWERCASE = 0x0010;
constexpr DWORD ES_PASSWORD = 0x0020;
constexpr DWORD ES_AUTOVSCROLL = 0x0040;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_NOHIDESEL = 0x0100;
constexpr DWORD ES_OEMCONVERT = 0x0400;
constexpr DWORD ES_READONLY = 0x0800;
constexpr DWORD ES_WANTRETURN = 0x1000;
// EM_GETSEL returns MAKELONG(start, end); EM_SETSEL takes them in lParam (end -1: the text's end;
// start -1: no selection, the caret stays).
constexpr UINT EM_GETSEL = WM_USER + 0;
constexpr UINT EM_SETSEL = WM_USER + 1;
constexpr UINT EM_GETRECT = WM_USER + 2;
constexpr UINT EM_GETMODIFY = WM_USER + 8;
constexpr UINT EM_SETMODIFY = WM_USER + 9;
constexpr UINT EM_GETLINECOUNT = WM_USER + 10;
constexpr UINT EM_LINELENGTH = WM_USER + 17;
// EM_REPLACESEL: lParam is the far pointer to the new text.
constexpr UINT EM_REPLACESEL = WM_USER + 18;
// EM_LIMITTEXT: wParam is the most bytes the user may type; 0 means the default, 30000.
constexpr UINT EM_LIMITTEXT = WM_USER + 21;
constexpr UINT EM_CANUNDO = WM_USER + 22;
constexpr UINT EM_SETPASSWORDCHAR = WM_USER + 28;
constexpr UINT EM_SETREADONLY = WM_USER + 31;
constexpr UINT EM_GETPASSWORDCHAR = WM_USER + 34;
constexpr WORD EN_SETFOCUS = 0x0100;
constexpr WORD EN_KILLFOCUS = 0x0200;
constexpr WORD EN_CHANGE = 0x0300;
constexpr WORD EN_UPDATE = 0x0400;
constexpr WORD EN_ERRSPACE = 0x0500;
constexpr WORD EN_MAXTEXT = 0x0501;
constexpr WORD EN_HSCROLL = 0x0601;
constexpr WORD EN_VSCROLL = 0x0602;

// STATIC styles and messages.
constexpr DWORD SS_LEFT = 0x00;
constexpr DWORD SS_CENTER = 0x01;
constexpr DWORD SS_RIGHT = 0x02;
constexpr DWORD SS_ICON = 0x03;
constexpr DWORD SS_BLACKRECT = 0x04;
constexpr DWORD SS_GRAYRECT = 0x05;
constexpr DWORD SS_WHITERECT = 0x06;
constexpr DWORD SS_BLACKFRAME = 0x07;
constexpr DWORD SS_GRAYFRAME = 0x08;
constexpr DWORD SS_WHITEFRAME = 0x09;
constexpr DWORD SS_SIMPLE = 0x0B;
constexpr DWORD SS_LEFTNOWORDWRAP = 0x0C;
constexpr DWORD SS_NOPREFIX = 0x80;  // '&' is shown as it is
// STM_SETICON: wParam is the icon; returns the previous one. STM_GETICON returns the icon.
constexpr UINT STM_SETICON = WM_USER + 0;
constexpr UINT STM_GETICON = WM_USER + 1;

// WM_CTLCOLOR's kinds of control (the high word of lParam).
constexpr WORD CTLCOLOR_MSGBOX = 0;
constexpr WORD CTLCOLOR_EDIT = 1;
constexpr WORD CTLCOLOR_LISTBOX = 2;
constexpr WORD CTLCOLOR_BTN = 3;
constexpr WORD CTLCOLOR_DLG = 4;
constexpr WORD CTLCOLOR_SCROLLBAR = 5;
constexpr WORD CTLCOLOR_STATIC = 6;

// Runs the modal dialog of template `name` owned by `owner` and returns what EndDialog ended it
// with. The owner is disabled while the dialog runs and gets the activation back afterwards;
// the dialog's own loop dispatches every message (timers of other windows go on) and shows each
// one to the WH_MSGFILTER hook with MSGF_DIALOGBOX first. Returns -1 when the template does not
// exist or cannot be read, or the dialog cannot be made; 0 when the session ends under it.
SHORT DialogBox(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc);
// As DialogBox; `param` reaches the procedure as WM_INITDIALOG's lParam.
SHORT DialogBoxParam(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param);
// Makes the modeless dialog of template `name` and returns it (0 on failure); the caller's
// message loop passes its messages through IsDialogMessage.
HWND CreateDialog(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc);
HWND CreateDialogParam(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param);
template <class Proc>
SHORT DialogBox(HINSTANCE instance, LPCSTR name, HWND owner, Proc proc) {
    return DialogBox(instance, name, owner, reinterpret_cast<DLGPROC>(proc));
}
template <class Proc>
SHORT DialogBoxParam(HINSTANCE instance, LPCSTR name, HWND owner, Proc proc, LPARAM param) {
    return DialogBoxParam(instance, name, owner, reinterpret_cast<DLGPROC>(proc), param);
}
template <class Proc>
HWND CreateDialog(HINSTANCE instance, LPCSTR name, HWND owner, Proc proc) {
    return CreateDialog(instance, name, owner, reinterpret_cast<DLGPROC>(proc));
}
// Ends a modal dialog with `result`: its loop stops after the message being handled, the dialog
// is destroyed and DialogBox returns `result`. A modeless dialog is only hidden.
void EndDialog(HWND dialog, SHORT result);
// The default procedure of dialogs: what the dialog manager does with a message that the
// dialog procedure left (returned FALSE for).
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Handles the message when it is keyboard input meant for the dialog (Tab, arrows, Enter, Esc,
// mnemonics) or otherwise belongs to it (it is then dispatched); TRUE when it was taken.
BOOL IsDialogMessage(HWND dialog, LPMSG message);

// The control of the dialog with the id, or 0.
HWND GetDlgItem(HWND dialog, SHORT id);
SHORT GetDlgCtrlID(HWND control);
LRESULT SendDlgItemMessage(HWND dialog, SHORT id, UINT message, WPARAM wParam, LPARAM lParam);
void SetDlgItemText(HWND dialog, SHORT id, LPCSTR text);
// Copies the control's text into `buffer` (at most size - 1 bytes and a terminator); returns the
// bytes copied.
SHORT GetDlgItemText(HWND dialog, SHORT id, LPSTR buffer, SHORT size);
// Sets the control's text to `value` in decimal, as a signed or an unsigned 16-bit number.
void SetDlgItemInt(HWND dialog, SHORT id, UINT value, BOOL isSigned);
// The control's text read as a decimal number (blanks before it allowed; a '-' only when
// `isSigned`); 0 with *translated FALSE when the text is no such number or does not fit 16 bits.
UINT GetDlgItemInt(HWND dialog, SHORT id, BOOL* translated, BOOL isSigned);
// BM_SETCHECK / BM_GETCHECK on the dialog's button.
void CheckDlgButton(HWND dialog, SHORT id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, SHORT id);
// The next (or, with `previous`, the preceding) control with WS_TABSTOP that is visible and
// enabled, wrapping around; `control` itself when there is no other.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// The next (or preceding) visible, enabled control of the group `control` belongs to, wrapping
// inside the group (a group runs from a control with WS_GROUP up to the next one).
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

// ---- Menus ---------------------------------------------------------------------------------

constexpr UINT MF_INSERT = 0x0000;
constexpr UINT MF_CHANGE = 0x0080;
constexpr UINT MF_APPEND = 0x0100;
constexpr UINT MF_DELETE = 0x0200;
constexpr UINT MF_REMOVE = 0x1000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_POPUP = 0x0010;

// The window's system menu, made from the default one (Restore, Move, Size, Minimize, Maximize,
// Close, Switch To, as its style allows) the first time it is asked for. With `revert` TRUE the
// default menu is restored and 0 returned.
HMENU GetSystemMenu(HWND window, BOOL revert);
// Sets an item (by command or by position) enabled, grayed or disabled; returns the state it had
// (MF_GRAYED | MF_DISABLED bits), or -1 when the menu has no such item.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);
// The state flags of an item, or -1 (0xFFFF) when there is none.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);

// ---- Message boxes -------------------------------------------------------------------------

constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
constexpr UINT MB_YESNOCANCEL = 0x0003;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_RETRYCANCEL = 0x0005;
constexpr UINT MB_ICONHAND = 0x0010;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONASTERISK = 0x0040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_DEFBUTTON1 = 0x0000;
constexpr UINT MB_DEFBUTTON2 = 0x0100;
constexpr UINT MB_DEFBUTTON3 = 0x0200;
constexpr UINT MB_APPLMODAL = 0x0000;
constexpr UINT MB_SYSTEMMODAL = 0x1000;
constexpr UINT MB_TASKMODAL = 0x2000;
constexpr UINT MB_NOFOCUS = 0x8000;
constexpr UINT MB_TYPEMASK = 0x000F;
constexpr UINT MB_ICONMASK = 0x00F0;
constexpr UINT MB_DEFMASK = 0x0F00;

// Shows `text` under `caption` (null: "エラー") in a modal box centred on the screen, sized to
// the text, with the icon and buttons of `flags`; the owner is disabled meanwhile and the
// WH_MSGFILTER hook sees the box's messages with MSGF_MESSAGEBOX. Returns the id of the button
// chosen (IDOK, IDCANCEL, IDYES, ...); Esc gives IDCANCEL where the box has a Cancel button
// (IDOK for a plain OK box). 0 when the box cannot be made.
SHORT MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT flags);
// The sound of a message box of that kind; here a line in the trace.
void MessageBeep(UINT type);

}  // namespace win16
