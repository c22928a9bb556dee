#include "host/sdl/sdl_backend.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "host/sdl/adopted_backend.h"
#include "host/sdl/desktop_backend.h"
#include "host/sdl/sdl_keys.h"
#include "host/sdl/sdl_scale.h"
#include "host/sdl/surface_copy.h"
#include "host/sdl/window_backend.h"

namespace win16::host::sdl {
namespace {

constexpr const char* kWindowGone = "the window to draw into went away";

// The video drivers SDL offers that show nothing.
bool ShowsNothing(std::string_view driver) {
    return driver == "dummy" || driver == "offscreen" || driver == "evdev";
}

// The display that the environment names, for messages; "" for none.
std::string NamedDisplay() {
    if (const char* wayland = std::getenv("WAYLAND_DISPLAY"); wayland && *wayland)
        return std::string("Wayland display ") + wayland;
    if (const char* x = std::getenv("DISPLAY"); x && *x) return std::string("X display ") + x;
    return {};
}

// Opens SDL's video on a display that shows something; nothing (with `why`) when there is none.
//
// With only $DISPLAY set, SDL is asked for its X11 driver alone: left to itself it tries the
// others in turn when the X server cannot be reached, and the Wayland client library writes its
// complaints to stderr on the way.
//
// An X server whose last client has just gone resets itself and refuses connections for a
// moment; Xvfb under xvfb-run does so between two programs, and between available() and
// create() of one. So with a display named and no driver forced, a failure is tried again a few
// times before it counts.
std::unique_ptr<SdlSubsystem> OpenDisplay(std::string* why) {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* x = std::getenv("DISPLAY");
    const bool displayNamed = (wayland && *wayland) || (x && *x);
    const bool driverForced = std::getenv("SDL_VIDEODRIVER") != nullptr;
    const bool onlyX = x && *x && !(wayland && *wayland) && !driverForced;
    if (!displayNamed && !driverForced) {
        // Nothing to look for: SDL would try its drivers in turn, some of them noisily.
        if (why) *why = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
        return nullptr;
    }
    constexpr int kAttempts = 6;
    for (int attempt = 0;; ++attempt) {
        // Set at every attempt: SDL_Quit, which closing a failed attempt runs, clears hints.
        if (onlyX) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        // A screen saver leaves the system's own blanking, DPMS and idle steps alone: SDL would
        // suspend them when its video starts.
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        auto video = std::make_unique<SdlSubsystem>(SDL_INIT_VIDEO);
        std::string reason;
        const char* driver = video->ok() ? SDL_GetCurrentVideoDriver() : nullptr;
        SDL_DisplayMode mode{};
        if (!video->ok()) {
            reason = displayNamed ? "cannot open the " + NamedDisplay() + ": " + video->error()
                                  : "no display: " + video->error();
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

// The X server went away (shut down, or this client killed): nothing can be shown any more,
// and Xlib's own handler would run the exit handlers, which touch the dead connection and
// spin. The process ends here, at once, with one line.
int OnDisplayLost(Display*) {
    static constexpr char kLine[] = "zanto: the X display went away\n";
    [[maybe_unused]] const auto written = ::write(STDERR_FILENO, kLine, sizeof kLine - 1);
    ::_exit(2);
}

// An X request failed (a window another client destroyed, a focus given to a window no longer
// viewable): the run goes on. Xlib's own handler would end the process, and with it a saver
// still waiting for its password. One line each, at most kErrorLines of them, telling only the
// error and the request.
int OnXError(Display* display, XErrorEvent* error) {
    static int lines = 0;
    constexpr int kErrorLines = 8;
    if (lines >= kErrorLines) return 0;
    ++lines;
    char text[128] = {};
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "zanto: X error ignored: %s (request %u.%u)%s\n", text,
                 static_cast<unsigned>(error->request_code), static_cast<unsigned>(error->minor_code),
                 lines == kErrorLines ? "; further ones are not shown" : "");
    return 0;
}

// The video that the last availability check opened, kept for create(): opening it takes
// milliseconds, so the check's is the one the backend runs on. It is dropped (and SDL's video
// closed) at the next check, and at the end of the program when no backend took it.
std::unique_ptr<SdlSubsystem>& CheckedDisplay() {
    static std::unique_ptr<SdlSubsystem> video;
    return video;
}

bool SdlAvailable(std::string* why) {
    CheckedDisplay().reset();
    CheckedDisplay() = OpenDisplay(why);
    return CheckedDisplay() != nullptr;
}

std::unique_ptr<Backend> SdlCreate(const BackendOptions& options, std::string* error) {
    return SdlBackend::Create(options, error);
}

// The platform's mouse has three buttons; the others (the side buttons X1 and X2, and any
// further ones) come as the middle one, so that a press of any button is a press the module
// sees, and a saver ends on it.
MouseButton ButtonOf(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return MouseButton::Left;
        case SDL_BUTTON_RIGHT: return MouseButton::Right;
        default: return MouseButton::Middle;
    }
}

// The refresh interval of `display`, 0 (unknown) when it has none.
int RefreshRate(int display) {
    SDL_DisplayMode mode{};
    return display >= 0 && SDL_GetDesktopDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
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

Rect DisplaySpan(std::string* error) {
    std::vector<Rect> displays;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect b;
        if (SDL_GetDisplayBounds(i, &b) == 0) displays.push_back({b.x, b.y, b.x + b.w, b.y + b.h});
    }
    const Rect span = SpanOfDisplays(displays);
    if (span.empty() && error) *error = std::string("no display bounds: ") + SDL_GetError();
    return span;
}

std::unique_ptr<SdlBackend> SdlBackend::Create(const BackendOptions& options, std::string* error) {
    auto video = std::move(CheckedDisplay());
    if (!video) video = OpenDisplay(error);
    if (!video) return nullptr;

    // The hints go after opening the display: SDL_Quit, which a retry there may run, clears
    // them. SDL reads them once there is a window.
    // SDL's default window framebuffer goes through (software) OpenGL and costs several cores
    // at full-screen sizes; the plain surface path costs a few percent of one.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A window close must reach the layer as a close request, not end the program.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The saver ends itself when it loses the focus; minimizing is not ours to do.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver && std::string_view(driver) == "x11") {
        XSetIOErrorHandler(&OnDisplayLost);
        XSetErrorHandler(&OnXError);
    }

    std::unique_ptr<SdlBackend> backend;
    if (options.hostWindow)
        backend = AdoptedBackend::Open(std::move(video), static_cast<std::uint32_t>(*options.hostWindow), error);
    else if (options.desktopWindows) {
        DesktopWindows::UseIcon(options.icon);
        backend = DesktopBackend::Open(std::move(video), error);
    }
    else
        backend = WindowBackend::Open(std::move(video), options.window, error);
    if (!backend) return nullptr;
    if (options.scale != kAutoScale && (options.scale < kMinScale || options.scale > kMaxScale)) {
        if (error) *error = "bad pixel scale " + std::to_string(options.scale);
        return nullptr;
    }
    // The system's blanking stays allowed, whatever SDL's video did at its start.
    SDL_EnableScreenSaver();
    backend->readKeyboardLayout();
    backend->useScale(options.scale);
    backend->startTicks_ = SDL_GetTicks64();
    return backend;
}

SdlBackend::SdlBackend(std::unique_ptr<SdlSubsystem> video) : video_(std::move(video)) {
    SDL_AddEventWatch(&SdlBackend::WatchEvent, this);
}

SdlBackend::~SdlBackend() {
    SDL_DelEventWatch(&SdlBackend::WatchEvent, this);
    audio_.reset();
}

int SdlBackend::WatchEvent(void* self, SDL_Event* event) {
    // SDL drops a window's surface where it queues the window's size change, before that event
    // is read: the mark is made here, not when the event comes out of the queue.
    auto* backend = static_cast<SdlBackend*>(self);
    if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
        backend->window_ && event->window.windowID == SDL_GetWindowID(backend->window_))
        backend->surfaceStale_ = true;
    return 0;
}

void SdlBackend::useScale(int requested) {
    scale_ = PixelScale(requested == kAutoScale ? AutoScale(SdlScaleClues(window_, surface_)) : requested);
    fitScreen();
    scaleChosen();
}

void SdlBackend::showIn(SDL_Window* window) {
    window_ = window;
    SDL_GetWindowSizeInPixels(window_, &surface_.width, &surface_.height);
    fitScreen();
    pacer_ = PresentPacer(RefreshRate(SDL_GetWindowDisplayIndex(window_)));
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    const bool x11 = SDL_GetWindowWMInfo(window_, &info) && info.subsystem == SDL_SYSWM_X11;
    // A window made again is on the same connection, which the presenter goes on using.
    if (!x11) {
        shm_.reset();
        x_.reset();
    } else if (!x_ || x_->display() != info.info.x11.display) {
        shm_.reset();
        x_ = std::make_unique<XConnection>(info.info.x11.display);
        if (!signals_) signals_ = std::make_unique<SignalPipe>();
    }
    xWindow_ = x11 ? info.info.x11.window : 0;
}

void SdlBackend::showOnDesktop(Size size) {
    surface_ = size;
    fitScreen();
    pacer_ = PresentPacer(RefreshRate(0));
}

void SdlBackend::fitScreen() {
    size_ = scale_.toScreen(surface_);
    dirty_ = DirtyRegion(size_);
}

std::uint32_t* SdlBackend::lendScreen(Size size) {
    ++lends_;
    shm_.reset();
    if (!window_ || scale_.factor() != 1) return nullptr;
    // On X11, pixels of our own that the server reads: a present then waits for nothing.
    if (x_ && size.width == surface_.width && size.height == surface_.height)
        if ((shm_ = ShmPresenter::Open(*x_, xWindow_, size))) return shm_->pixels();
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || SDL_MUSTLOCK(surface) || surface->format->format != SDL_PIXELFORMAT_RGB888 ||
        surface->w != size.width || surface->h != size.height ||
        surface->pitch != size.width * static_cast<int>(sizeof(std::uint32_t)))
        return nullptr;
    return static_cast<std::uint32_t*>(surface->pixels);
}

