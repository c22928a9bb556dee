#include "host/sdl/window_backend.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace win16::host::sdl {
namespace {

constexpr const char* kWindowTitle = "ZANTO";
// How often a grab that could not be taken (another client holds one, the window is not yet
// viewable) is tried again.
constexpr int kRetakeMs = 50;

}  // namespace

std::unique_ptr<WindowBackend> WindowBackend::Open(std::unique_ptr<SdlSubsystem> video, bool window,
                                                   std::string* error) {
    std::unique_ptr<WindowBackend> backend(new WindowBackend(std::move(video)));
    SDL_Rect bounds{static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED),
                    kWindowModeSize.width, kWindowModeSize.height};
    Uint32 flags = SDL_WINDOW_SHOWN;
    if (!window) {
        // A borderless window over every display rather than SDL's desktop full-screen mode:
        // both cost the same to present to, and only a plain window can cover several displays.
        const Rect span = DisplaySpan(error);
        if (span.empty()) return nullptr;
        bounds = {span.left, span.top, span.width(), span.height()};
        flags = SDL_WINDOW_SHOWN | SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR;
    }
    SDL_Window* made = SDL_CreateWindow(kWindowTitle, bounds.x, bounds.y, bounds.w, bounds.h, flags);
    if (!made) {
        if (error) *error = std::string("SDL window: ") + SDL_GetError();
        return nullptr;
    }
    backend->fullScreen_ = !window;
    backend->showIn(made);
    if (backend->fullScreen_) {
        // It is the topmost window over the whole display, so it takes the focus itself rather
        // than wait for a window manager (there may be none, as under Xvfb). The grabs are
        // ours, not SDL's, which would let them go with the focus.
        SDL_RaiseWindow(made);
        SDL_SetWindowInputFocus(made);
        backend->screenWatch_ = std::make_unique<ScreenWatch>(made);
        backend->hold_ = std::make_unique<InputHold>(made);
        backend->hold_->take();
    }
    return backend;
}

WindowBackend::~WindowBackend() {
    hold_.reset();
    screenWatch_.reset();
    if (window_) SDL_DestroyWindow(window_);
}

std::optional<InputEvent> WindowBackend::windowEvent(const SDL_Event& event) {
    if (event.window.windowID != SDL_GetWindowID(window_)) return std::nullopt;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: return Event(InputEvent::Kind::CloseRequest);
        // SDL lets go of every grab of the process when its window's focus changes.
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (hold_) hold_->recheck();
            return Event(InputEvent::Kind::Activate);
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (hold_) hold_->recheck();
            return Event(InputEvent::Kind::Deactivate);
        default: return screenWindowEvent(event);
    }
}

void WindowBackend::systemEvent(const SDL_Event& event) {
    if (!screenWatch_) return;
    if (hold_ && event.syswm.msg && event.syswm.msg->subsystem == SDL_SYSWM_X11)
        hold_->follow(event.syswm.msg->msg.x11.event);
    if (const std::optional<Rect> span = screenWatch_->changed(event)) {
        // The window's new size comes back as its size-change event, and the screen follows it
        // there (screenWindowEvent), as it follows an adopted window's.
        SDL_SetWindowPosition(window_, span->left, span->top);
        SDL_SetWindowSize(window_, span->width(), span->height());
    }
}

std::optional<int> WindowBackend::upkeep() {
    if (!hold_ || hold_->held() || hold_->take()) return std::nullopt;
    return kRetakeMs;
}

void WindowBackend::activationKept() {
    if (hold_) hold_->refocus();
}

Point WindowBackend::cursorPos() const {
    if (auto put = warpPending()) return *put;
    // SDL knows the pointer only while it is over one of its windows.
    if (SDL_GetMouseFocus() == window_) {
        Point point;
        SDL_GetMouseState(&point.x, &point.y);
        return scale_.toScreen(point);
    }
    return lastMouse_;
}

void WindowBackend::setCursorPos(Point point) {
    const Point host = scale_.toHost(point);
    SDL_WarpMouseInWindow(window_, host.x, host.y);
    lastMouse_ = point;
    warped(point);
}

}  // namespace win16::host::sdl
