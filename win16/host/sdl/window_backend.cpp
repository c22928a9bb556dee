#include "host/sdl/window_backend.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <string>

#include "host/sdl/monitors.h"
#include "host/sdl/sdl_keys.h"

namespace win16::host::sdl {
namespace {

constexpr const char* kWindowTitle = "ZANTO";
// How often a grab that could not be taken (another client holds one, the window is not yet
// viewable) is tried again.
constexpr int kRetakeMs = 50;

constexpr Uint32 kFullScreenFlags =
    SDL_WINDOW_SHOWN | SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR;

SDL_Window* MakeWindow(const SDL_Rect& bounds, Uint32 flags, std::string* error) {
    SDL_Window* made = SDL_CreateWindow(kWindowTitle, bounds.x, bounds.y, bounds.w, bounds.h, flags);
    if (!made && error) *error = std::string("SDL window: ") + SDL_GetError();
    return made;
}

// The X window of `window`; 0 on another video driver.
Window XWindowOf(SDL_Window* window, Display** display) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
    if (display) *display = info.info.x11.display;
    return info.info.x11.window;
}

// Maps the window again, above the others: a window manager forgets the state of a window
// that was unmapped, so it is asked again to keep it above and out of the task bar.
void MapAgain(Display* display, Window window) {
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom wanted[] = {XInternAtom(display, "_NET_WM_STATE_ABOVE", False),
                           XInternAtom(display, "_NET_WM_STATE_SKIP_TASKBAR", False)};
    XChangeProperty(display, window, state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(wanted), 2);
    XMapRaised(display, window);
    XFlush(display);
}

// Destroys `window`, whose X window another client destroyed. SDL hides a window it destroys
// and waits for the server to say it was unmapped, which the server never says of a window
// that is gone: the word it waits for is put first in the queue.
void DestroyGone(SDL_Window* window) {
    Display* display = nullptr;
    if (const Window gone = XWindowOf(window, &display); gone && display) {
        XEvent unmapped{};
        unmapped.xunmap.type = UnmapNotify;
        unmapped.xunmap.display = display;
        unmapped.xunmap.event = gone;
        unmapped.xunmap.window = gone;
        XPutBackEvent(display, &unmapped);
    }
    SDL_DestroyWindow(window);
}

// Fills a monitor's cover with black.
void PaintBlack(SDL_Window* cover) {
    if (SDL_Surface* surface = SDL_GetWindowSurface(cover)) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        SDL_UpdateWindowSurface(cover);
    }
}

}  // namespace

std::unique_ptr<WindowBackend> WindowBackend::Open(std::unique_ptr<SdlSubsystem> video, bool window,
                                                   std::string* error) {
    std::unique_ptr<WindowBackend> backend(new WindowBackend(std::move(video)));
    SDL_Rect bounds{static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED),
                    kWindowModeSize.width, kWindowModeSize.height};
    std::vector<Rect> monitors;
    if (!window) {
        // A borderless window over the primary monitor rather than SDL's desktop full-screen
        // mode: both cost the same to present to, and a plain window can be put where it must.
        monitors = ReadMonitors();
        if (monitors.empty()) {
            const Rect span = DisplaySpan(error);
            if (span.empty()) return nullptr;
            monitors.push_back(span);
        }
        const Rect& primary = monitors.front();
        bounds = {primary.left, primary.top, primary.width(), primary.height()};
        backend->origin_ = {primary.left, primary.top};
    }
    SDL_Window* made = MakeWindow(bounds, window ? Uint32{SDL_WINDOW_SHOWN} : kFullScreenFlags, error);
    if (!made) return nullptr;
    backend->fullScreen_ = !window;
    backend->showIn(made);
    if (backend->fullScreen_) {
        backend->monitorWatch_ = std::make_unique<MonitorWatch>(made, monitors);
        backend->hold_ = std::make_unique<InputHold>(made);
        backend->coverOthers(monitors);
        backend->takeOver();
    }
    return backend;
}

void WindowBackend::takeOver() {
    // It is the topmost window over the whole display, so it takes the focus itself rather than
    // wait for a window manager (there may be none, as under Xvfb). The grabs are ours, not
    // SDL's, which would let them go with the focus.
    for (SDL_Window* cover : covers_) SDL_RaiseWindow(cover);
    SDL_RaiseWindow(window());
    SDL_SetWindowInputFocus(window());
    hold_->take();
}

bool WindowBackend::focusIsOurs() const {
    Display* display = nullptr;
    const Window ours = XWindowOf(window(), &display);
    if (!ours) return false;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    if (focus == ours) return true;
    return std::any_of(covers_.begin(), covers_.end(),
                       [&](SDL_Window* cover) { return XWindowOf(cover, nullptr) == focus; });
}

