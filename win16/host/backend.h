// The one interface between the platform layer and a host (the sdl and headless backends).
//
// The layer owns the Win16 screen as a framebuffer and draws into it; a backend shows what
// changed, supplies the clock and the input, plays decoded sound and moves the pointer. Backends
// live in host/<name>/, each behind a bootstrap record, in the manner of a driver table.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/geometry.h"

namespace win16::host {

// The contract speaks in the layer's plain geometry (common/geometry.h).
using win16::Point;
using win16::Rect;
using win16::Size;

// The Win16 screen: 0x00RRGGBB pixels, rows top to bottom.
struct Framebuffer {
    int width = 0;
    int height = 0;
    // The pixels, rows packed, when the frame holds its own.
    std::vector<std::uint32_t> pixels;
    // Memory a host lent for the screen's pixels (Backend::lendScreen), which `pixels` then
    // leaves empty; null when the frame holds its own.
    std::uint32_t* lent = nullptr;

    std::uint32_t* data() { return lent ? lent : pixels.data(); }
    const std::uint32_t* data() const { return lent ? lent : pixels.data(); }
    std::uint32_t* row(int y) { return data() + static_cast<std::size_t>(y) * width; }
    const std::uint32_t* row(int y) const { return data() + static_cast<std::size_t>(y) * width; }
};

// Decoded sound: interleaved signed 16-bit samples.
struct Pcm {
    int rate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;
    std::size_t frames() const { return channels ? samples.size() / channels : 0; }
};

enum class MouseButton { Left, Right, Middle };

// One piece of input, in screen coordinates.
struct InputEvent {
    enum class Kind {
        KeyDown,       // vk, with the modifier state
        KeyUp,
        Text,          // text: typed characters in UTF-8
        MouseMove,     // position
        ButtonDown,    // button, position
        ButtonUp,
        Wheel,         // wheel and sideways (notches), position of the pointer
        Activate,      // the host window gained the focus
        Deactivate,    // the host window lost the focus
        CloseRequest,  // the window manager asks to close the window
        Moved,         // the user moved the host's window of `window` to `position`
        Quit,          // end the session: --run-for, a script's quit, a signal, nothing left
    };
    Kind kind = Kind::Quit;
    std::uint16_t vk = 0;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    MouseButton button = MouseButton::Left;
    Point position;
    // Wheel: notches turned; positive away from the user (to scroll up), negative towards.
    int wheel = 0;
    // Wheel: notches turned sideways (a tilted wheel, a touchpad's sideways scroll); positive
    // to the right.
    int sideways = 0;
    std::string text;
    // Activate, CloseRequest, Moved: the top-level window they are for (its handle value) when
    // the host shows each in a window of its own; 0 for the module as a whole. Moved gives in
    // `position` where the window's top-left corner now is on the screen.
    std::uint16_t window = 0;
};

// A visible top-level window of the layer, for a host that shows each in a window of its own.
struct TopLevel {
    std::uint16_t handle = 0;
    std::uint16_t owner = 0;  // the window it stays above, 0 for none
    Rect rect;                // screen coordinates, frame included
    std::string title;        // UTF-8
    bool active = false;
    // A pop-up of its owner (a drop-down list, a menu): shown above the owner without taking
    // the activation or the keyboard from it, and without a frame of the host's.
    bool popup = false;
    // The window's own caption bar and, at its left end, its system-menu box, in screen
    // coordinates; empty when it has none. A window with a caption of its own needs no frame of
    // the host's: a drag of the caption moves the host's window (Moved tells the layer), and a
    // press on the system-menu box reaches the layer as any press does.
    Rect caption{};
    Rect systemMenu{};
    // An owned window whose owner is disabled while it shows (a modal dialog box): the host
    // has it kept modal for the owner.
    bool modal = false;
    friend bool operator==(const TopLevel&, const TopLevel&) = default;
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual std::string_view name() const = 0;

    // The size of the Win16 screen when the session starts; see screenResized for changes.
    virtual Size screenSize() const = 0;
    // Memory for the screen's pixels at `size` (0x00RRGGBB, rows packed) that the host shows
    // without copying them, or null for the layer to keep pixels of its own. Asked whenever
    // the screen is made or changes size; what it lent before is not used after that.
    virtual std::uint32_t* lendScreen(Size /*size*/) { return nullptr; }
    // Called once the layer has made its framebuffer, before any drawing.
    virtual void attach(const Framebuffer& screen) = 0;
    // Milliseconds since the session started; virtual on the headless host.
    virtual std::uint32_t now() = 0;
    // Milliseconds since the system started, as GetTickCount counts them, wrapping after 49.7
    // days. By default the session's clock: the headless host's tick count stays virtual, so
    // the same script gives the same run.
    virtual std::uint32_t systemTicks() { return now(); }
    // The next input event, waiting for it until the clock reaches `deadline` (none: wait
    // without a limit). Returns nothing when the deadline came first.
    virtual std::optional<InputEvent> waitEvent(std::optional<std::uint32_t> deadline) = 0;
    // The pixels inside `dirty` changed; show them now or at the next display refresh.
    virtual void invalidate(const Rect& dirty) = 0;
    // Shows everything invalidated so far, if a refresh is due; called before waiting.
    virtual void present() = 0;
    // Whether what is drawn for time `at` would wait for a later refresh anyway: nothing waits
    // to be shown now, and `at` falls in a refresh that has had its present. The layer then
    // lets a fast timer's tick due at `at` wait for the tick after it, so that one wake draws
    // both for the frame that shows them.
    virtual bool presentHeldAt(std::uint32_t /*at*/) const { return false; }
    // Where presentHeldAt(at) holds: when the display's next refresh begins, the first time
    // whose drawing would be shown, if the host knows it; nothing by default. The layer then
    // waits for that time instead and draws every tick due by then on that one wake, so that
    // a timer faster than the refresh has its frames shown one refresh apart.
    virtual std::optional<std::uint32_t> nextRefreshAt(std::uint32_t /*at*/) const { return std::nullopt; }

