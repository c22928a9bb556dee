// Painting and display contexts of windows.
#include <utility>
#include <vector>

#include "gdi/gdi.h"
#include "host/platform.h"
#include "user/user.h"
#include "user/window.h"
#include "win16/gdi.h"

namespace win16 {

using user::Find;
using user::Window;

namespace {

// Hands out display contexts for windows and runs the update cycle that decides when they paint.
// Update regions are kept in screen coordinates: InvalidateRect adds the visible part of an area
// to them, UpdateWindow sends WM_PAINT while there is something in them, and BeginPaint takes the
// region and clips its context to it. Contexts come from gdi::CreateDisplayDC with an origin and a
// visible region, and each should go back through ReleaseDC or EndPaint.
HDC WindowDC(Window& w, const Region* limit) {
    gdi::DisplayTarget target;
    target.originX = w.client.left;
    target.originY = w.client.top;
    target.visible = user::VisibleClient(w);
    if (limit) {
        Region clipped;
        // intersect narrows a region in place by one rectangle, so each piece starts from a fresh
        // copy of the visible area and the results are joined.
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
    // A null window means the whole screen, with no window clipping it.
    if (!window) {
        host::Framebuffer& screen = host::Screen();
        gdi::DisplayTarget target;
        target.visible = Region(Rect{0, 0, screen.width, screen.height});
        return gdi::CreateDisplayDC(HWND(), std::move(target));
    }
    Window* w = Find(window);
    return w ? WindowDC(*w, nullptr) : HDC();
}

HDC GetWindowDC(HWND window) {
    Window* w = Find(window);
    if (!w) return HDC();
    gdi::DisplayTarget target;
    // The origin is the window's outer corner, not the client's, so the frame and caption can be
    // drawn.
    target.originX = w->rect.left;
    target.originY = w->rect.top;
    target.visible = user::VisibleWindow(*w);
    return gdi::CreateDisplayDC(window, std::move(target));
}

void DrawFocusRect(HDC dc, LPCRECT rect) {
    if (!rect) return;
    auto invert = [&](SHORT x, SHORT y) {
        COLORREF c = GetPixel(dc, x, y);
        // GetPixel gives -1 where there is no pixel to read. Inverting the colour bits means that
        // drawing the same rectangle a second time takes it away.
        if (c != static_cast<COLORREF>(-1)) SetPixel(dc, x, y, c ^ 0x00FFFFFF);
    };
    // Every other pixel, counted around the rectangle.
    for (SHORT x = rect->left; x < rect->right; x += 2) {
        invert(x, rect->top);
        // In a rectangle one pixel high both edges are the same row, and inverting it twice would
        // undo the line.
        if (rect->bottom - 1 > rect->top) invert(x, static_cast<SHORT>(rect->bottom - 1));
    }
    // Starts two below the top, as the first loop has already inverted the corner; a 5 by 5
    // rectangle gets only its middle row here.
    for (SHORT y = static_cast<SHORT>(rect->top + 2); y < rect->bottom - 1; y += 2) {
        invert(rect->left, y);
        if (rect->right - 1 > rect->left) invert(static_cast<SHORT>(rect->right - 1), y);
    }
}

SHORT ReleaseDC(HWND, HDC dc) { return gdi::ReleaseDisplayDC(dc) ? 1 : 0; }

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
    Window* w = Find(window);
    if (!w || !paint) return HDC();
    // Taken before anything is painted, so whatever is invalidated during the erase or the
    // painting stays for the next WM_PAINT.
    Region area = std::move(w->update);
    w->update.clear();
    // A parent that does not clip its children paints over them: they paint again after it.
    if (!(w->style & WS_CLIPCHILDREN)) {
        std::vector<HWND> stack(w->children);
        while (!stack.empty()) {
            Window* c = Find(stack.back());
            stack.pop_back();
            // Skipping a hidden child skips its descendants too, since they are pushed only
            // further down.
            if (!c || !c->visible()) continue;
            Region part = user::VisibleClient(*c);
            Region covered;
            for (const Rect& piece : area.rects()) {
                Region p = part;
                p.intersect(piece);
                for (const Rect& r : p.rects()) covered.add(r);
            }
            if (covered.empty()) continue;
            for (const Rect& r : covered.rects()) c->update.add(r);
            c->eraseNeeded = true;
            if (user::HasFrame(*c)) c->frameDirty = true;
            stack.insert(stack.end(), c->children.begin(), c->children.end());
        }
    }
    // Cleared before WM_ERASEBKGND is sent, so that an invalidation made by the handler can ask
    // for another erase.
    bool erase = std::exchange(w->eraseNeeded, false);
    HDC dc = WindowDC(*w, &area);
    paint->hdc = dc;
    paint->rcPaint = ToClientRect(*w, area.bounds());
    paint->fErase = FALSE;
    // A handler that returns 0 has not erased the background, and fErase then leaves that to the
    // painter.
    if (erase && dc) paint->fErase = SendMessage(window, WM_ERASEBKGND, dc.value(), 0) ? FALSE : TRUE;
    return dc;
}

void EndPaint(HWND, const PAINTSTRUCT* paint) {
    if (paint) gdi::ReleaseDisplayDC(paint->hdc);
}

void InvalidateRect(HWND window, LPCRECT rect, BOOL erase) {
    Window* w = Find(window);
    if (!w) return;
    // Without a rectangle the whole client area is meant; a given one is in client coordinates, so
    // it is moved to the screen and clipped to the client area.
    Rect area = w->client;
    if (rect)
        area = Intersect(w->client, {w->client.left + rect->left, w->client.top + rect->top,
                                     w->client.left + rect->right, w->client.top + rect->bottom});
    Region visible = user::VisibleClient(*w);
    visible.intersect(area);
    for (const Rect& r : visible.rects()) w->update.add(r);
    // A fully covered or hidden window is not marked: it gets its update when it is uncovered or
    // shown.
    if (erase && !visible.empty()) w->eraseNeeded = true;
}

void UpdateWindow(HWND window) {
    Window* w = Find(window);
    if (w && !w->update.empty()) SendMessage(window, WM_PAINT, 0, 0);
}

}  // namespace win16
