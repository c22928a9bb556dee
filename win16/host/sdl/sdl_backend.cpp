#include "host/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "host/sdl/sdl_keys.h"
#include "host/sdl/surface_copy.h"

namespace win16::host::sdl {
namespace {

constexpr const char* kWindowTitle = "ZANTO";
constexpr const char* kWindowGone = "the window to draw into went away";

// Where the window goes and how it looks. All window geometry is decided here.
struct Placement {
    SDL_Rect bounds{};
    Uint32 flags = 0;
    bool window = true;  // false: the bounds are the screen's, with no window for it
};

bool PlaceWindow(const BackendOptions& options, Placement* placement, std::string* error) {
    if (options.window && !options.desktopWindows) {
        placement->bounds = {static_cast<int>(SDL_WINDOWPOS_CENTERED),
                             static_cast<int>(SDL_WINDOWPOS_CENTERED), kWindowModeSize.width,
                             kWindowModeSize.height};
        placement->flags = SDL_WINDOW_SHOWN;
        return true;
    }
    // A borderless window over every display rather than SDL's desktop full-screen mode: both
    // cost the same to present to, and only a plain window can cover several displays.
    std::vector<Rect> displays;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect b;
        if (SDL_GetDisplayBounds(i, &b) == 0) displays.push_back({b.x, b.y, b.x + b.w, b.y + b.h});
    }
    const Rect span = SpanOfDisplays(displays);
    if (span.empty()) {
        if (error) *error = std::string("no display bounds: ") + SDL_GetError();
        return false;
    }
    placement->bounds = {span.left, span.top, span.width(), span.height()};
    // Configure mode: the screen is the desktop, and its windows are the top-level windows'.
    placement->window = !options.desktopWindows;
    placement->flags = SDL_WINDOW_SHOWN | SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP |
                       SDL_WINDOW_SKIP_TASKBAR;
    return true;
}

// The video drivers SDL offers that show nothing.
bool ShowsNothing(std::string_view driver) {
    return driver == "dummy" || driver == "offscreen" || driver == "evdev";
}

// Opens SDL's video on a display that shows something; nothing (with `why`) when there is none.
//
// An X server whose last client has just gone resets itself and refuses connections for a
// moment; Xvfb under xvfb-run does so between two programs, and between available() and
// create() of one. So with a display named and no driver forced, a failure is tried again a few
// times before it counts.
std::unique_ptr<SdlSubsystem> OpenDisplay(std::string* why) {
    const bool displayNamed = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    const bool driverForced = std::getenv("SDL_VIDEODRIVER") != nullptr;
    constexpr int kAttempts = 6;
    for (int attempt = 0;; ++attempt) {
        auto video = std::make_unique<SdlSubsystem>(SDL_INIT_VIDEO);
        std::string reason;
        const char* driver = video->ok() ? SDL_GetCurrentVideoDriver() : nullptr;
        SDL_DisplayMode mode{};
        if (!video->ok()) {
            reason = "no display: " + video->error();
        } else if (!driver || ShowsNothing(driver)) {
            reason = std::string("no display: SDL video driver is ") + (driver ? driver : "none");
        } else if (SDL_GetNumVideoDisplays() < 1 || SDL_GetDesktopDisplayMode(0, &mode) != 0 ||
                   mode.w <= 0 || mode.h <= 0) {
            reason = "no display: the display has no size";
        } else {
            return video;
        }
        if (!displayNamed || driverForced || attempt + 1 == kAttempts) {
            if (why) *why = reason;
            return nullptr;
        }
        video.reset();
        SDL_Delay(20u << attempt);  // 20 ms, doubling: about 600 ms in all
    }
}

bool SdlAvailable(std::string* why) {
    // The check opens and closes SDL's video on its own, so that it leaves nothing behind when
    // another backend is chosen; create() opens it again.
    return OpenDisplay(why) != nullptr;
}

std::unique_ptr<Backend> SdlCreate(const BackendOptions& options, std::string* error) {
    return SdlBackend::Create(options, error);
}

InputEvent Event(InputEvent::Kind kind) {
    InputEvent event;
    event.kind = kind;
    return event;
}

std::optional<MouseButton> ButtonOf(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return MouseButton::Left;
        case SDL_BUTTON_RIGHT: return MouseButton::Right;
        case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
        default: return std::nullopt;
    }
}

}  // namespace