void SdlBackend::attach(const Framebuffer& screen) {
    screen_ = &screen;
    dirty_.addAll();
}

std::uint32_t SdlBackend::now() {
    return static_cast<std::uint32_t>(SDL_GetTicks64() - startTicks_);
}

std::uint32_t SdlBackend::systemTicks() {
    timespec since{};
    if (clock_gettime(CLOCK_BOOTTIME, &since) != 0) return now();
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(since.tv_sec) * 1000u +
                                      static_cast<std::uint64_t>(since.tv_nsec) / 1000000u);
}

void SdlBackend::present() {
    // A timer's wake that drew nothing still spends its refresh: the ticks after it in that
    // refresh wait for the next one (nextRefreshAt), so steps that draw nothing (a formation
    // off the screen) still come once a frame, not once a tick.
    if (dirty_.empty() && drawnForStep_ && pacer_.started() && pacer_.due(drawnFor_)) pacer_.presented(drawnFor_);
    presentIfDue(drawnFor_);
}

void SdlBackend::presentIfDue(std::uint32_t at) {
    if (dirty_.empty() || !screen_ || !failure_.empty()) return;
    if (!pacer_.due(at)) return;
    copyToHost();
    // The window's first frame shows the window; the pacing starts with the frame after it, so
    // the animation's first step goes out as soon as it is drawn.
    if (shown_)
        pacer_.presented(at);
    else
        shown_ = true;
}

