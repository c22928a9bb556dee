/*
 * Carries SDL's window events and pointer positions over to the layer, and the layer's windows and
 * pixels over to the desktop views. Window events and layer changes only mark screen rectangles
 * dirty; copyToHost() later draws them. These methods all work through desktop_, so scaleChosen()
 * must run before them.
 */
#include "host/sdl/desktop_backend.h"

#include <SDL.h>

namespace win16::host::sdl {

std::unique_ptr<DesktopBackend> DesktopBackend::Open(std::unique_ptr<SdlSubsystem> video, std::string* error) {
    std::unique_ptr<DesktopBackend> backend(new DesktopBackend(std::move(video)));
    const Rect span = DisplaySpan(error);
    if (span.empty()) return nullptr;
    // Must be set before scaleChosen() runs, which copies it into the geometry; a later change
    // would not reach the views.
    backend->origin_ = {span.left, span.top};
    backend->showOnDesktop({span.width(), span.height()});
    return backend;
}

DesktopBackend::~DesktopBackend() = default;

void DesktopBackend::scaleChosen() { desktop_ = std::make_unique<DesktopWindows>(DesktopGeometry(origin_, scale())); }

void DesktopBackend::copyToHost() {
    // Rectangles that no view shows are dropped too; a view made later has its whole window marked
    // dirty by update().
    desktop_->present(dirty().rects(), *screen());
    dirty().clear();
}

std::optional<InputEvent> DesktopBackend::windowEvent(const SDL_Event& event) {
    const DesktopWindows::View* view = desktop_->find(event.window.windowID);
    if (!view) return std::nullopt;  // a window already gone
    InputEvent input;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            // Only a request: the view stays until topLevelsChanged() no longer lists its window.
            input = Event(InputEvent::Kind::CloseRequest);
            input.window = view->window.handle;
            return input;
        // The focus moving between two of our windows passes through none; by the time its
        // events are read SDL knows where it went, so only the last of them counts.
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (SDL_GetKeyboardFocus() != view->sdl) return std::nullopt;
            input = Event(InputEvent::Kind::Activate);
            input.window = view->window.handle;
            return input;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (SDL_GetKeyboardFocus()) return std::nullopt;
            return Event(InputEvent::Kind::Deactivate);
        case SDL_WINDOWEVENT_MOVED: {
            // Dragged by its caption (or placed by the window manager): the layer's window
            // follows. Moves that the layer made itself come back here as no change.
            const Rect before = view->window.rect;
            // moved() changes this same view in place, hence the copy in `before`. At scale 3 with
            // the origin at 0, a view dropped at x = 100 gives its window x = 33; a layer move to
            // 33 lands at 99 and reads back as 33, no change.
            view = desktop_->moved(event.window.windowID, {event.window.data1, event.window.data2});
            if (!view || view->window.rect == before) return std::nullopt;
            input = Event(InputEvent::Kind::Moved);
            input.window = view->window.handle;
            input.position = {view->window.rect.left, view->window.rect.top};
            return input;
        }
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: dirty().add(view->window.rect); return std::nullopt;
        default: return std::nullopt;
    }
}

std::optional<Point> DesktopBackend::onScreen(std::uint32_t windowId, Point local) const {
    const DesktopWindows::View* view = desktop_->find(windowId);
    if (!view) return std::nullopt;
    return desktop_->geometry().fromView(view->window.rect, local);
}

void DesktopBackend::topLevelsChanged(const std::vector<TopLevel>& windows) { desktop_->update(windows, dirty()); }

Point DesktopBackend::cursorPos() const {
    // Comes first because SDL's mouse state can still hold the old place until the warp's motion
    // arrives.
    if (auto put = warpPending()) return *put;
    if (const DesktopWindows::View* view = desktop_->find(SDL_GetMouseFocus())) {
        Point local;
        SDL_GetMouseState(&local.x, &local.y);
        return desktop_->geometry().fromView(view->window.rect, local);
    }
    return lastMouse();
}

void DesktopBackend::setCursorPos(Point point) {
    // A view may lie off the block grid, so the warp counts from its own corner. With the view at
    // x = 100 for window x = 33 at scale 3, point 40 is local 21; toDesktop() would give 120,
    // local 20, which reads back as 39.
    if (const DesktopWindows::View* view = desktop_->at(point)) {
        const Point local = desktop_->geometry().toView(view->window.rect, point);
        SDL_WarpMouseInWindow(view->sdl, local.x, local.y);
    } else {
        const Point at = desktop_->geometry().toDesktop(point);
        SDL_WarpMouseGlobal(at.x, at.y);
    }
    setLastMouse(point);
    warped(point);
}

}  // namespace win16::host::sdl