Rect SpanOfDisplays(const std::vector<Rect>& displays) {
    Rect span;
    for (const Rect& d : displays) {
        if (d.empty()) continue;
        span = span.empty() ? d
                            : Rect{std::min(span.left, d.left), std::min(span.top, d.top),
                                   std::max(span.right, d.right), std::max(span.bottom, d.bottom)};
    }
    return span;
}

std::unique_ptr<SdlBackend> SdlBackend::Create(const BackendOptions& options, std::string* error) {
    std::unique_ptr<SdlBackend> backend(new SdlBackend());
    if (!backend->open(options, error)) return nullptr;
    return backend;
}

bool SdlBackend::open(const BackendOptions& options, std::string* error) {
    video_ = OpenDisplay(error);
    if (!video_) return false;

    // The hints go after opening the display: SDL_Quit, which a retry there may run, clears
    // them. SDL reads them once there is a window.
    // SDL's default window framebuffer goes through (software) OpenGL and costs several cores
    // at full-screen sizes; the plain surface path costs a few percent of one.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A window close must reach the layer as a close request, not end the program.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The saver ends itself when it loses the focus; minimizing is not ours to do.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");

    if (options.hostWindow) {
        if (!adopt(static_cast<std::uint32_t>(*options.hostWindow), error)) return false;
    } else {
        Placement placement;
        if (!PlaceWindow(options, &placement, error)) return false;
        if (!placement.window) return openDesktop(placement.bounds);
        window_ = SDL_CreateWindow(kWindowTitle, placement.bounds.x, placement.bounds.y,
                                   placement.bounds.w, placement.bounds.h, placement.flags);
        if (!window_) {
            if (error) *error = std::string("SDL window: ") + SDL_GetError();
            return false;
        }
        fullScreen_ = !options.window;
    }
    windowId_ = SDL_GetWindowID(window_);
    SDL_GetWindowSizeInPixels(window_, &size_.width, &size_.height);
    dirty_ = DirtyRegion(size_);

    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    pacer_ = PresentPacer(display >= 0 && SDL_GetDesktopDisplayMode(display, &mode) == 0
                              ? mode.refresh_rate
                              : 0);

    if (fullScreen_) {
        // The grabs take hold once the window has the focus. It is the topmost window over the
        // whole display, so it takes the focus itself rather than wait for a window manager
        // (there may be none, as under Xvfb).
        SDL_RaiseWindow(window_);
        SDL_SetWindowInputFocus(window_);
        SDL_SetWindowGrab(window_, SDL_TRUE);
        SDL_SetWindowKeyboardGrab(window_, SDL_TRUE);
    }
    startTicks_ = SDL_GetTicks64();
    return true;
}

bool SdlBackend::openDesktop(const SDL_Rect& screen) {
    desktop_ = std::make_unique<DesktopWindows>(Point{screen.x, screen.y});
    size_ = {screen.w, screen.h};
    dirty_ = DirtyRegion(size_);
    SDL_DisplayMode mode{};
    pacer_ = PresentPacer(SDL_GetDesktopDisplayMode(0, &mode) == 0 ? mode.refresh_rate : 0);
    startTicks_ = SDL_GetTicks64();
    return true;
}

bool SdlBackend::adopt(std::uint32_t id, std::string* error) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string_view(driver) != "x11") {
        if (error) *error = std::string("a window id needs SDL's x11 video driver, not ") + (driver ? driver : "none");
        return false;
    }
    // Asked first on a connection of its own: SDL would end the program at the X error.
    if (!ForeignWindow::Exists(id, error)) return false;
    window_ = SDL_CreateWindowFrom(reinterpret_cast<const void*>(static_cast<std::uintptr_t>(id)));
    if (!window_) {
        if (error) *error = std::string("SDL cannot adopt the window: ") + SDL_GetError();
        return false;
    }
    foreign_ = std::make_unique<ForeignWindow>(window_, id, error);
    if (!foreign_->ok()) return false;
    // While it waits for events SDL wakes itself with an X message to its newest window. That
    // must be neither the locker's window (a stray message to another program) nor one that
    // may be gone (an X error, fatal once SDL has closed down): a hidden window of our own,
    // never mapped, takes those messages.
    wakeTarget_ = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
    if (!wakeTarget_) {
        if (error) *error = std::string("SDL window: ") + SDL_GetError();
        return false;
    }
    return true;
}

