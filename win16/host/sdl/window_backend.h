// Run mode of the sdl host: the Win16 screen in a window of our own.
//
// Full screen, that window is borderless over the primary monitor, on top, with the mouse and
// the keyboard held by X grabs for as long as it exists (InputHold), so that every input reaches
// the saver until it ends, whichever window has the focus; when the focus moves away and the
// layer's active window refuses to give up the activation, the window takes the focus back. The
// Win16 screen is the primary monitor, as the platform's screen was its primary display, so the
// formation runs across it whole and every dialog shows whole on it; each other monitor gets a
// black window of its own, so that none shows the desktop. When the monitors change (xrandr, a
// monitor plugged in or out, another primary; MonitorWatch) the window takes the primary's new
// place and size, the screen follows it as an adopted window's resize is followed, and the
// others are covered afresh. With --window it is an ordinary 800 x 600
// window instead, with no grab, so that the desktop stays usable while trying things out.
//
// Full screen, the pointer is known by its place on the display (the root window's coordinates
// of each X event), never by its place in the window, so that a window the window manager moves
// under a still pointer is no move of the pointer.
//
// Another client cannot take the full-screen window away while the saver runs: destroyed, it is
// made again at once; unmapped, it is mapped again, above the others.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/sdl/input_hold.h"
#include "host/sdl/monitor_watch.h"
#include "host/sdl/sdl_backend.h"

union _XEvent;

namespace win16::host::sdl {

class WindowBackend final : public SdlBackend {
public:
    // Opens the window on `video`: full screen, or an 800 x 600 window with `window`; nullptr
    // with `error` when it cannot be made.
    static std::unique_ptr<WindowBackend> Open(std::unique_ptr<SdlSubsystem> video, bool window,
                                               std::string* error);
    ~WindowBackend() override;

    bool fullScreen() const override { return fullScreen_; }
    Point cursorPos() const override;
    void setCursorPos(Point point) override;
    void activationKept() override;
    // Whether the X grabs of the keyboard and the pointer are held now (full screen only).
    bool holdsInput() const { return hold_ && hold_->held(); }

private:
    using SdlBackend::SdlBackend;
    std::optional<InputEvent> windowEvent(const SDL_Event& event) override;
    // Full screen: a change of the monitors moves and resizes the window over the new primary.
    // A key that SDL does not know (XF86WLAN, XF86RFKill...) comes from here as a key of its own.
    std::optional<InputEvent> systemEvent(const SDL_Event& event) override;
    // The key of X key event `event` when SDL gives none for it.
    std::optional<InputEvent> unknownKey(const _XEvent& event);
    // Full screen: takes again the grabs that went.
    std::optional<int> upkeep() override;
    bool lost(const SDL_Event*) const override { return gone_; }
    // Full screen: where the pointer is on the display, from the X events, whatever the window
    // manager did with the window.
    std::optional<Point> onScreen(std::uint32_t windowId, Point local) const override;
    // The pointer's place on the display (host pixels) as the last X event told it.
    void followPointer(const _XEvent& event);
    // Full screen: raises the window, gives it the focus and holds the input for it.
    void takeOver();
    // Full screen: the window was destroyed by another client; a new one takes its place.
    void remake();
    // Full screen: whether the X server gives the keyboard focus to the saver's window or a
    // cover now.
    bool focusIsOurs() const;
    // Full screen: a black window of its own over each monitor but the first (`monitors`, the
    // primary first), in place of the ones there were.
    void coverOthers(const std::vector<Rect>& monitors);
    // Full screen: the monitors are now `monitors` (the primary first): the window moves to the
    // primary, and the others are covered afresh.
    void followMonitors(const std::vector<Rect>& monitors);

    bool fullScreen_ = false;
    std::unique_ptr<MonitorWatch> monitorWatch_;  // full screen only
    std::unique_ptr<InputHold> hold_;           // full screen only
    bool gone_ = false;  // the window was destroyed and no new one could be made
    // Full screen: the screen's top-left corner on the display, where the window was put, and
    // the pointer there as the X server last told it (root coordinates), or nothing before.
    Point origin_;
    mutable std::optional<Point> pointer_;
    // Full screen: where the pointer was on the screen when the screen last moved under it
    // (another monitor became the primary), and where it was on the display then. While it
    // stays there on the display, it keeps that place on the screen: the saver tests the
    // pointer against where it was (on a loss of the focus), and a still pointer has not moved.
    struct HeldPointer {
        Point display;
        Point screen;
    };
    std::optional<HeldPointer> heldPointer_;
    std::vector<SDL_Window*> covers_;  // full screen: the monitors' but the first's
    // The X keys pressed that SDL did not know, until they are released.
    std::vector<unsigned> unknownKeys_;
};

}  // namespace win16::host::sdl
