// The sdl host: the Win16 screen shown through SDL's video, input from SDL events, sound through
// an SDL audio device.
//
// The host has three modes, one class each, chosen by Create from the BackendOptions in the
// manner of SDL's own video drivers: what is shared lives here, what differs lives in the mode.
//
//   WindowBackend (window_backend.h): run mode, the screen in a window of our own, full screen
//     with the input grabbed, or with --window an ordinary 800 x 600 window.
//   DesktopBackend (desktop_backend.h): configure mode, each top-level window of the layer a
//     window of its own on the desktop.
//   AdoptedBackend (adopted_backend.h): hack mode, the screen drawn into another program's X
//     window, which owns input.
//
// A mode decides how its windows are made, who owns the input, how the screen follows a resize
// and where the pointer is. The shared parts are the clock, the wait for the next event, the
// translation of SDL's input events into the layer's, the dirty rectangles, the pacing of
// presents and the sound.
//
// Presenting shows only the invalidated rectangles, at most once per display refresh, placed
// by the time the pixels were drawn for (see PresentPacer): what a wait that ended at its
// deadline is followed by was drawn for that deadline, anything else for the time it was drawn.
// A present that comes too early is kept: the next timer's wake carries it when that comes
// within a refresh, else waitEvent wakes for it when the refresh is due, so the last frame always
// reaches the screen. A timer faster than the refresh is taken on the refresh's own wake
// (nextRefreshAt): the steps due by then are drawn on it and presented at once, so a steady
// animation wakes the host once per frame, its frames one refresh apart, never for a present
// of its own. Where the screen is shown one to one, the layer draws straight into the window's
// surface (lendScreen; on X11 a shared-memory image of our own, ShmPresenter, whose present
// waits for no reply), so a present copies nothing; otherwise it converts the rectangles into
// the surface first.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/backend.h"
#include "host/scale.h"
#include "host/sdl/desktop_windows.h"
#include "host/sdl/dirty_region.h"
#include "host/sdl/present_pacer.h"
#include "host/sdl/sdl_audio.h"
#include "host/sdl/sdl_subsystem.h"
#include "host/sdl/shm_present.h"
#include "host/sdl/x_connection.h"
#include "host/signal_pipe.h"

struct SDL_Window;
union SDL_Event;

namespace win16::host::sdl {

// The size of the Win16 screen in window mode.
constexpr Size kWindowModeSize{800, 600};

class SdlBackend : public Backend {
public:
    // Opens SDL's video and the mode that `options` ask for; nullptr with `error` when SDL or
    // the mode's windows cannot be set up.
    static std::unique_ptr<SdlBackend> Create(const BackendOptions& options, std::string* error);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    std::string_view name() const override { return "sdl"; }
    Size screenSize() const override { return size_; }
    // The window's own surface (on X11 a shared-memory image of the window's size), when the
    // screen is shown one to one in a window whose surface has the screen's size and format:
    // the layer draws straight into what is presented.
    std::uint32_t* lendScreen(Size size) override;
    void attach(const Framebuffer& screen) override;
    std::uint32_t now() override;
    // The system's own clock (CLOCK_BOOTTIME): a saver seeding its generator with it gets a new
    // sequence at every start.
    std::uint32_t systemTicks() override;
    std::optional<InputEvent> waitEvent(std::optional<std::uint32_t> deadline) override;
    void invalidate(const Rect& dirty) override { dirty_.add(dirty); }
    void present() override;
    bool presentHeldAt(std::uint32_t at) const override {
        return screen_ && dirty_.empty() && pacer_.started() && !pacer_.due(at);
    }
    std::optional<std::uint32_t> nextRefreshAt(std::uint32_t at) const override {
        if (!presentHeldAt(at)) return std::nullopt;
        return pacer_.nextDue(at);
    }
    void playSound(std::shared_ptr<const Pcm> sound) override { audio_->play(std::move(sound)); }
    void setCursorVisible(bool visible) override;
    void setTextInput(bool enabled) override;
    bool typesText() const override { return true; }
    void beep() override;
    std::string failure() const override { return failure_; }
    int pixelScale() const override { return scale_.factor(); }