SdlBackend::~SdlBackend() {
    audio_.reset();
    desktop_.reset();
    if (window_) {
        if (fullScreen_) {
            SDL_SetWindowKeyboardGrab(window_, SDL_FALSE);
            SDL_SetWindowGrab(window_, SDL_FALSE);
        }
        // An adopted window stays; SDL only lets go of it, while X errors about it (it may be
        // gone) are still taken as such.
        SDL_DestroyWindow(window_);
    }
    if (wakeTarget_) SDL_DestroyWindow(wakeTarget_);
    foreign_.reset();
    video_.reset();
}

void SdlBackend::attach(const Framebuffer& screen) {
    screen_ = &screen;
    dirty_.addAll();
}

std::uint32_t SdlBackend::now() {
    return static_cast<std::uint32_t>(SDL_GetTicks64() - startTicks_);
}

void SdlBackend::present() { presentIfDue(); }

void SdlBackend::presentIfDue() {
    if (dirty_.empty() || !screen_) return;
    const auto at = PresentPacer::Clock::now();
    if (!pacer_.due(at)) return;
    copyToWindow();
    pacer_.presented(at);
}

void SdlBackend::copyToWindow() {
    if (desktop_) {
        desktop_->present(dirty_.rects(), *screen_);
        dirty_.clear();
        return;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;  // kept dirty; tried again at the next refresh

    std::vector<SDL_Rect> updated;
    updated.reserve(dirty_.rects().size());
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    for (const Rect& rect : dirty_.rects()) {
        const Rect r = CopyToSurface(*screen_, rect, surface, {rect.left, rect.top});
        if (!r.empty()) updated.push_back({r.left, r.top, r.width(), r.height()});
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (!updated.empty())
        SDL_UpdateWindowSurfaceRects(window_, updated.data(), static_cast<int>(updated.size()));
    dirty_.clear();
}

int SdlBackend::waitTimeout(std::optional<std::uint32_t> deadline) {
    std::optional<std::int64_t> timeout;
    if (deadline) timeout = std::max<std::int64_t>(0, std::int64_t{*deadline} - now());
    if (!dirty_.empty() && screen_) {
        const auto at = PresentPacer::Clock::now();
        const auto untilDue = std::chrono::ceil<std::chrono::milliseconds>(pacer_.nextDue(at) - at);
        timeout = std::min(timeout.value_or(untilDue.count()), std::int64_t{untilDue.count()});
    }
    if (!timeout) return -1;
    return static_cast<int>(std::min<std::int64_t>(*timeout, 0x7FFFFFFF));
}

void SdlBackend::followWindowSize() {
    Size size;
    SDL_GetWindowSizeInPixels(window_, &size.width, &size.height);
    if (size.width == size_.width && size.height == size_.height) return;
    size_ = size;
    dirty_ = DirtyRegion(size_);
    screenResized(size_);
    dirty_.addAll();
}

std::optional<InputEvent> SdlBackend::waitEvent(std::optional<std::uint32_t> deadline) {
    for (;;) {
        if (foreign_ && failure_.empty() && foreign_->gone()) failure_ = kWindowGone;
        if (!failure_.empty()) return Event(InputEvent::Kind::Quit);
        presentIfDue();
        const int timeout = waitTimeout(deadline);
        SDL_Event event;
        const bool got = timeout < 0    ? SDL_WaitEvent(&event) != 0
                         : timeout == 0 ? SDL_PollEvent(&event) != 0
                                        : SDL_WaitEventTimeout(&event, timeout) != 0;
        if (got) {
            if (auto input = translate(event)) return input;
            continue;
        }
        if (deadline && now() >= *deadline) {
            presentIfDue();
            return std::nullopt;
        }
    }
}

std::optional<InputEvent> SdlBackend::translate(const SDL_Event& event) {
    if (event.type == SDL_QUIT) return Event(InputEvent::Kind::Quit);
    if (foreign_) {
        if (foreign_->gone(&event)) {
            failure_ = kWindowGone;
            return Event(InputEvent::Kind::Quit);
        }
        // The locker owns input; of the window's events only the size and the exposures count.
        if (event.type != SDL_WINDOWEVENT) return std::nullopt;
        switch (event.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_CLOSE: return std::nullopt;
            default: break;
        }
    }
    switch (event.type) {

        case SDL_WINDOWEVENT:
            if (desktop_) return desktopWindowEvent(event);
            if (event.window.windowID != windowId_) return std::nullopt;
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE: return Event(InputEvent::Kind::CloseRequest);
                case SDL_WINDOWEVENT_FOCUS_GAINED: return Event(InputEvent::Kind::Activate);
                case SDL_WINDOWEVENT_FOCUS_LOST: return Event(InputEvent::Kind::Deactivate);
                // The window's pixels were lost (uncovered, or a new surface): show them all again.
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED: dirty_.addAll(); return std::nullopt;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    followWindowSize();
                    dirty_.addAll();
                    return std::nullopt;
                default: return std::nullopt;
            }

        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Held keys repeat as further key-downs, as the platform's keyboard driver sends them.
            const std::uint16_t vk = VirtualKeyFor(event.key.keysym);
            if (vk == 0) return std::nullopt;
            InputEvent input =
                Event(event.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp);
            input.vk = vk;
            input.shift = (event.key.keysym.mod & KMOD_SHIFT) != 0;
            input.ctrl = (event.key.keysym.mod & KMOD_CTRL) != 0;
            input.alt = (event.key.keysym.mod & KMOD_ALT) != 0;
            return input;
        }

        case SDL_TEXTINPUT: {
            InputEvent input = Event(InputEvent::Kind::Text);
            input.text = event.text.text;
            if (input.text.empty()) return std::nullopt;
            return input;
        }

        case SDL_MOUSEMOTION: {
            const auto at = onScreen(event.motion.windowID, {event.motion.x, event.motion.y});
            if (!at) return std::nullopt;
            lastMouse_ = *at;
            InputEvent input = Event(InputEvent::Kind::MouseMove);
            input.position = lastMouse_;
            return input;
        }

        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const auto button = ButtonOf(event.button.button);
            const auto at = onScreen(event.button.windowID, {event.button.x, event.button.y});
            if (!button || !at) return std::nullopt;
            lastMouse_ = *at;
            InputEvent input = Event(event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::ButtonDown
                                                                       : InputEvent::Kind::ButtonUp);
            input.button = *button;
            input.position = lastMouse_;
            return input;
        }

        default: return std::nullopt;
    }
}