std::optional<InputEvent> SdlBackend::readFirstEvents() {
    SDL_Event event;
    std::optional<InputEvent> input;
    while (!input && SDL_PollEvent(&event) != 0) input = translate(event);
    // SDL read the window's first events, the focus it was given among them.
    pumped(true);
    return input;
}

void SdlBackend::copyToHost() {
    if (shm_ && screen_->lent == shm_->pixels()) {
        shm_->put(dirty_.rects());
        dirty_.clear();
        return;
    }
    // Asking now would free the pixels the layer draws into; the size change comes first.
    if (screen_->lent && surfaceStale_) return;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) {
        // SDL gives a window no surface where its driver cannot make one (a Wayland window
        // without a GPU path): nothing of the run could ever be seen.
        failure_ = std::string("the window has no surface to draw into (SDL: ") + SDL_GetError() + ")";
        return;
    }

    std::vector<SDL_Rect> updated;
    updated.reserve(dirty_.rects().size());
    if (screen_->lent && surface->pixels == screen_->lent) {
        // The layer drew into the surface itself: the rectangles go out as they are.
        for (const Rect& r : dirty_.rects()) updated.push_back({r.left, r.top, r.width(), r.height()});
    } else {
        if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
        for (const Rect& rect : dirty_.rects()) {
            const Rect r =
                CopyScaledToSurface(*screen_, rect, scale_, surface, scale_.toHost(Point{rect.left, rect.top}));
            if (!r.empty()) updated.push_back({r.left, r.top, r.width(), r.height()});
        }
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    }
    if (!updated.empty())
        SDL_UpdateWindowSurfaceRects(window_, updated.data(), static_cast<int>(updated.size()));
    dirty_.clear();
}

