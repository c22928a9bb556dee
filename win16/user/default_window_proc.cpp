// The default window procedure: what a window does with a message its own procedure passes on
// (painting its frame, closing, activation, the system menu, its text).
#include <algorithm>
#include <cstring>
#include <vector>

#include "user/message_watch.h"
#include "user/user.h"
#include "user/window.h"
#include "win16/gdi.h"
#include "win16/vk.h"

namespace win16 {

using user::Find;
using user::Window;

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(window);
    if (!w) return 0;
    user::Watch(user::Traffic::Default, window, message, wParam, lParam);
    switch (message) {
        case WM_NCCREATE:
            return TRUE;
        case WM_CANCELMODE:
            if (GetCapture() == window) ReleaseCapture();
            return 0;
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            BeginPaint(window, &ps);
            EndPaint(window, &ps);
            return 0;
        }
        case WM_ERASEBKGND: {
            if (!w->cls->background) return 0;
            RECT rc;
            GetClientRect(window, &rc);
            FillRect(HDC(wParam), &rc, w->cls->background);
            return 1;
        }
        case WM_SETCURSOR:
            // A child asks its parent first; a class cursor is shown in the client area.
            if (w->isChild() && SendMessage(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
            if (LOWORD(static_cast<DWORD>(lParam)) == HTCLIENT && w->cls->cursor) {
                SetCursor(w->cls->cursor);
                return TRUE;
            }
            return FALSE;
        case WM_NCACTIVATE:
            w->frameActive = wParam != 0;
            user::DrawFrame(window);
            return TRUE;
        case WM_NCPAINT:
            user::DrawFrame(window);
            return 0;
        case WM_GETDLGCODE:
            return 0;
        case WM_ACTIVATE:
            if (wParam != WA_INACTIVE) SetFocus(window);
            return 0;
        case WM_MOUSEACTIVATE:
            return 1;  // MA_ACTIVATE
        case WM_NCHITTEST:
            return HTCLIENT;
        case WM_SYSCOMMAND:
            switch (wParam & 0xFFF0) {
                case SC_CLOSE:
                    // A Close item that the program disabled in the system menu closes nothing.
                    if (user::SystemCommandEnabled(*w, SC_CLOSE)) SendMessage(window, WM_CLOSE, 0, 0);
                    break;
                case SC_MOVE:
                    if (!w->isChild() && user::SystemCommandEnabled(*w, SC_MOVE)) user::TrackKeyboardMove(window);
                    break;
                case SC_NEXTWINDOW:
                case SC_PREVWINDOW: {
                    // The next (or previous) top-level window that can take the activation.
                    std::vector<HWND> order;
                    for (HWND h : user::TopLevelWindows())
                        if (IsWindowVisible(h) && IsWindowEnabled(h)) order.push_back(h);
                    if (order.size() < 2) break;
                    HWND next = (wParam & 0xFFF0) == SC_NEXTWINDOW ? order[1] : order.back();
                    SetActiveWindow(next);
                    break;
                }
                case SC_MOUSEMENU:
                case SC_KEYMENU:
                    // The system menu (a key other than the space would open a menu bar, which
                    // no window has); what is chosen there is the window's next command.
                    if (w->isChild() || !(w->style & WS_SYSMENU)) break;
                    if ((wParam & 0xFFF0) == SC_KEYMENU && LOWORD(static_cast<DWORD>(lParam)) != ' ') break;
                    if (WORD command = user::TrackSystemMenu(window, (wParam & 0xFFF0) == SC_KEYMENU))
                        PostMessage(window, WM_SYSCOMMAND, command, 0);
                    break;
                default:
                    break;  // the task list (grayed), sizing and the rest have nothing to do here
            }
            return 0;
        case WM_NCLBUTTONDOWN:
            if (wParam == static_cast<WPARAM>(HTSYSMENU)) SendMessage(window, WM_SYSCOMMAND, SC_MOUSEMENU, lParam);
            return 0;
        case WM_SYSKEYDOWN: {
            // Alt+F4 closes the top-level window through its system menu command, Alt+Space
            // opens that menu.
            const bool alt = (static_cast<DWORD>(lParam) & (1u << 29)) != 0;
            if (alt && wParam == VK_F4) PostMessage(user::TopLevelOf(w)->handle, WM_SYSCOMMAND, SC_CLOSE, 0);
            if (alt && wParam == VK_SPACE) PostMessage(user::TopLevelOf(w)->handle, WM_SYSCOMMAND, SC_KEYMENU, ' ');
            return 0;
        }
        case WM_SETTEXT: {
            auto text = static_cast<const char*>(LParamToPtr(lParam));
            w->text = text ? text : "";
            if (!w->isChild() && (w->style & WS_CAPTION) == WS_CAPTION) user::DrawFrame(window);
            return TRUE;
        }
        case WM_GETTEXT: {
            auto buffer = static_cast<char*>(LParamToPtr(lParam));
            if (!buffer || wParam == 0) return 0;
            std::size_t n = std::min<std::size_t>(w->text.size(), wParam - 1u);
            std::memcpy(buffer, w->text.data(), n);
            buffer[n] = 0;
            return static_cast<LRESULT>(n);
        }
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(w->text.size());
        default:
            return 0;
    }
}

}  // namespace win16
