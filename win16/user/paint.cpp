// Painting and display contexts of windows, and the default window procedure.
#include <cstring>
#include <utility>

#include "gdi/gdi.h"
#include "host/platform.h"
#include "user/user.h"
#include "user/window.h"
#include "win16/gdi.h"

namespace win16 {

using user::Find;
using user::Window;

namespace {

constexpr WORD HTCLIENT = 1;

HDC WindowDC(Window& w, const Region* limit) {
    gdi::DisplayTarget target;
    target.originX = w.client.left;
    target.originY = w.client.top;
    target.visible = user::VisibleClient(w);
    if (limit) {
        Region clipped;
        for (const Rect& piece : limit->rects()) {
            Region part = target.visible;
            part.intersect(piece);
            for (const Rect& r : part.rects()) clipped.add(r);
        }
        target.visible = std::move(clipped);
    }
    return gdi::CreateDisplayDC(w.handle, std::move(target));
}

RECT ToClientRect(const Window& w, const Rect& screen) {
    return {static_cast<SHORT>(screen.left - w.client.left), static_cast<SHORT>(screen.top - w.client.top),
            static_cast<SHORT>(screen.right - w.client.left), static_cast<SHORT>(screen.bottom - w.client.top)};
}

}  // namespace

HDC GetDC(HWND window) {
    if (!window) {
        host::Framebuffer& screen = host::Screen();
        gdi::DisplayTarget target;
        target.visible = Region(Rect{0, 0, screen.width, screen.height});
        return gdi::CreateDisplayDC(HWND(), std::move(target));
    }
    Window* w = Find(window);
    return w ? WindowDC(*w, nullptr) : HDC();
}

SHORT ReleaseDC(HWND, HDC dc) { return gdi::ReleaseDisplayDC(dc) ? 1 : 0; }

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
    Window* w = Find(window);
    if (!w || !paint) return HDC();
    Region area = std::move(w->update);
    w->update.clear();
    bool erase = std::exchange(w->eraseNeeded, false);
    HDC dc = WindowDC(*w, &area);
    paint->hdc = dc;
    paint->rcPaint = ToClientRect(*w, area.bounds());
    paint->fErase = FALSE;
    if (erase && dc) paint->fErase = SendMessage(window, WM_ERASEBKGND, dc.value(), 0) ? FALSE : TRUE;
    return dc;
}

void EndPaint(HWND, const PAINTSTRUCT* paint) {
    if (paint) gdi::ReleaseDisplayDC(paint->hdc);
}

void InvalidateRect(HWND window, LPCRECT rect, BOOL erase) {
    Window* w = Find(window);
    if (!w) return;
    Rect area = w->client;
    if (rect)
        area = Intersect(w->client, {w->client.left + rect->left, w->client.top + rect->top,
                                     w->client.left + rect->right, w->client.top + rect->bottom});
    Region visible = user::VisibleClient(*w);
    visible.intersect(area);
    for (const Rect& r : visible.rects()) w->update.add(r);
    if (erase && !visible.empty()) w->eraseNeeded = true;
}

void ValidateRect(HWND window, LPCRECT rect) {
    Window* w = Find(window);
    if (!w) return;
    if (!rect) {
        w->update.clear();
        return;
    }
    w->update.subtract({w->client.left + rect->left, w->client.top + rect->top,
                        w->client.left + rect->right, w->client.top + rect->bottom});
}

void UpdateWindow(HWND window) {
    Window* w = Find(window);
    if (w && !w->update.empty()) SendMessage(window, WM_PAINT, 0, 0);
}

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(window);
    if (!w) return 0;
    switch (message) {
        case WM_NCCREATE:
            return TRUE;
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
            return TRUE;
        case WM_ACTIVATE:
            if (wParam != WA_INACTIVE) SetFocus(window);
            return 0;
        case WM_MOUSEACTIVATE:
            return 1;  // MA_ACTIVATE
        case WM_NCHITTEST:
            return HTCLIENT;
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == SC_CLOSE) SendMessage(window, WM_CLOSE, 0, 0);
            return 0;
        case WM_SYSKEYDOWN:
            // Alt+F4 closes the window through its system menu command.
            if (wParam == 0x73 && (static_cast<DWORD>(lParam) & (1u << 29)))
                PostMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
            return 0;
        case WM_SETTEXT: {
            auto text = static_cast<const char*>(LParamToPtr(lParam));
            w->text = text ? text : "";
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