int SdlBackend::waitTimeout(std::optional<std::uint32_t> deadline, std::optional<int> upkeepIn) {
    std::optional<std::int64_t> timeout;
    if (deadline) timeout = std::max<std::int64_t>(0, std::int64_t{*deadline} - now());
    if (upkeepIn) timeout = std::min<std::int64_t>(timeout.value_or(*upkeepIn), std::max(0, *upkeepIn));
    if (!dirty_.empty() && screen_) {
        // A present held back wakes the wait at its refresh, unless the next timer's wake comes
        // soon enough to carry it.
        const std::uint32_t at = now();
        if (!deadline || !pacer_.carries(*deadline, at)) {
            const std::int64_t untilDue = std::int64_t{pacer_.nextDue(at)} - at;
            timeout = std::min(timeout.value_or(untilDue), untilDue);
        }
    }
    if (!timeout) return -1;
    return static_cast<int>(std::min<std::int64_t>(*timeout, 0x7FFFFFFF));
}

void SdlBackend::followWindowSize() {
    Size surface;
    SDL_GetWindowSizeInPixels(window_, &surface.width, &surface.height);
    // Lent pixels go with the surface SDL dropped, even when the new one has the old size (the
    // window resized and back): the layer takes new ones at any size.
    const bool relend = surfaceStale_ && screen_ && screen_->lent;
    surfaceStale_ = false;
    if (surface.width == surface_.width && surface.height == surface_.height && !relend) return;
    surface_ = surface;
    const Size size = scale_.toScreen(surface_);
    if (size.width == size_.width && size.height == size_.height && !relend) {
        dirty_.addAll();  // the same screen on a surface with a new rest to clear
        return;
    }
    fitScreen();
    const int lendsBefore = lends_;
    screenResized(size_);
    if (screen_ && screen_->lent && lends_ == lendsBefore) {
        // The layer kept the old size (one it cannot take) and still draws into the old
        // surface, which SDL frees when it is next asked for the window's surface. Nothing may
        // ask: the run ends here.
        failure_ = "the window's new size is more than the screen can follow";
        return;
    }
    dirty_.addAll();
}

std::optional<InputEvent> SdlBackend::waitEvent(std::optional<std::uint32_t> deadline) {
    // What is dirty now was drawn for the time it was drawn at, or for the deadline that the
    // last wait ended at.
    std::uint32_t drawnFor = drawnFor_;
    // A wait whose deadline has come is the layer looking for input on its way to what is due
    // (a timer, a paint): its drawing is not done, so nothing is presented before it returns.
    const bool looking = deadline && now() >= *deadline;
    for (;;) {
        if (failure_.empty() && lost(nullptr)) failure_ = kWindowGone;
        if (!failure_.empty()) return Event(InputEvent::Kind::Quit);
        if (!pacer_.started() && screen_)
            if (auto input = readFirstEvents()) {
                drawnFor_ = now();
                drawnForStep_ = false;
                if (shm_) shm_->settle();
                return input;
            }
        if (!looking) presentIfDue(drawnFor);
        const int timeout = waitTimeout(deadline, upkeep());
        SDL_Event event;
        const bool got = nextEvent(&event, timeout);
        drawnFor = now();
        if (got) {
            if (auto input = translate(event)) {
                drawnFor_ = drawnFor;
                drawnForStep_ = false;
                if (shm_) shm_->settle();
                return input;
            }
            continue;
        }
        if (deadline && drawnFor >= *deadline) {
            // What follows is drawn for the deadline: the step of the timer due then.
            drawnFor_ = *deadline;
            drawnForStep_ = true;
            // The layer draws next: the server must be done with the pixels.
            if (shm_) shm_->settle();
            return std::nullopt;
        }
    }
}