void WindowBackend::coverOthers(const std::vector<Rect>& monitors) {
    for (SDL_Window* cover : covers_) SDL_DestroyWindow(cover);
    covers_.clear();
    for (std::size_t i = 1; i < monitors.size(); ++i) {
        const Rect& m = monitors[i];
        if (SDL_Window* made = MakeWindow({m.left, m.top, m.width(), m.height()}, kFullScreenFlags, nullptr)) {
            PaintBlack(made);
            covers_.push_back(made);
        }
    }
    if (monitorWatch_) monitorWatch_->renew();
}

void WindowBackend::followMonitors(const std::vector<Rect>& monitors) {
    // The window's new size comes back as its size-change event, and the screen follows it
    // there (screenWindowEvent), as it follows an adopted window's.
    const Rect& primary = monitors.front();
    const Point corner{primary.left, primary.top};
    // A still pointer keeps its place on the screen, the one it had before the first move.
    if (pointer_ && corner != origin_ && (!heldPointer_ || heldPointer_->display != *pointer_))
        heldPointer_ = HeldPointer{*pointer_, cursorPos()};
    origin_ = corner;
    SDL_SetWindowPosition(window(), primary.left, primary.top);
    SDL_SetWindowSize(window(), primary.width(), primary.height());
    // New covers lie above the saver's window, and the last one shown has the focus (SDL gives
    // it to every window it shows where there is no window manager, a window manager to a new
    // window): the saver's window goes above them and takes the focus back.
    coverOthers(monitors);
    takeOver();
}

void WindowBackend::remake() {
    // The layer draws into the old window's surface until it takes the new one's, so the old
    // window goes last.
    SDL_Window* old = window();
    // Where the screen lies on the display, whatever the window manager did with the old one.
    int width = 0, height = 0;
    SDL_GetWindowSize(old, &width, &height);
    SDL_Window* made = MakeWindow({origin_.x, origin_.y, width, height}, kFullScreenFlags, nullptr);
    if (!made) {
        gone_ = true;
        return;
    }
    showIn(made);
    if (monitorWatch_) monitorWatch_->renew();
    hold_->retarget(made);
    takeOver();
    screenResized(screenSize());
    dirty().addAll();
    DestroyGone(old);
}

WindowBackend::~WindowBackend() {
    hold_.reset();
    monitorWatch_.reset();
    for (SDL_Window* cover : covers_) SDL_DestroyWindow(cover);
    if (window()) SDL_DestroyWindow(window());
}

std::optional<InputEvent> WindowBackend::windowEvent(const SDL_Event& event) {
    for (SDL_Window* cover : covers_)
        if (event.window.windowID == SDL_GetWindowID(cover)) {
            // A cover lost its black (uncovered, mapped again, resized): it is painted again.
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SHOWN ||
                event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_RESTORED)
                PaintBlack(cover);
            return std::nullopt;
        }
    if (event.window.windowID != SDL_GetWindowID(window())) return std::nullopt;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: return Event(InputEvent::Kind::CloseRequest);
        // SDL lets go of every grab of the process when its window's focus changes.
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (hold_) hold_->recheck();
            return Event(InputEvent::Kind::Activate);
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (hold_) hold_->recheck();
            // Gone to a cover of ours, or already back, the focus never left the saver: no
            // deactivation, on which the saver would test the pointer against where it was on
            // a screen that may have moved since.
            if (fullScreen_ && focusIsOurs()) return std::nullopt;
            return Event(InputEvent::Kind::Deactivate);
        default: return screenWindowEvent(event);
    }
}

std::optional<InputEvent> WindowBackend::systemEvent(const SDL_Event& event) {
    if (!monitorWatch_) return std::nullopt;
    if (const std::optional<std::vector<Rect>> monitors = monitorWatch_->changed(event)) {
        followMonitors(*monitors);
        return std::nullopt;
    }
    if (!event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11) return std::nullopt;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    hold_->follow(x);
    followPointer(x);
    // Another client destroyed or unmapped the saver's window: while the saver runs it is made
    // again, or mapped again, at once.
    Display* display = nullptr;
    const Window ours = XWindowOf(window(), &display);
    if (x.type == DestroyNotify && x.xdestroywindow.window == ours) remake();
    if (x.type == UnmapNotify && x.xunmap.window == ours) MapAgain(display, ours);
    if (x.type == MapNotify && x.xmap.window == ours) hold_->refocus();
    // So is a monitor's cover: unmapped, mapped again; destroyed, every cover made again.
    for (SDL_Window* cover : covers_) {
        const Window covering = XWindowOf(cover, nullptr);
        if (x.type == UnmapNotify && x.xunmap.window == covering) MapAgain(display, covering);
        if (x.type == DestroyNotify && x.xdestroywindow.window == covering) {
            covers_.erase(std::find(covers_.begin(), covers_.end(), cover));
            DestroyGone(cover);
            coverOthers(ReadMonitors());
            break;
        }
    }
    if ((x.type == KeyPress || x.type == KeyRelease) && x.xkey.window == ours) return unknownKey(x);
    return std::nullopt;
}