    // Plays `sound` from its start, cutting off any sound playing; null stops the sound.
    virtual void playSound(std::shared_ptr<const Pcm> sound) = 0;

    virtual Point cursorPos() const = 0;
    // Moves the pointer; the layer has already held the point to the screen.
    virtual void setCursorPos(Point point) = 0;
    // Whether the pointer is shown over the Win16 screen.
    virtual void setCursorVisible(bool visible) = 0;
    // Switches the host's text input (the input method) on or off.
    virtual void setTextInput(bool enabled) = 0;
    // Whether the host gives every character typed, in the user's keyboard layout (AltGr, dead
    // keys and compose included), as a Text event with the input method on or off: the layer
    // then makes no characters of its own from the keys.
    virtual bool typesText() const { return false; }
    // Rings the bell, where the host has one.
    virtual void beep() {}
    // The host's focus moved away (a Deactivate event) and the layer's active window refused to
    // give up the activation: a host that can takes the focus back, so that the window that
    // keeps the activation keeps the keyboard too.
    virtual void activationKept() {}
    // Why the backend cannot go on showing the screen (the window it draws into went away);
    // empty while it can.
    virtual std::string failure() const { return {}; }
    // How many host pixels a side each Win16 pixel is shown as (host/scale.h).
    virtual int pixelScale() const { return 1; }
    // The visible top-level windows, topmost first; the layer calls it whenever they change
    // (shown, hidden, moved, retitled, restacked, activated). A host that shows the screen as
    // one window has no use for it.
    virtual void topLevelsChanged(const std::vector<TopLevel>& /*windows*/) {}

    // The layer's answer to a new screen size (the window the screen is drawn into was
    // resized): it resizes its framebuffer and the windows that covered the screen.
    void onScreenResize(std::function<void(Size)> handler) { resizeHandler_ = std::move(handler); }
    // Tells the layer that the screen now has `size`, or, at the size it has, that the pixels
    // the backend lent it went with their surface. A backend calls it from inside waitEvent,
    // never while the layer is drawing; the framebuffer has the new size, and new pixels where
    // they were lent, when it returns.
    void screenResized(Size size) const {
        if (resizeHandler_) resizeHandler_(size);
    }

private:
    std::function<void(Size)> resizeHandler_;
};

// Gives `screen` the size `size` and new pixels, all black: `backend`'s when it lends them
// (Backend::lendScreen), else the screen's own.
void MakeScreen(Framebuffer& screen, Backend& backend, Size size);

// BackendOptions::scale for a scale that follows the output's.
inline constexpr int kAutoScale = 0;

// A backend's entry in the table of hosts.
struct BackendOptions {
    bool window = false;             // sdl: an 800 x 600 window instead of full screen
    Size screen{640, 480};           // headless: the virtual screen
    std::string script;              // headless: the script file, empty for none
    // sdl: draw into this existing window of another program (an X11 window id; 0 for the
    // root window of the display's screen) instead of a window of our own, and take no input
    // from it (hack mode, under a screen locker or on the bare screen).
    std::optional<std::uint64_t> hostWindow;
    // sdl: each top-level window is a window of its own on the desktop, showing its part of
    // the screen (configure mode), instead of one window for the whole screen.
    bool desktopWindows = false;
    // The pixel scale (host/scale.h): the Win16 screen is the host surface divided by it, each
    // of its pixels a block of scale x scale; 1 to 8, or kAutoScale to follow the output's own
    // scale. Script points (headless) stay host pixels.
    int scale = 1;
    // sdl: the program's icon, for the window manager and the task bar to show with the windows
    // the host makes: size x size pixels of four bytes, R G B A, rows top to bottom; none when
    // empty.
    struct Icon {
        int size = 0;
        std::span<const std::uint8_t> rgba;
    } icon;
};

struct Bootstrap {
    std::string_view name;
    // Whether the backend can run here (a display for sdl); sets `why` when it cannot.
    bool (*available)(std::string* why);
    std::unique_ptr<Backend> (*create)(const BackendOptions& options, std::string* error);
    // Whether this build has the backend at all (false for the stand-in of one left out).
    bool built = true;
};

extern const Bootstrap kSdlBootstrap;
extern const Bootstrap kWaylandBootstrap;
extern const Bootstrap kHeadlessBootstrap;

}  // namespace win16::host