    // The sound output, for the tests.
    const SdlAudio& audio() const { return *audio_; }
    // The one window that shows the whole screen; null in configure mode, which has none.
    SDL_Window* window() const { return window_; }
    // Whether that window is the grabbed full-screen one of run mode.
    virtual bool fullScreen() const { return false; }
    // Whether that window is another program's (hack mode).
    virtual bool adopted() const { return false; }
    // The windows of configure mode on the desktop; null in the other modes.
    virtual const DesktopWindows* desktopWindows() const { return nullptr; }
    // How often presents may happen.
    std::chrono::duration<double, std::milli> refreshInterval() const { return pacer_.interval(); }

protected:
    explicit SdlBackend(std::unique_ptr<SdlSubsystem> video);

    // --- What a mode decides -------------------------------------------------------------------

    // An SDL window event (focus, close, exposure, size) for one of the mode's windows.
    virtual std::optional<InputEvent> windowEvent(const SDL_Event& event) = 0;
    // Whether input (keys, text, the mouse) reaches the layer; the windows' events always do.
    virtual bool takesInput() const { return true; }
    // A point in SDL's window `windowId` (host pixels) on the screen; nothing for a window no
    // longer ours.
    virtual std::optional<Point> onScreen(std::uint32_t /*windowId*/, Point local) const {
        return scale_.toScreen(local);
    }
    // Whether the window the screen is drawn into went away (as `event` says, when given).
    virtual bool lost(const SDL_Event* /*event*/) const { return false; }
    // An event of the window system itself (SDL_SYSWMEVENT, which SDL gives only while a mode
    // has asked for them), for the mode to act on; what reaches the layer of it is what the
    // mode makes of it (a key that SDL does not know).
    virtual std::optional<InputEvent> systemEvent(const SDL_Event& /*event*/) { return std::nullopt; }
    // Copies the dirty rectangles to the host; by default into window().
    virtual void copyToHost();
    // The pixel scale was chosen (scale_ and the screen's size are set), once the mode has its
    // surface: a mode whose windows follow the scale takes it here.
    virtual void scaleChosen() {}
    // Called before every wait for an event: what the mode keeps up (a grab to take again).
    // Gives the milliseconds after which it wants to be called again, nothing for no limit.
    virtual std::optional<int> upkeep() { return std::nullopt; }

    // --- For the modes ---------------------------------------------------------------------------

    // The screen is shown in `window`: the screen takes its size, and presents its display's
    // refresh rate.
    void showIn(SDL_Window* window);
    // The screen is the desktop's `size`, presented at the first display's refresh rate, with
    // no one window for it.
    void showOnDesktop(Size size);
    // The exposures and size changes of window(): what was lost is shown again, and the screen
    // follows the window's size.
    std::optional<InputEvent> screenWindowEvent(const SDL_Event& event);
    static InputEvent Event(InputEvent::Kind kind);
    // The pointer was just moved to `point` on the screen. SDL learns of a move only when the
    // window system reports it, so until then (or for at most kWarpReportMs) the pointer is
    // where it was put, as GetCursorPos must say straight after SetCursorPos.
    void warped(Point point);
    std::optional<Point> warpPending() const;
    static constexpr std::uint64_t kWarpReportMs = 250;
    // The layer's screen; null before attach().
    const Framebuffer* screen() const { return screen_; }
    // The window that shows the whole screen is another program's, given to the mode (hack
    // mode); a mode that makes its own gives it with showIn. The mode destroys it.
    void adoptWindow(SDL_Window* window) { window_ = window; }
    // The screen is the surface divided by it.
    const PixelScale& scale() const { return scale_; }
    // What changed on the screen since the last present.
    DirtyRegion& dirty() { return dirty_; }
    // Where the last mouse event was, on the screen.
    Point lastMouse() const { return lastMouse_; }
    void setLastMouse(Point point) { lastMouse_ = point; }

private:
    SDL_Window* window_ = nullptr;  // made or adopted, and destroyed, by the mode
    Size surface_;     // the host surface the screen is shown on, in pixels
    PixelScale scale_;
    Size size_;
    DirtyRegion dirty_{Size{}};
    Point lastMouse_;