std::optional<InputEvent> SdlBackend::desktopWindowEvent(const SDL_Event& event) {
    const DesktopWindows::View* view = desktop_->find(event.window.windowID);
    if (!view) return std::nullopt;  // a window already gone
    InputEvent input;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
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
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: dirty_.add(view->window.rect); return std::nullopt;
        default: return std::nullopt;
    }
}

std::optional<Point> SdlBackend::onScreen(std::uint32_t windowId, Point local) const {
    if (!desktop_) return local;
    const DesktopWindows::View* view = desktop_->find(windowId);
    if (!view) return std::nullopt;
    return Point{view->window.rect.left + local.x, view->window.rect.top + local.y};
}

void SdlBackend::topLevelsChanged(const std::vector<TopLevel>& windows) {
    if (desktop_) desktop_->update(windows, dirty_);
}

Point SdlBackend::cursorPos() const {
    if (desktop_) {
        if (const DesktopWindows::View* view = desktop_->find(SDL_GetMouseFocus())) {
            Point local;
            SDL_GetMouseState(&local.x, &local.y);
            return {view->window.rect.left + local.x, view->window.rect.top + local.y};
        }
        return lastMouse_;
    }
    // SDL knows the pointer only while it is over one of its windows; the locker's pointer is
    // none of the saver's business.
    if (!foreign_ && SDL_GetMouseFocus() == window_) {
        Point point;
        SDL_GetMouseState(&point.x, &point.y);
        return point;
    }
    return lastMouse_;
}

void SdlBackend::setCursorPos(Point point) {
    if (foreign_) return;
    if (desktop_) {
        if (const DesktopWindows::View* view = desktop_->at(point))
            SDL_WarpMouseInWindow(view->sdl, point.x - view->window.rect.left,
                                  point.y - view->window.rect.top);
        else
            SDL_WarpMouseGlobal(desktop_->origin().x + point.x, desktop_->origin().y + point.y);
        lastMouse_ = point;
        return;
    }
    SDL_WarpMouseInWindow(window_, point.x, point.y);
    lastMouse_ = point;
}

void SdlBackend::setCursorVisible(bool visible) {
    if (foreign_) return;
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void SdlBackend::setTextInput(bool enabled) {
    if (foreign_) return;
    if (enabled)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

}  // namespace win16::host::sdl

namespace win16::host {

const Bootstrap kSdlBootstrap{"sdl", &sdl::SdlAvailable, &sdl::SdlCreate};

}  // namespace win16::host
