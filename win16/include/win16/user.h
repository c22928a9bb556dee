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
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_MOUSEACTIVATE = 0x0021;
constexpr UINT WM_NCCREATE = 0x0081;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_NCHITTEST = 0x0084;
constexpr UINT WM_NCPAINT = 0x0085;
constexpr UINT WM_NCACTIVATE = 0x0086;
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
constexpr WPARAM SC_KEYMENU = 0xF100;
constexpr WPARAM SC_RESTORE = 0xF120;
constexpr WPARAM SC_TASKLIST = 0xF130;
constexpr WPARAM SC_SCREENSAVE = 0xF140;
constexpr WPARAM SC_HOTKEY = 0xF150;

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
// Makes WM_CHAR (WM_SYSCHAR) messages from key messages that carry typed characters.
BOOL TranslateMessage(const MSG* message);
// Calls the procedure of the message's window (or the timer procedure of a WM_TIMER).
LRESULT DispatchMessage(const MSG* message);
// A message number from 0xC000 on, the same for every caller of the same name (ASCII case
// ignored); 0 on failure.
UINT RegisterWindowMessage(LPCSTR name);
// The time and cursor position of the last message taken.
LONG GetMessageTime();
DWORD GetMessagePos();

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
HWND GetDesktopWindow();

constexpr SHORT SW_HIDE = 0;
constexpr SHORT SW_SHOWNORMAL = 1;
constexpr SHORT SW_SHOW = 5;
constexpr SHORT SW_SHOWNA = 8;
BOOL ShowWindow(HWND window, SHORT command);
void UpdateWindow(HWND window);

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
void GetClientRect(HWND window, LPRECT rect);
void GetWindowRect(HWND window, LPRECT rect);

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// ---- Activation and focus ------------------------------------------------------------------

HWND GetActiveWindow();
HWND SetActiveWindow(HWND window);
HWND GetFocus();
HWND SetFocus(HWND window);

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
SHORT ShowCursor(BOOL show);
// A system cursor (no instance, an IDC_ number) or a cursor resource of the module.
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
// A system icon (no instance, an IDI_ number) or an icon resource of the module.
HICON LoadIcon(HINSTANCE instance, LPCSTR name);
BOOL DestroyIcon(HICON icon);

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
void ValidateRect(HWND window, LPCRECT rect);
// The device context of the window's client area (the whole screen for no window).
HDC GetDC(HWND window);
SHORT ReleaseDC(HWND window, HDC dc);
// Fills the rectangle with the brush: left and top inside, right and bottom outside.
SHORT FillRect(HDC dc, LPCRECT rect, HBRUSH brush);

// ---- Resources of USER ---------------------------------------------------------------------

// A device bitmap made from the named bitmap resource, or 0.
HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name);

// ---- Dialogs -------------------------------------------------------------------------------

// Runs the modal dialog of template `name` owned by `owner` and returns what it ended with;
// -1 when the dialog cannot be created (no such template among others).
SHORT DialogBox(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc);
template <class Proc>
SHORT DialogBox(HINSTANCE instance, LPCSTR name, HWND owner, Proc proc) {
    return DialogBox(instance, name, owner, reinterpret_cast<DLGPROC>(proc));
}

}  // namespace win16