bool SdlBackend::nextEvent(SDL_Event* event, int timeout) {
    if (!x_)
        return timeout < 0    ? SDL_WaitEvent(event) != 0
               : timeout == 0 ? SDL_PollEvent(event) != 0
                              : SDL_WaitEventTimeout(event, timeout) != 0;
    const auto quit = [event] {
        SDL_zerop(event);
        event->type = SDL_QUIT;
        event->quit.timestamp = SDL_GetTicks();
        return true;
    };
    // What an earlier pump queued comes first, one event per call, with no system call.
    if (SDL_PeepEvents(event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return true;
    auto* display = static_cast<Display*>(x_->display());
    const std::uint64_t ticks = SDL_GetTicks64();
    const bool followUpDue = followUpAt_ && ticks >= *followUpAt_;
    // Events Xlib has already read (with a reply) are pumped without waiting.
    bool brought = XEventsQueued(display, QueuedAlready) > 0;
    if (!followUpDue && !brought) {
        // SDL's requests and the modes' go out, without the read that XFlush would add.
        x_->send();
        // What a read of ours took besides the present's answer no longer shows on the
        // socket: Xlib takes it first, and it is pumped if it was events.
        brought = x_->stray() && x_->readForXlib() > 0;
    }
    if (!followUpDue && !brought) {
        // The next pump rides on a wake that comes within a refresh or so anyway (a frame's); a
        // longer wait ends for it.
        int wait = timeout;
        if (followUpAt_ && (wait < 0 || wait > kUnwatchedMs)) {
            const int untilFollowUp = static_cast<int>(*followUpAt_ - ticks);
            wait = wait < 0 ? untilFollowUp : std::min(wait, untilFollowUp);
        }
        // A look without waiting (the layer's, once a timer step) in the same millisecond as
        // the last poll finds nothing new: the steps of one wake cost one poll, not one each.
        if (wait == 0 && ticks == polledAt_) return false;
        // The answer to a present comes a moment after it: a wait of up to a refresh does not
        // watch for it (nor for input, which the wait's end reads), so it does not wake the
        // host a second time in the frame. The signals are always watched.
        const bool watched = !(shm_ && shm_->busy() && wait >= 0 && wait <= kUnwatchedMs);
        pollfd fds[2] = {{signals_->fd(), POLLIN, 0}, {x_->fd(), POLLIN, 0}};
        const int ready = ::poll(fds, watched ? 2 : 1, wait);
        if (watched) polledAt_ = SDL_GetTicks64();
        // A signal that came before the wait is on the pipe still.
        if (fds[0].revents != 0 && signals_->take()) return quit();
        const bool readable = watched && ready > 0 && fds[1].revents != 0;
        const bool followUpNow = followUpAt_ && SDL_GetTicks64() >= *followUpAt_;
        // Nothing came: no pump, unless the next is due now. Nor when all that came was the
        // present's answer, taken with one read.
        if (!readable && !followUpNow) return false;
        if (readable && !followUpNow && shm_ && shm_->busy() && shm_->answered() && !x_->stray()) return false;
        brought = readable;
    }
    SDL_PumpEvents();
    pumped(brought);
    return SDL_PeepEvents(event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

void SdlBackend::pumped(bool brought) {
    if (!x_) return;
    x_->readByXlib();
    // SDL holds some of what it reads for a while before it queues an event: the pumps go on
    // every kFollowUpMs for a while after one that brought something, and end when none does.
    const std::uint64_t ticks = SDL_GetTicks64();
    if (brought || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) followingUntil_ = ticks + kFollowingMs;
    if (ticks + kFollowUpMs <= followingUntil_)
        followUpAt_ = ticks + kFollowUpMs;
    else
        followUpAt_.reset();
}

InputEvent SdlBackend::Event(InputEvent::Kind kind) {
    InputEvent event;
    event.kind = kind;
    return event;
}

void SdlBackend::warped(Point point) {
    warpedTo_ = point;
    warpedAt_ = SDL_GetTicks64();
}

std::optional<Point> SdlBackend::warpPending() const {
    if (warpedTo_ && SDL_GetTicks64() - warpedAt_ <= kWarpReportMs) return warpedTo_;
    return std::nullopt;
}

std::optional<InputEvent> SdlBackend::screenWindowEvent(const SDL_Event& event) {
    if (event.window.windowID != SDL_GetWindowID(window_)) return std::nullopt;
    switch (event.window.event) {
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
}

std::optional<InputEvent> SdlBackend::translate(const SDL_Event& event) {
    if (event.type == SDL_QUIT) return Event(InputEvent::Kind::Quit);
    if (lost(&event)) {
        failure_ = kWindowGone;
        return Event(InputEvent::Kind::Quit);
    }
    if (event.type == SDL_WINDOWEVENT) return windowEvent(event);
    if (event.type == SDL_SYSWMEVENT) return systemEvent(event);
    if (!takesInput()) return std::nullopt;
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Held keys repeat as further key-downs, as the platform's keyboard driver sends them.
            // AltGr is no Alt: the characters it types come as text, and its own key is one the
            // platform has no name for.
            const bool altGr = rightAltIsAltGr_ && event.key.keysym.scancode == SDL_SCANCODE_RALT;
            InputEvent input =
                Event(event.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp);
            input.vk = altGr ? kVirtualKeyOther : VirtualKeyFor(event.key.keysym);
            input.shift = (event.key.keysym.mod & KMOD_SHIFT) != 0;
            input.ctrl = (event.key.keysym.mod & KMOD_CTRL) != 0;
            input.alt = (event.key.keysym.mod & (rightAltIsAltGr_ ? KMOD_LALT : KMOD_ALT)) != 0;
            return input;
        }

        case SDL_KEYMAPCHANGED: {
            readKeyboardLayout();
            return std::nullopt;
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
            // Moves queued before the warp still tell of the old place; the warp's own report
            // ends the wait for it.
            if (warpedTo_ == *at) warpedTo_.reset();
            InputEvent input = Event(InputEvent::Kind::MouseMove);
            input.position = lastMouse_;
            return input;
        }

        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const auto at = onScreen(event.button.windowID, {event.button.x, event.button.y});
            if (!at) return std::nullopt;
            lastMouse_ = *at;
            InputEvent input = Event(event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::ButtonDown
                                                                       : InputEvent::Kind::ButtonUp);
            input.button = ButtonOf(event.button.button);
            input.position = lastMouse_;
            return input;
        }

        case SDL_MOUSEWHEEL: {
            // Whole notches up or down, or sideways (X buttons 6 and 7).
            if (event.wheel.y == 0 && event.wheel.x == 0) return std::nullopt;
            const auto at = onScreen(event.wheel.windowID, {event.wheel.mouseX, event.wheel.mouseY});
            if (!at) return std::nullopt;
            lastMouse_ = *at;
            InputEvent input = Event(InputEvent::Kind::Wheel);
            const int flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
            input.wheel = flip * event.wheel.y;
            input.sideways = flip * event.wheel.x;
            input.position = lastMouse_;
            return input;
        }

        default: return std::nullopt;
    }
}

void SdlBackend::setCursorVisible(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

void SdlBackend::setTextInput(bool) {
    // The fields get the characters of the user's layout with the input method on or off, as
    // the desktop's text input makes them (AltGr, dead keys, compose): SDL's stays on. An input
    // method of the desktop's (IBus, Fcitx) keeps the mode the user gave it.
    SDL_StartTextInput();
}

void SdlBackend::beep() {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    SDL_Window* window = SDL_GetKeyboardFocus() ? SDL_GetKeyboardFocus() : window_;
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    XBell(info.info.x11.display, 0);
    XFlush(info.info.x11.display);
}

void SdlBackend::readKeyboardLayout() {
    // The key at the right Alt's place types the third level of the layout's keys where the
    // layout makes it AltGr (ISO_Level3_Shift, Mode_switch): then it is no Alt at all.
    rightAltIsAltGr_ = false;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string_view(driver) != "x11") return;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    if (XkbDescPtr keyboard = XkbGetMap(display, 0, XkbUseCoreKbd)) {
        if (XkbGetNames(display, XkbKeyNamesMask, keyboard) == Success && keyboard->names && keyboard->names->keys) {
            for (int code = keyboard->min_key_code; code <= keyboard->max_key_code; ++code) {
                if (std::string_view(keyboard->names->keys[code].name, XkbKeyNameLength).substr(0, 4) != "RALT")
                    continue;
                const KeySym sym = XkbKeycodeToKeysym(display, static_cast<KeyCode>(code), 0, 0);
                rightAltIsAltGr_ = sym == XK_ISO_Level3_Shift || sym == XK_Mode_switch;
            }
        }
        XkbFreeKeyboard(keyboard, 0, True);
    }
    XCloseDisplay(display);
}

}  // namespace win16::host::sdl

namespace win16::host {

const Bootstrap kSdlBootstrap{"sdl", &sdl::SdlAvailable, &sdl::SdlCreate};

}  // namespace win16::host