std::optional<InputEvent> WindowBackend::unknownKey(const XEvent& event) {
    const XKeyEvent& key = event.xkey;
    // SDL turns the X event into its own key event straight after this one, in the same
    // queue, unless it knows no key for the code: then the key would be lost, and a saver
    // would not end on it.
    SDL_Event next;
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
        (next.type == SDL_KEYDOWN || next.type == SDL_KEYUP))
        return std::nullopt;
    const auto known = std::find(unknownKeys_.begin(), unknownKeys_.end(), key.keycode);
    if (key.type == KeyPress) {
        if (known == unknownKeys_.end()) unknownKeys_.push_back(key.keycode);
    } else {
        // SDL gives no release for a key that repeats; only the release of a key given here
        // as pressed is given.
        if (known == unknownKeys_.end()) return std::nullopt;
        unknownKeys_.erase(known);
    }
    InputEvent input = Event(key.type == KeyPress ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp);
    input.vk = kVirtualKeyOther;
    const SDL_Keymod mod = SDL_GetModState();
    input.shift = (mod & KMOD_SHIFT) != 0;
    input.ctrl = (mod & KMOD_CTRL) != 0;
    input.alt = (mod & KMOD_ALT) != 0;
    return input;
}

std::optional<int> WindowBackend::upkeep() {
    if (!hold_ || hold_->held() || hold_->take()) return std::nullopt;
    return kRetakeMs;
}

void WindowBackend::activationKept() {
    if (hold_) hold_->refocus();
}

void WindowBackend::followPointer(const XEvent& x) {
    switch (x.type) {
        case MotionNotify:
            if (x.xmotion.same_screen) pointer_ = Point{x.xmotion.x_root, x.xmotion.y_root};
            break;
        case ButtonPress:
        case ButtonRelease:
            if (x.xbutton.same_screen) pointer_ = Point{x.xbutton.x_root, x.xbutton.y_root};
            break;
        case EnterNotify:
        case LeaveNotify:
            if (x.xcrossing.same_screen) pointer_ = Point{x.xcrossing.x_root, x.xcrossing.y_root};
            break;
        default: break;
    }
}

std::optional<Point> WindowBackend::onScreen(std::uint32_t windowId, Point local) const {
    // SDL's event came from the X event just followed.
    // On another monitor the pointer's events come at the nearest edge of the screen.
    if (fullScreen_ && pointer_) {
        const Point at = scale().toScreen(Point{pointer_->x - origin_.x, pointer_->y - origin_.y});
        const Size size = screenSize();
        return Point{std::clamp(at.x, 0, std::max(0, size.width - 1)), std::clamp(at.y, 0, std::max(0, size.height - 1))};
    }
    return SdlBackend::onScreen(windowId, local);
}

Point WindowBackend::cursorPos() const {
    if (auto put = warpPending()) return *put;
    if (fullScreen_) {
        // Before the first X event that tells, the server is asked, once.
        if (!pointer_) {
            Point at;
            SDL_GetGlobalMouseState(&at.x, &at.y);
            pointer_ = at;
        }
        if (heldPointer_ && *pointer_ == heldPointer_->display) return heldPointer_->screen;
        return scale().toScreen(Point{pointer_->x - origin_.x, pointer_->y - origin_.y});
    }
    // SDL knows the pointer only while it is over one of its windows.
    if (SDL_GetMouseFocus() == window()) {
        Point point;
        SDL_GetMouseState(&point.x, &point.y);
        return scale().toScreen(point);
    }
    return lastMouse();
}

void WindowBackend::setCursorPos(Point point) {
    const Point host = scale().toHost(point);
    if (fullScreen_) {
        pointer_ = Point{origin_.x + host.x, origin_.y + host.y};
        SDL_WarpMouseGlobal(pointer_->x, pointer_->y);
    } else {
        SDL_WarpMouseInWindow(window(), host.x, host.y);
    }
    setLastMouse(point);
    warped(point);
}

}  // namespace win16::host::sdl