    // Takes the pixel scale `requested` (1 to 8, or kAutoScale), once the mode has its surface.
    void useScale(int requested);
    // The screen is the surface divided by the scale, with nothing dirty yet.
    void fitScreen();
    std::optional<InputEvent> translate(const SDL_Event& event);
    // Reads whether the layout makes the right Alt key AltGr.
    void readKeyboardLayout();
    bool rightAltIsAltGr_ = false;
    // Presents what was drawn for time `at`, if its refresh has had no present yet.
    void presentIfDue(std::uint32_t at);
    // Before the first present: the window's first events (shown, exposed) are read, so that
    // the exposures they tell of, which the first present covers, do not bring a second.
    std::optional<InputEvent> readFirstEvents();
    // The window's size in pixels changed: the screen follows.
    void followWindowSize();
    // How long SDL may wait for an event: until the deadline, the next due present or the
    // mode's next upkeep (`upkeepIn`), -1 for no limit.
    int waitTimeout(std::optional<std::uint32_t> deadline, std::optional<int> upkeepIn);
    // The next SDL event, waiting at most `timeout` ms for one (-1: no limit). On X11 the
    // connection is read only when poll() finds it readable (or Xlib holds events already
    // read), and SDL pumps once per such wake, unless all that came was the present's answer,
    // and at follow-ups after a pump that brought something; the events of a pump then come
    // one a call without a system call. A signal comes as SDL_QUIT.
    bool nextEvent(SDL_Event* event, int timeout);
    // SDL read the X connection (`brought`: and found something there): Xlib holds all that
    // came, and the follow-ups are set.
    void pumped(bool brought);

    std::unique_ptr<SdlSubsystem> video_;  // first made, last gone
    std::unique_ptr<SdlAudio> audio_ = std::make_unique<SdlAudio>();
    std::uint64_t startTicks_ = 0;
    const Framebuffer* screen_ = nullptr;
    PresentPacer pacer_{0};
    int lends_ = 0;  // how often lendScreen was asked
    // SDL has learnt of a new size of window() and dropped its surface: the pixels lent to the
    // screen go at the next ask for the surface, so none is made until the size is followed.
    bool surfaceStale_ = false;
    // Sees each event as SDL queues it, while it reads the window system.
    static int WatchEvent(void* self, SDL_Event* event);
    std::uint32_t drawnFor_ = 0;  // the time what is dirty was drawn for
    bool drawnForStep_ = false;   // ...which is the deadline the last wait ended at
    std::unique_ptr<XConnection> x_;  // the X connection of window(), null off X11
    unsigned long xWindow_ = 0;       // window()'s X window
    // The lent pixels where they are shown through shared memory of our own (ShmPresenter);
    // null where SDL's window surface is lent, or nothing is.
    std::unique_ptr<ShmPresenter> shm_;
    // While an answer to a put is awaited, a wait of at most this long leaves the connection
    // unwatched: a refresh at 20 Hz.
    static constexpr int kUnwatchedMs = 50;
    // SIGINT and SIGTERM, for the wait that polls the X connection; null off X11, where SDL's
    // own wait hears of them.
    std::unique_ptr<SignalPipe> signals_;
    // A pump kFollowUpMs after the last, for what SDL holds back (a focus change becomes an
    // event 200 ms after it is read, an input method answers on a socket of its own), for as
    // long as kFollowingMs after a pump that brought something; SDL's ticks.
    std::optional<std::uint64_t> followUpAt_;
    std::uint64_t followingUntil_ = 0;
    std::uint64_t polledAt_ = 0;  // when the connection was last polled; SDL's ticks
    static constexpr std::uint64_t kFollowUpMs = 100;
    static constexpr std::uint64_t kFollowingMs = 300;
    bool shown_ = false;          // the window's first frame went out
    std::string failure_;
    std::optional<Point> warpedTo_;
    std::uint64_t warpedAt_ = 0;  // SDL's ticks
};

// The Win16 screen's place on the desktop in run mode: the smallest rectangle that holds every
// one of `displays` (their bounds, as SDL gives them); empty for none.
Rect SpanOfDisplays(const std::vector<Rect>& displays);
// The span of the displays SDL knows; empty (with `error`) when it knows none.
Rect DisplaySpan(std::string* error);

}  // namespace win16::host::sdl
