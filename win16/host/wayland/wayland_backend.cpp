#include "host/wayland/wayland_backend.h"

#include <poll.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>
#include <wayland-cursor.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <linux/input-event-codes.h>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "common/integer_division.h"
#include "common/region.h"
#include "fractional-scale-v1-client-protocol.h"
#include "host/scale.h"
#include "host/sdl/dirty_region.h"
#include "host/signal_pipe.h"
#include "host/sdl/sdl_audio.h"
#include "host/wayland/output_layout.h"
#include "host/wayland/pointer_motion.h"
#include "host/wayland/shm_buffer.h"
#include "host/wayland/wayland_keys.h"
#include "relative-pointer-unstable-v1-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace win16::host::wayland {
namespace {

using sdl::DirtyRegion;

constexpr const char* kAppId = "zanto";
constexpr const char* kRunTitle = "ZANTO";
// How long a new surface may wait for the compositor's first configure before the run fails.
constexpr std::uint32_t kConfigureLimitMs = 5000;
// How close a wait's end must be for the compositor's events to wait for it: about a frame,
// and at least a refresh of the outputs shown (WaylandBackend::gatherMs).
constexpr int kGatherMs = 16;
// How long after a refresh begins its frame callback is taken to be in: the compositor's times
// and ours are whole milliseconds, each cut down.
constexpr std::uint32_t kFrameMarginMs = 1;
// How long a frame callback may hold a surface's next pixels back.
constexpr std::uint32_t kFrameWaitMs = 100;
// For how long after a configure the surface is drawn whole again, and how often (sway 1.7 at
// an output scale of 2 may go on showing parts of the surface as they were before the
// configure when only their changes are damaged).
constexpr std::uint32_t kWholeFramesMs = 3000;
constexpr std::uint32_t kWholeEveryMs = 250;

std::string DisplayName() {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    return name && *name ? name : "wayland-0";
}

// The connection that the last availability check opened, kept for create().
wl_display*& CheckedDisplay() {
    static wl_display* display = nullptr;
    return display;
}

wl_display* Connect(std::string* why) {
    const char* named = std::getenv("WAYLAND_DISPLAY");
    if (!named || !*named) {
        if (why) *why = "no Wayland display: WAYLAND_DISPLAY is not set";
        return nullptr;
    }
    wl_display* display = wl_display_connect(nullptr);
    if (!display && why) *why = "cannot open the Wayland display " + DisplayName() + ": " + std::strerror(errno);
    return display;
}

// Lets go of an output, a pointer or a keyboard: with the request that tells the compositor
// where the interface's version has one (3 and later), else by destroying the proxy alone.
template <class Proxy>
void Release(Proxy* proxy, void (*release)(Proxy*), void (*destroy)(Proxy*)) {
    if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(proxy)) >= 3)
        release(proxy);
    else
        destroy(proxy);
}

InputEvent Event(InputEvent::Kind kind) {
    InputEvent event;
    event.kind = kind;
    return event;
}

// Whether two rectangles overlap or touch.
bool Meet(const Rect& a, const Rect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// The platform's mouse has three buttons; the others come as the middle one, so that a press of
// any button is one the module sees.
MouseButton ButtonOf(std::uint32_t button) {
    if (button == BTN_LEFT) return MouseButton::Left;
    if (button == BTN_RIGHT) return MouseButton::Right;
    return MouseButton::Middle;
}

class WaylandBackend;

// One output of the compositor.
struct Output {
    WaylandBackend* backend = nullptr;
    std::uint32_t name = 0;  // the registry's
    wl_output* output = nullptr;
    zxdg_output_v1* xdg = nullptr;
    Point position;  // wl_output's geometry
    Size mode;       // the current mode, in pixels
    std::int32_t refreshMilliHz = 0;  // the current mode's, 0 when not told
    Size millimetres;
    int scale = 1;
    std::optional<Point> xdgPosition;
    std::optional<Size> xdgSize;
    bool done = false;

    // The output's rectangle in the compositor's logical layout.
    Rect logical() const {
        const Point at = xdgPosition.value_or(position);
        const Size size = xdgSize.value_or(Size{mode.width / std::max(scale, 1), mode.height / std::max(scale, 1)});
        return {at.x, at.y, at.x + size.width, at.y + size.height};
    }
};

// A surface of ours that shows a host rectangle of the scaled screen: an output's part in run
// mode, a top-level window in configure mode.
struct View {
    WaylandBackend* backend = nullptr;
    wl_surface* surface = nullptr;
    xdg_surface* xdgSurface = nullptr;
    xdg_toplevel* toplevel = nullptr;
    xdg_popup* popup = nullptr;
    wl_subsurface* subsurface = nullptr;
    // Configure mode: the top-level surface whose tree this one is part of (an owned window's,
    // a pop-up's); null for a top-level window itself.
    View* root = nullptr;
    Point placedAt{-1 << 30, -1 << 30};  // a subsurface's position on its root, in logical units
    wp_viewport* viewport = nullptr;
    wp_fractional_scale_v1* fractional = nullptr;
    std::uint32_t madeAt = 0;
    bool configured = false;
    Size configuredSize;      // logical, from the last toplevel configure (0 for the client's choice)
    bool fullScreen = false;  // the last toplevel configure has it full screen
    std::uint32_t preferred120 = 0;  // fractional-scale's preferred scale in 120ths, 0 when not told
    Rect host;                // the host rectangle shown
    Rect screen;              // the screen pixels whose blocks meet it
    Size logicalSize;         // what the surface measures in the compositor's layout
    Output* output = nullptr;  // run mode
    bool black = false;        // run mode: an output other than the screen's, all black
    TopLevel window;           // configure mode
    std::vector<std::unique_ptr<ShmBuffer>> buffers;
    // Buffers of an earlier size that the compositor still holds, destroyed once it lets go.
    std::vector<std::unique_ptr<ShmBuffer>> retired;
    wl_callback* frame = nullptr;
    std::uint32_t frameAt = 0;  // when the frame callback was asked for
    std::optional<std::uint32_t> frameDoneAt;  // when the last frame callback's frame began
    std::optional<Size> destination;  // the size last given to the viewport (or the buffer scale's)
    // Until then the surface is drawn whole every kWholeEveryMs (from wholeAt on): it was
    // (re)configured just now.
    std::uint32_t wholeUntil = 0;
    std::uint32_t wholeAt = 0;
    DirtyRegion pending{Size{}};  // screen rectangles to show

    // A refresh of the output it is shown on, in microseconds (60 Hz where that is not told).
    std::uint32_t refreshUs() const {
        const std::int32_t milliHz = output ? output->refreshMilliHz : 0;
        return milliHz > 0 ? static_cast<std::uint32_t>(1000000000ull / static_cast<std::uint64_t>(milliHz)) : 16667;
    }

    ~View() {
        if (frame) wl_callback_destroy(frame);
        buffers.clear();
        retired.clear();
        if (fractional) wp_fractional_scale_v1_destroy(fractional);
        if (viewport) wp_viewport_destroy(viewport);
        if (popup) xdg_popup_destroy(popup);
        if (subsurface) wl_subsurface_destroy(subsurface);
        if (toplevel) xdg_toplevel_destroy(toplevel);
        if (xdgSurface) xdg_surface_destroy(xdgSurface);
        if (surface) wl_surface_destroy(surface);
    }
};

class WaylandBackend final : public Backend {
public:
    WaylandBackend(wl_display* display, const BackendOptions& options)
        : display_(display), desktop_(options.desktopWindows), requestedScale_(options.scale) {}
    ~WaylandBackend() override;

    bool open(std::string* error);

    std::string_view name() const override { return "wayland"; }
    Size screenSize() const override { return size_; }
    void attach(const Framebuffer& screen) override;
    std::uint32_t now() override { return Elapsed(); }
    std::uint32_t systemTicks() override;
    std::optional<InputEvent> waitEvent(std::optional<std::uint32_t> deadline) override;
    void invalidate(const Rect& dirty) override { dirty_.add(dirty); }
    void present() override;
    void playSound(std::shared_ptr<const Pcm> sound) override { audio_->play(std::move(sound)); }
    Point cursorPos() const override { return cursor_; }
    // No client may move the pointer on Wayland: it stays, and cursorPos goes on telling where
    // it is (so a saver's nudge after a click moves nothing).
    void setCursorPos(Point) override {}
    void setCursorVisible(bool visible) override;
    void setTextInput(bool enabled) override { textInput_ = enabled; }
    std::string failure() const override { return failure_; }
    int pixelScale() const override { return scale_.factor(); }
    // Drawing for `at` waits for a later frame: every surface that shows the screen has a frame
    // callback pending, and the next one is not expected by then.
    bool presentHeldAt(std::uint32_t at) const override {
        const auto next = nextFrameAt();
        return next && at < *next;
    }
    std::optional<std::uint32_t> nextRefreshAt(std::uint32_t at) const override {
        if (!presentHeldAt(at)) return std::nullopt;
        return nextFrameAt();
    }
    void topLevelsChanged(const std::vector<TopLevel>& windows) override;

private:
    // When drawing can next be shown, where nothing the layer drew waits to be shown and every
    // surface showing the screen has spent its refresh: its frame is in flight (then it is when
    // that frame's callback is expected), or the last step's wake drew nothing; nothing
    // otherwise.
    std::optional<std::uint32_t> nextFrameAt() const;
    // When the first refresh of the view's output after `from` begins, on the grid of its last
    // frame callback (which it has had), with kFrameMarginMs for the callback to be in.
    std::uint32_t refreshAfter(const View& view, std::uint32_t from) const;
    // How far ahead a wait's end may be for the compositor's events to wait for it.
    int gatherMs() const;
    // A frame callback's time (the compositor's milliseconds, which are the monotonic clock's
    // on the compositors seen) on this host's clock; the time it is read where it is not
    // plausibly that clock.
    std::uint32_t frameTime(std::uint32_t compositorMs) const;

    std::uint32_t Elapsed() const {
        return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                              std::chrono::steady_clock::now() - start_)
                                              .count());
    }

    // --- Globals, outputs, the seat ----------------------------------------------------------
    static void Global(void* self, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t version);
    static void GlobalRemove(void* self, wl_registry* registry, std::uint32_t name);
    void addOutput(std::uint32_t name, std::uint32_t version);
    void outputDone(Output& output);
    void removeOutput(std::uint32_t name);
    void bindXdgOutput(Output& output);
    void seatCapabilities(std::uint32_t capabilities);

    // --- Views -----------------------------------------------------------------------------------
    // A surface for an output (run mode) or a window (configure mode); `root` is the top-level
    // surface an owned window or a pop-up belongs to.
    std::unique_ptr<View> makeView(Output* output, const TopLevel* window, View* root);
    // A logical offset on a root surface of screen pixels `pixels`.
    int logicalOf(int pixels) const;
    // Places each owned window's subsurface at its window's offset from its root's.
    void placeSubsurfaces();
    void viewConfigured(View& view);
    // The host rectangle of each view and the screen's size, from the outputs (run mode) or the
    // windows (configure mode); tells the layer of a new size.
    void layOut();
    double density() const;
    void fitView(View& view, const Rect& host);
    void flushViews();
    void draw(View& view);
    // An output other than the screen's: one all-black buffer of its size.
    void drawBlack(View& view);
    // The surface's size in the compositor's layout for a buffer of `buffer` host pixels.
    void setDestination(View& view, Size buffer);
    // Attaches and commits `buffer`, asking for the next frame callback.
    void commitBuffer(View& view, ShmBuffer& buffer);
    View* viewOf(wl_surface* surface) const;
    std::vector<View*> views() const;

    // --- Input -----------------------------------------------------------------------------------
    // Host pixels per logical unit of the view's surface (the density where there is none).
    double hostPerLogical(const View* view) const;
    Point screenPoint(const View& view, double x, double y) const;
    void pointerEnter(std::uint32_t serial, wl_surface* surface, double x, double y);
    void pointerMotion(double x, double y);
    void pointerFrame();
    void pointerButton(std::uint32_t serial, std::uint32_t button, bool pressed);
    void pointerAxis(std::uint32_t axis, double value, std::optional<int> discrete);
    void keymap(std::uint32_t format, int fd, std::uint32_t size);
    void key(std::uint32_t code, bool pressed);
    void keyboardFocus(wl_surface* surface, bool entered);
    void showCursor();
    std::optional<std::uint32_t> repeatDue() const;

    // Pointer and keyboard listeners reach the backend through these.
    friend struct Listeners;

    wl_display* display_;
    bool desktop_;
    int requestedScale_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();

    wl_registry* registry_ = nullptr;
    wl_compositor* compositor_ = nullptr;
    wl_shm* shm_ = nullptr;
    wl_subcompositor* subcompositor_ = nullptr;
    xdg_wm_base* wmBase_ = nullptr;
    wp_viewporter* viewporter_ = nullptr;
    wp_fractional_scale_manager_v1* fractionalScale_ = nullptr;
    zxdg_output_manager_v1* xdgOutputs_ = nullptr;
    zwp_relative_pointer_manager_v1* relativePointers_ = nullptr;
    std::uint32_t compositorVersion_ = 0;
    wl_seat* seat_ = nullptr;
    std::uint32_t seatName_ = 0;
    std::uint32_t seatVersion_ = 0;
    wl_pointer* pointer_ = nullptr;
    zwp_relative_pointer_v1* relativePointer_ = nullptr;
    wl_keyboard* keyboard_ = nullptr;
    std::vector<std::unique_ptr<Output>> outputs_;

    // Run mode: the views are the outputs'. Configure mode: one for each top-level window.
    std::vector<std::pair<Output*, std::unique_ptr<View>>> outputViews_;
    std::vector<std::unique_ptr<View>> windowViews_;  // topmost first

    PixelScale scale_;
    Size host_;
    Size size_;
    DirtyRegion dirty_{Size{}};
    const Framebuffer* screen_ = nullptr;
    bool layoutChanged_ = false;
    // The last wait ended at its deadline (a timer's wake), and when the last such wake drew
    // nothing: that wake spent its refresh.
    bool stepWake_ = false;
    std::optional<std::uint32_t> spentAt_;
    std::deque<InputEvent> queue_;
    std::string failure_;
    std::unique_ptr<sdl::SdlAudio> audio_ = std::make_unique<sdl::SdlAudio>();

    // The pointer.
    PointerMotion motion_;
    View* pointerView_ = nullptr;
    std::uint32_t pointerSerial_ = 0;   // of its last enter, for the cursor
    std::uint32_t buttonSerial_ = 0;    // of the last press, for a move
    // An owned window dragged by its caption. A compositor may go on giving the pointer's place
    // on the window's subsurface from where the subsurface was when the button went down (sway
    // does while a button is held), so where relative-pointer tells the pointer's own motion the
    // window follows that from its corner at the press; where it does not (mutter tells none for
    // a pointer that gives places, as a remote desktop's does), the pointer's place less its
    // offset from the corner.
    struct Drag {
        std::uint16_t window = 0;
        Point offset;          // the pointer's from the window's corner, at the press
        Point corner;          // the window's, at the press
        double dx = 0, dy = 0;  // the pointer's own motion since, in logical units
        bool relative = false;  // relative-pointer has told of it
        bool moved = false;    // it has, in this pointer frame
    };
    std::optional<Drag> drag_;
    std::optional<Point> pendingMove_;  // the screen point of this frame's last motion
    std::optional<InputEvent> pendingPress_;
    int wheelNotches_ = 0;
    double wheelValue_ = 0;
    bool discreteSeen_ = false;  // this frame's wheel came in notches
    Point cursor_;
    bool cursorPlaced_ = false;  // the first enter said where the pointer is
    bool cursorVisible_ = true;
    wl_cursor_theme* cursorTheme_ = nullptr;
    wl_surface* cursorSurface_ = nullptr;

    // The keyboard.
    xkb_context* xkb_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* keyState_ = nullptr;
    View* keyboardView_ = nullptr;
    bool focusLeft_ = false;  // a leave not yet followed by an enter
    bool keyboardNew_ = false;  // the keyboard came to the seat and has not yet entered
    View* activeView_ = nullptr;  // the one the layer was last told is active
    bool textInput_ = true;  // on until the layer turns it off, as SDL starts it
    std::int32_t repeatRate_ = 25;   // keys a second, 0 for none
    std::int32_t repeatDelay_ = 600;  // ms
    std::optional<std::uint32_t> repeatKey_;
    std::uint32_t repeatAt_ = 0;

    std::unique_ptr<SignalPipe> signals_;  // SIGINT and SIGTERM, polled by the wait
};

// --- Listeners --------------------------------------------------------------------------------

struct Listeners {
    static WaylandBackend& B(void* data) { return *static_cast<WaylandBackend*>(data); }

    static void WmPing(void*, xdg_wm_base* base, std::uint32_t serial) { xdg_wm_base_pong(base, serial); }
    static constexpr xdg_wm_base_listener kWmBase{&WmPing};

    // Outputs.
    static void OutGeometry(void* data, wl_output*, std::int32_t x, std::int32_t y, std::int32_t mmW,
                            std::int32_t mmH, std::int32_t, const char*, const char*, std::int32_t) {
        auto& o = *static_cast<Output*>(data);
        o.position = {x, y};
        o.millimetres = {mmW, mmH};
    }
    static void OutMode(void* data, wl_output*, std::uint32_t flags, std::int32_t w, std::int32_t h,
                        std::int32_t refresh) {
        if (!(flags & WL_OUTPUT_MODE_CURRENT)) return;
        auto& o = *static_cast<Output*>(data);
        o.mode = {w, h};
        o.refreshMilliHz = refresh;
    }
    static void OutDone(void* data, wl_output*) {
        auto& o = *static_cast<Output*>(data);
        o.backend->outputDone(o);
    }
    static void OutScale(void* data, wl_output*, std::int32_t factor) {
        static_cast<Output*>(data)->scale = std::max(1, factor);
    }
    static void OutName(void*, wl_output*, const char*) {}
    static void OutDescription(void*, wl_output*, const char*) {}
    static constexpr wl_output_listener kOutput{&OutGeometry, &OutMode, &OutDone, &OutScale, &OutName, &OutDescription};

    static void XdgPosition(void* data, zxdg_output_v1*, std::int32_t x, std::int32_t y) {
        static_cast<Output*>(data)->xdgPosition = Point{x, y};
    }
    static void XdgSize(void* data, zxdg_output_v1*, std::int32_t w, std::int32_t h) {
        static_cast<Output*>(data)->xdgSize = Size{w, h};
    }
    static void XdgDone(void* data, zxdg_output_v1*) {
        // Before version 3 the xdg-output's own done ends its burst; later, wl_output's.
        auto& o = *static_cast<Output*>(data);
        if (zxdg_output_v1_get_version(o.xdg) < 3) o.backend->outputDone(o);
    }
    static void XdgName(void*, zxdg_output_v1*, const char*) {}
    static void XdgDescription(void*, zxdg_output_v1*, const char*) {}
    static constexpr zxdg_output_v1_listener kXdgOutput{&XdgPosition, &XdgSize, &XdgDone, &XdgName, &XdgDescription};

    // Surfaces.
    static void SurfaceConfigure(void* data, xdg_surface* surface, std::uint32_t serial) {
        auto& view = *static_cast<View*>(data);
        xdg_surface_ack_configure(surface, serial);
        view.backend->viewConfigured(view);
    }
    static constexpr xdg_surface_listener kXdgSurface{&SurfaceConfigure};

    // The compositor shows the surface on an output: from there on it repaints the output only
    // where the surface's damage says, so the surface is drawn whole once more.
    static void SurfaceEnter(void* data, wl_surface*, wl_output*) {
        auto& view = *static_cast<View*>(data);
        view.wholeAt = view.backend->Elapsed();
        view.wholeUntil = std::max(view.wholeUntil, view.wholeAt + 1);
    }
    static void SurfaceLeave(void*, wl_surface*, wl_output*) {}
    static constexpr wl_surface_listener kSurface{&SurfaceEnter, &SurfaceLeave};

    static void ToplevelConfigure(void* data, xdg_toplevel*, std::int32_t w, std::int32_t h, wl_array* states) {
        auto& view = *static_cast<View*>(data);
        view.configuredSize = {w, h};
        view.fullScreen = false;
        for (std::size_t at = 0; states && at + sizeof(std::uint32_t) <= states->size; at += sizeof(std::uint32_t)) {
            std::uint32_t state;
            std::memcpy(&state, static_cast<const char*>(states->data) + at, sizeof state);
            if (state == XDG_TOPLEVEL_STATE_FULLSCREEN) view.fullScreen = true;
        }
    }
    static void ToplevelClose(void* data, xdg_toplevel*) {
        auto& view = *static_cast<View*>(data);
        InputEvent event = Event(InputEvent::Kind::CloseRequest);
        event.window = view.window.handle;
        view.backend->queue_.push_back(event);
    }
    static void ToplevelBounds(void*, xdg_toplevel*, std::int32_t, std::int32_t) {}
    static void ToplevelCapabilities(void*, xdg_toplevel*, wl_array*) {}
    static constexpr xdg_toplevel_listener kToplevel{&ToplevelConfigure, &ToplevelClose, &ToplevelBounds,
                                                     &ToplevelCapabilities};

    static void PopupConfigure(void*, xdg_popup*, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}
    static void PopupDone(void*, xdg_popup*) {}
    static void PopupRepositioned(void*, xdg_popup*, std::uint32_t) {}
    static constexpr xdg_popup_listener kPopup{&PopupConfigure, &PopupDone, &PopupRepositioned};

    static void PreferredScale(void* data, wp_fractional_scale_v1*, std::uint32_t scale) {
        auto& view = *static_cast<View*>(data);
        if (scale == view.preferred120) return;
        view.preferred120 = scale;
        view.backend->layoutChanged_ = true;
    }
    static constexpr wp_fractional_scale_v1_listener kFractional{&PreferredScale};

    static void FrameDone(void* data, wl_callback* callback, std::uint32_t time) {
        auto& view = *static_cast<View*>(data);
        wl_callback_destroy(callback);
        view.frame = nullptr;
        view.frameDoneAt = view.backend->frameTime(time);
    }
    static constexpr wl_callback_listener kFrame{&FrameDone};

    // The seat.
    static void SeatCapabilities(void* data, wl_seat*, std::uint32_t caps) { B(data).seatCapabilities(caps); }
    static void SeatName(void*, wl_seat*, const char*) {}
    static constexpr wl_seat_listener kSeat{&SeatCapabilities, &SeatName};

    static void PEnter(void* data, wl_pointer*, std::uint32_t serial, wl_surface* s, wl_fixed_t x, wl_fixed_t y) {
        B(data).pointerEnter(serial, s, wl_fixed_to_double(x), wl_fixed_to_double(y));
    }
    static void PLeave(void* data, wl_pointer*, std::uint32_t, wl_surface*) {
        auto& b = B(data);
        b.pointerView_ = nullptr;
        b.motion_.leave();
    }
    static void PMotion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
        B(data).pointerMotion(wl_fixed_to_double(x), wl_fixed_to_double(y));
    }
    static void PButton(void* data, wl_pointer*, std::uint32_t serial, std::uint32_t, std::uint32_t button,
                        std::uint32_t state) {
        B(data).pointerButton(serial, button, state == WL_POINTER_BUTTON_STATE_PRESSED);
    }
    static void PAxis(void* data, wl_pointer*, std::uint32_t, std::uint32_t axis, wl_fixed_t value) {
        B(data).pointerAxis(axis, wl_fixed_to_double(value), std::nullopt);
    }
    static void PFrame(void* data, wl_pointer*) { B(data).pointerFrame(); }
    static void PAxisSource(void*, wl_pointer*, std::uint32_t) {}
    static void PAxisStop(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}
    static void PAxisDiscrete(void* data, wl_pointer*, std::uint32_t axis, std::int32_t discrete) {
        B(data).pointerAxis(axis, 0, discrete);
    }
    static void PAxisValue120(void*, wl_pointer*, std::uint32_t, std::int32_t) {}  // bound below its version
    static constexpr wl_pointer_listener kPointer{&PEnter,     &PLeave,     &PMotion,       &PButton,      &PAxis,
                                                  &PFrame,     &PAxisSource, &PAxisStop,    &PAxisDiscrete, &PAxisValue120};

    static void Relative(void* data, zwp_relative_pointer_v1*, std::uint32_t, std::uint32_t, wl_fixed_t dx,
                         wl_fixed_t dy, wl_fixed_t, wl_fixed_t) {
        auto& b = B(data);
        b.motion_.relative(wl_fixed_to_double(dx), wl_fixed_to_double(dy));
        if (b.drag_) {
            b.drag_->dx += wl_fixed_to_double(dx);
            b.drag_->dy += wl_fixed_to_double(dy);
            b.drag_->relative = b.drag_->moved = true;
        }
    }
    static constexpr zwp_relative_pointer_v1_listener kRelative{&Relative};

    static void KKeymap(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd, std::uint32_t size) {
        B(data).keymap(format, fd, size);
    }
    static void KEnter(void* data, wl_keyboard*, std::uint32_t, wl_surface* s, wl_array* keys) {
        auto& b = B(data);
        b.keyboardFocus(s, true);
        // The keys held as the focus comes were pressed for another client, and are no presses
        // here; but a keyboard that has just come to the seat (plugged in, or a virtual one)
        // comes with the key that brought it, pressed on it for whoever has the focus.
        if (std::exchange(b.keyboardNew_, false) && keys)
            for (std::size_t at = 0; at + sizeof(std::uint32_t) <= keys->size; at += sizeof(std::uint32_t)) {
                std::uint32_t code;
                std::memcpy(&code, static_cast<const char*>(keys->data) + at, sizeof code);
                b.key(code, true);
            }
    }
    static void KLeave(void* data, wl_keyboard*, std::uint32_t, wl_surface* s) { B(data).keyboardFocus(s, false); }
    static void KKey(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key, std::uint32_t state) {
        B(data).key(key, state == WL_KEYBOARD_KEY_STATE_PRESSED);
    }
    static void KModifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed, std::uint32_t latched,
                           std::uint32_t locked, std::uint32_t group) {
        auto& b = B(data);
        if (b.keyState_) xkb_state_update_mask(b.keyState_, depressed, latched, locked, 0, 0, group);
    }
    static void KRepeat(void* data, wl_keyboard*, std::int32_t rate, std::int32_t delay) {
        auto& b = B(data);
        b.repeatRate_ = rate;
        b.repeatDelay_ = delay;
    }
    static constexpr wl_keyboard_listener kKeyboard{&KKeymap, &KEnter, &KLeave, &KKey, &KModifiers, &KRepeat};

    static constexpr wl_registry_listener kRegistry{&WaylandBackend::Global, &WaylandBackend::GlobalRemove};
};

// --- The backend ------------------------------------------------------------------------------

WaylandBackend::~WaylandBackend() {
    audio_.reset();
    outputViews_.clear();
    windowViews_.clear();
    if (keyState_) xkb_state_unref(keyState_);
    if (keymap_) xkb_keymap_unref(keymap_);
    if (xkb_) xkb_context_unref(xkb_);
    if (cursorSurface_) wl_surface_destroy(cursorSurface_);
    if (cursorTheme_) wl_cursor_theme_destroy(cursorTheme_);
    if (relativePointer_) zwp_relative_pointer_v1_destroy(relativePointer_);
    if (pointer_) wl_pointer_destroy(pointer_);
    if (keyboard_) wl_keyboard_destroy(keyboard_);
    for (auto& output : outputs_) {
        if (output->xdg) zxdg_output_v1_destroy(output->xdg);
        if (output->output) wl_output_destroy(output->output);
    }
    if (seat_) wl_seat_destroy(seat_);
    // The globals' proxies go before the connection, which frees none of them (a backend that
    // failed to open is destroyed while the program runs on).
    if (relativePointers_) zwp_relative_pointer_manager_v1_destroy(relativePointers_);
    if (xdgOutputs_) zxdg_output_manager_v1_destroy(xdgOutputs_);
    if (fractionalScale_) wp_fractional_scale_manager_v1_destroy(fractionalScale_);
    if (viewporter_) wp_viewporter_destroy(viewporter_);
    if (wmBase_) xdg_wm_base_destroy(wmBase_);
    if (subcompositor_) wl_subcompositor_destroy(subcompositor_);
    if (shm_) wl_shm_destroy(shm_);
    if (compositor_) wl_compositor_destroy(compositor_);
    if (registry_) wl_registry_destroy(registry_);
    if (display_) wl_display_disconnect(display_);
}

void WaylandBackend::Global(void* self, wl_registry* registry, std::uint32_t name, const char* interface,
                            std::uint32_t version) {
    auto& b = *static_cast<WaylandBackend*>(self);
    const std::string_view is(interface);
    auto bind = [&](const wl_interface* type, std::uint32_t highest) {
        return wl_registry_bind(registry, name, type, std::min(version, highest));
    };
    if (is == wl_compositor_interface.name) {
        b.compositorVersion_ = std::min(version, 4u);
        b.compositor_ = static_cast<wl_compositor*>(bind(&wl_compositor_interface, 4));
    } else if (is == wl_subcompositor_interface.name) {
        b.subcompositor_ = static_cast<wl_subcompositor*>(bind(&wl_subcompositor_interface, 1));
    } else if (is == wl_shm_interface.name) {
        b.shm_ = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
    } else if (is == xdg_wm_base_interface.name) {
        b.wmBase_ = static_cast<xdg_wm_base*>(bind(&xdg_wm_base_interface, 2));
        xdg_wm_base_add_listener(b.wmBase_, &Listeners::kWmBase, &b);
    } else if (is == wp_viewporter_interface.name) {
        b.viewporter_ = static_cast<wp_viewporter*>(bind(&wp_viewporter_interface, 1));
    } else if (is == wp_fractional_scale_manager_v1_interface.name) {
        b.fractionalScale_ =
            static_cast<wp_fractional_scale_manager_v1*>(bind(&wp_fractional_scale_manager_v1_interface, 1));
    } else if (is == zxdg_output_manager_v1_interface.name) {
        b.xdgOutputs_ = static_cast<zxdg_output_manager_v1*>(bind(&zxdg_output_manager_v1_interface, 3));
        for (auto& output : b.outputs_) b.bindXdgOutput(*output);
    } else if (is == zwp_relative_pointer_manager_v1_interface.name) {
        b.relativePointers_ =
            static_cast<zwp_relative_pointer_manager_v1*>(bind(&zwp_relative_pointer_manager_v1_interface, 1));
    } else if (is == wl_output_interface.name) {
        b.addOutput(name, std::min(version, 4u));
    } else if (is == wl_seat_interface.name && !b.seat_) {
        // The first seat; a compositor may offer it late, or never (a headless one).
        b.seatName_ = name;
        b.seatVersion_ = std::min(version, 5u);
        b.seat_ = static_cast<wl_seat*>(bind(&wl_seat_interface, 5));
        wl_seat_add_listener(b.seat_, &Listeners::kSeat, &b);
    }
}

void WaylandBackend::GlobalRemove(void* self, wl_registry*, std::uint32_t name) {
    auto& b = *static_cast<WaylandBackend*>(self);
    if (name == b.seatName_ && b.seat_) {
        b.seatCapabilities(0);
        wl_seat_destroy(b.seat_);
        b.seat_ = nullptr;
        b.seatName_ = 0;
        return;
    }
    b.removeOutput(name);
}

void WaylandBackend::addOutput(std::uint32_t name, std::uint32_t version) {
    auto output = std::make_unique<Output>();
    output->backend = this;
    output->name = name;
    output->output = static_cast<wl_output*>(wl_registry_bind(registry_, name, &wl_output_interface, version));
    wl_output_add_listener(output->output, &Listeners::kOutput, output.get());
    bindXdgOutput(*output);
    outputs_.push_back(std::move(output));
}

void WaylandBackend::bindXdgOutput(Output& output) {
    if (!xdgOutputs_ || output.xdg) return;
    output.xdg = zxdg_output_manager_v1_get_xdg_output(xdgOutputs_, output.output);
    zxdg_output_v1_add_listener(output.xdg, &Listeners::kXdgOutput, &output);
}

void WaylandBackend::outputDone(Output& output) {
    output.done = true;
    layoutChanged_ = true;
    if (desktop_ || !compositor_ || !wmBase_) return;
    for (const auto& [o, view] : outputViews_)
        if (o == &output) return;
    // A new output (at the start, or plugged in while the saver runs) gets its own surface.
    outputViews_.emplace_back(&output, makeView(&output, nullptr, nullptr));
}

void WaylandBackend::removeOutput(std::uint32_t name) {
    const auto it = std::find_if(outputs_.begin(), outputs_.end(), [&](const auto& o) { return o->name == name; });
    if (it == outputs_.end()) return;
    Output* gone = it->get();
    std::erase_if(outputViews_, [&](const auto& entry) {
        if (entry.first != gone) return false;
        if (pointerView_ == entry.second.get()) pointerView_ = nullptr;
        if (keyboardView_ == entry.second.get()) keyboardView_ = nullptr;
        if (activeView_ == entry.second.get()) activeView_ = nullptr;
        return true;
    });
    if (gone->xdg) zxdg_output_v1_destroy(gone->xdg);
    Release(gone->output, &wl_output_release, &wl_output_destroy);
    outputs_.erase(it);
    layoutChanged_ = true;
}

void WaylandBackend::seatCapabilities(std::uint32_t capabilities) {
    const bool pointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
    const bool keyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
    if (pointer && !pointer_) {
        pointer_ = wl_seat_get_pointer(seat_);
        wl_pointer_add_listener(pointer_, &Listeners::kPointer, this);
        if (relativePointers_) {
            relativePointer_ = zwp_relative_pointer_manager_v1_get_relative_pointer(relativePointers_, pointer_);
            zwp_relative_pointer_v1_add_listener(relativePointer_, &Listeners::kRelative, this);
            motion_.useRelative(true);
        }
    } else if (!pointer && pointer_) {
        if (relativePointer_) zwp_relative_pointer_v1_destroy(relativePointer_);
        relativePointer_ = nullptr;
        motion_.useRelative(false);
        motion_.leave();
        Release(pointer_, &wl_pointer_release, &wl_pointer_destroy);
        pointer_ = nullptr;
        pointerView_ = nullptr;
    }
    if (keyboard && !keyboard_) {
        keyboard_ = wl_seat_get_keyboard(seat_);
        keyboardNew_ = true;
        wl_keyboard_add_listener(keyboard_, &Listeners::kKeyboard, this);
    } else if (!keyboard && keyboard_) {
        Release(keyboard_, &wl_keyboard_release, &wl_keyboard_destroy);
        keyboard_ = nullptr;
        keyboardView_ = nullptr;
        repeatKey_.reset();
    }
}

bool WaylandBackend::open(std::string* error) {
    signals_ = std::make_unique<SignalPipe>();
    xkb_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &Listeners::kRegistry, this);
    // The globals, then what each tells of itself (outputs, the seat's capabilities).
    if (wl_display_roundtrip(display_) < 0 || wl_display_roundtrip(display_) < 0) {
        if (error) *error = "the Wayland compositor " + DisplayName() + " closed the connection";
        return false;
    }
    if (!compositor_ || !shm_ || !wmBase_) {
        if (error)
            *error = "the Wayland compositor " + DisplayName() + " lacks " +
                     (!compositor_ ? "wl_compositor" : !shm_ ? "wl_shm" : "xdg_wm_base");
        return false;
    }
    // The outputs told of themselves before the shell was bound get their surfaces now.
    for (auto& output : outputs_)
        if (output->done) outputDone(*output);
    if (std::none_of(outputs_.begin(), outputs_.end(), [](const auto& o) { return o->done; })) {
        if (error) *error = "the Wayland compositor " + DisplayName() + " has no output";
        return false;
    }
    // The arrow for configure mode, from the user's cursor theme.
    const char* cursorSize = std::getenv("XCURSOR_SIZE");
    cursorTheme_ = wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), cursorSize ? std::max(8, std::atoi(cursorSize)) : 24, shm_);
    cursorSurface_ = wl_compositor_create_surface(compositor_);

    // Run mode waits for every output's surface to be configured: a compositor that never does
    // would leave the saver running unseen.
    while (!desktop_) {
        const auto all = views();
        if (std::all_of(all.begin(), all.end(), [](View* v) { return v->configured; })) break;
        if (Elapsed() >= kConfigureLimitMs) {
            if (error)
                *error = "the Wayland compositor " + DisplayName() + " never configured the saver's surface (within " +
                         std::to_string(kConfigureLimitMs / 1000) + " s)";
            return false;
        }
        wl_display_flush(display_);
        pollfd fd{wl_display_get_fd(display_), POLLIN, 0};
        if (wl_display_prepare_read(display_) == 0) {
            if (poll(&fd, 1, 50) > 0)
                wl_display_read_events(display_);
            else
                wl_display_cancel_read(display_);
        }
        if (wl_display_dispatch_pending(display_) < 0) {
            if (error) *error = "the Wayland compositor " + DisplayName() + " closed the connection";
            return false;
        }
    }

    if (requestedScale_ != kAutoScale && (requestedScale_ < kMinScale || requestedScale_ > kMaxScale)) {
        if (error) *error = "bad pixel scale " + std::to_string(requestedScale_);
        return false;
    }
    // The scale follows the outputs' own: each Win16 pixel about a pixel of a 96-dpi screen.
    if (requestedScale_ == kAutoScale) {
        std::vector<Rect> rects;
        for (const auto& o : outputs_)
            if (o->done) rects.push_back(o->logical());
        ScaleClues clues;
        clues.pixelDensity = density();
        clues.surface = LayOutOutputs(rects, clues.pixelDensity).host;
        for (const auto& o : outputs_)
            if (o->done && o->millimetres.width > 0 && o->mode.width > 0) {
                clues.displayDpi = o->mode.width / (o->millimetres.width / 25.4);
                break;
            }
        scale_ = PixelScale(AutoScale(clues));
    } else {
        scale_ = PixelScale(requestedScale_);
    }
    layOut();
    start_ = std::chrono::steady_clock::now();
    return true;
}

// --- Views ------------------------------------------------------------------------------------

std::unique_ptr<View> WaylandBackend::makeView(Output* output, const TopLevel* window, View* root) {
    auto view = std::make_unique<View>();
    view->backend = this;
    view->output = output;
    view->root = root;
    if (window) view->window = *window;
    view->madeAt = Elapsed();
    view->surface = wl_compositor_create_surface(compositor_);
    wl_surface_add_listener(view->surface, &Listeners::kSurface, view.get());
    // Every pixel drawn is opaque: the compositor need not blend the surface over what lies
    // below it, nor draw what it hides.
    if (wl_region* opaque = wl_compositor_create_region(compositor_)) {
        wl_region_add(opaque, 0, 0, INT32_MAX, INT32_MAX);
        wl_surface_set_opaque_region(view->surface, opaque);
        wl_region_destroy(opaque);
    }
    if (viewporter_) view->viewport = wp_viewporter_get_viewport(viewporter_, view->surface);
    if (fractionalScale_) {
        view->fractional = wp_fractional_scale_manager_v1_get_fractional_scale(fractionalScale_, view->surface);
        wp_fractional_scale_v1_add_listener(view->fractional, &Listeners::kFractional, view.get());
    }
    // A pop-up that does not meet its root (one of a dialog moved on its owner until the list
    // lies below the owner's edge) cannot be an xdg_popup: mutter dismisses one apart from its
    // parent as soon as it is shown.
    const bool apart = root && window && window->popup && !Meet(window->rect, root->window.rect);
    if (root && window && (!window->popup || apart) && subcompositor_) {
        // An owned window (a dialog over its owner, a message box), or a pop-up apart from its
        // root: a subsurface of its root at the window's own offset, so that where windows
        // overlap on the desktop they overlap on the Win16 screen, and each shows what the
        // screen has there. It is drawn at once: a subsurface has no configure of its own.
        view->subsurface = wl_subcompositor_get_subsurface(subcompositor_, view->surface, root->surface);
        wl_subsurface_set_desync(view->subsurface);
        view->configured = true;
        return view;
    }
    view->xdgSurface = xdg_wm_base_get_xdg_surface(wmBase_, view->surface);
    xdg_surface_add_listener(view->xdgSurface, &Listeners::kXdgSurface, view.get());
    if (root && window && window->popup) {
        // A pop-up (a drop-down list, a menu): placed against its root's surface, at the
        // window's offset from the root's corner. The anchor lies within the root's window
        // geometry, as the protocol asks: the point of it nearest that offset (which may be on
        // the root's right or bottom edge), and the rest of the way is the positioner's offset.
        xdg_positioner* positioner = xdg_wm_base_create_positioner(wmBase_);
        xdg_positioner_set_size(positioner, std::max(1, logicalOf(window->rect.right - window->rect.left)),
                                std::max(1, logicalOf(window->rect.bottom - window->rect.top)));
        const Point at{logicalOf(window->rect.left - root->window.rect.left),
                       logicalOf(window->rect.top - root->window.rect.top)};
        const Point anchor{std::clamp(at.x, 0, std::max(0, logicalOf(root->window.rect.width()) - 1)),
                           std::clamp(at.y, 0, std::max(0, logicalOf(root->window.rect.height()) - 1))};
        xdg_positioner_set_anchor_rect(positioner, anchor.x, anchor.y, 1, 1);
        xdg_positioner_set_offset(positioner, at.x - anchor.x, at.y - anchor.y);
        xdg_positioner_set_anchor(positioner, XDG_POSITIONER_ANCHOR_TOP_LEFT);
        xdg_positioner_set_gravity(positioner, XDG_POSITIONER_GRAVITY_BOTTOM_RIGHT);
        view->popup = xdg_surface_get_popup(view->xdgSurface, root->xdgSurface, positioner);
        xdg_positioner_destroy(positioner);
        xdg_popup_add_listener(view->popup, &Listeners::kPopup, view.get());
    } else {
        view->toplevel = xdg_surface_get_toplevel(view->xdgSurface);
        xdg_toplevel_add_listener(view->toplevel, &Listeners::kToplevel, view.get());
        xdg_toplevel_set_app_id(view->toplevel, kAppId);
        xdg_toplevel_set_title(view->toplevel, window ? window->title.c_str() : kRunTitle);
        if (output) xdg_toplevel_set_fullscreen(view->toplevel, output->output);
    }
    wl_surface_commit(view->surface);
    return view;
}

int WaylandBackend::logicalOf(int pixels) const {
    return static_cast<int>(std::lround(pixels * scale_.factor() / density()));
}

void WaylandBackend::placeSubsurfaces() {
    std::vector<View*> moved;
    for (auto& view : windowViews_) {
        if (!view->subsurface || !view->root) continue;
        const Point at{logicalOf(view->window.rect.left - view->root->window.rect.left),
                       logicalOf(view->window.rect.top - view->root->window.rect.top)};
        if (at.x == view->placedAt.x && at.y == view->placedAt.y) continue;
        view->placedAt = at;
        wl_subsurface_set_position(view->subsurface, at.x, at.y);
        if (std::find(moved.begin(), moved.end(), view->root) == moved.end()) moved.push_back(view->root);
    }
    // A subsurface's position takes effect with its root's next commit.
    for (View* root : moved)
        if (root->configured) wl_surface_commit(root->surface);
}

void WaylandBackend::viewConfigured(View& view) {
    // The configure takes effect at the next commit: while a frame is in flight (the compositor
    // may hold back its callback until the surface is placed), that is a commit of the buffer
    // already attached; otherwise the next draw's.
    if (view.configured && view.frame) wl_surface_commit(view.surface);
    view.configured = true;
    // A compositor may go on showing what it had of the surface before the configure, and then
    // repaint the output only where the surface's damage says: for a while the surface is drawn
    // whole now and then, so that the whole of it reaches the output.
    view.wholeAt = Elapsed();
    view.wholeUntil = view.wholeAt + kWholeFramesMs;
    if (view.output) {
        // A full-screen surface is as large as its output in the compositor's layout.
        const Size size = view.configuredSize;
        const Rect logical = view.output->logical();
        if (size.width > 0 && size.height > 0 && (size.width != logical.width() || size.height != logical.height()))
            view.output->xdgSize = size;
        motion_.moved(reinterpret_cast<std::uintptr_t>(view.surface));
        layoutChanged_ = true;
    }
    view.pending.addAll();
}

double WaylandBackend::density() const {
    std::vector<int> scales;
    for (const auto& o : outputs_)
        if (o->done) scales.push_back(o->scale);
    std::vector<std::uint32_t> preferred;
    for (View* v : views()) preferred.push_back(v->preferred120);
    return SurfaceDensity(scales, preferred);
}

std::vector<View*> WaylandBackend::views() const {
    std::vector<View*> all;
    for (const auto& [o, v] : outputViews_) all.push_back(v.get());
    for (const auto& v : windowViews_)
        if (v) all.push_back(v.get());  // (none is null but while topLevelsChanged rebuilds them)
    return all;
}

View* WaylandBackend::viewOf(wl_surface* surface) const {
    if (!surface) return nullptr;
    for (View* v : views())
        if (v->surface == surface) return v;
    return nullptr;
}

void WaylandBackend::fitView(View& view, const Rect& host) {
    if (view.host == host) return;
    view.host = host;
    view.screen = scale_.covering(host);
    view.screen = Intersect(view.screen, {0, 0, size_.width, size_.height});
    if (view.black) view.screen = {};  // shows none of the screen, even where it overlaps it
    view.pending = DirtyRegion(size_);
    view.pending.addAll();
    // Remade at the new size (and at the screen's, for their stale parts); the one shown stays
    // until the compositor has the next.
    for (auto& b : view.buffers)
        if (b->busy()) view.retired.push_back(std::move(b));
    view.buffers.clear();
}

void WaylandBackend::layOut() {
    layoutChanged_ = false;
    const double d = density();
    std::vector<Rect> rects;
    for (const auto& o : outputs_)
        if (o->done) rects.push_back(o->logical());
    const OutputLayout layout = LayOutOutputs(rects, d);
    const Size before = size_;
    host_ = layout.host.width > 0 ? layout.host : Size{640, 480};
    size_ = scale_.toScreen(host_);
    const bool resized = size_.width != before.width || size_.height != before.height;
    if (resized) dirty_ = DirtyRegion(size_);
    if (resized && screen_) screenResized(size_);
    if (resized) {
        for (View* v : views()) v->host = {};  // fitted afresh below
    }

    for (auto& [output, view] : outputViews_) {
        Rect part;
        bool screen = false;
        std::size_t i = 0;
        for (const auto& o : outputs_) {
            if (!o->done) continue;
            if (o.get() == output) part = layout.parts[i], screen = i == layout.screen;
            ++i;
        }
        const Rect logical = output->logical();
        view->logicalSize = {logical.width(), logical.height()};
        if (view->black == screen) view->host = {};  // it changes roles: fitted afresh
        view->black = !screen;
        fitView(*view, part);
    }
    for (auto& view : windowViews_) {
        const Rect host = scale_.toHost(view->window.rect);
        view->logicalSize = {std::max(1, static_cast<int>(std::lround(host.width() / d))),
                             std::max(1, static_cast<int>(std::lround(host.height() / d)))};
        fitView(*view, host);
    }
    if (resized) dirty_.addAll();
}

void WaylandBackend::attach(const Framebuffer& screen) {
    screen_ = &screen;
    dirty_ = DirtyRegion(size_);
    dirty_.addAll();
}

std::uint32_t WaylandBackend::systemTicks() {
    timespec since{};
    if (clock_gettime(CLOCK_BOOTTIME, &since) != 0) return now();
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(since.tv_sec) * 1000u +
                                      static_cast<std::uint64_t>(since.tv_nsec) / 1000000u);
}

std::optional<std::uint32_t> WaylandBackend::nextFrameAt() const {
    if (!screen_ || !dirty_.empty()) return std::nullopt;
    const std::uint32_t now = Elapsed();
    std::optional<std::uint32_t> next;
    for (const View* view : views()) {
        if (view->black || view->host.empty()) continue;
        if (!view->configured || !view->frameDoneAt) return std::nullopt;
        std::uint32_t at = 0;
        if (view->frame) {
            // What is drawn now waits for the frame in flight, whose callback comes with the
            // refresh after its commit; one that is late is waited for a refresh at a time.
            at = refreshAfter(*view, view->frameAt);
            if (static_cast<std::int32_t>(at - now) <= 0) at = refreshAfter(*view, now);
        } else {
            if (!view->pending.empty() || !spentAt_) return std::nullopt;
            at = refreshAfter(*view, *spentAt_);
        }
        next = next ? std::min(*next, at) : at;
    }
    return next;
}

std::uint32_t WaylandBackend::refreshAfter(const View& view, std::uint32_t from) const {
    const std::uint32_t anchor = *view.frameDoneAt;
    const auto since = static_cast<std::int32_t>(from - anchor);
    if (since < 0) return anchor;
    const std::uint64_t periodUs = view.refreshUs();
    const std::uint64_t refreshes = static_cast<std::uint64_t>(since) * 1000 / periodUs + 1;
    return anchor + static_cast<std::uint32_t>(CeilDiv<std::uint64_t>(refreshes * periodUs, 1000)) + kFrameMarginMs;
}

int WaylandBackend::gatherMs() const {
    int longest = kGatherMs;
    for (const View* view : views())
        if (!view->black)
            longest = std::max(longest, static_cast<int>(CeilDiv<std::uint32_t>(view->refreshUs(), 1000) + kFrameMarginMs));
    return longest;
}

std::uint32_t WaylandBackend::frameTime(std::uint32_t compositorMs) const {
    const std::uint32_t now = Elapsed();
    timespec mono{};
    if (clock_gettime(CLOCK_MONOTONIC, &mono) != 0) return now;
    const auto monoMs = static_cast<std::uint32_t>(static_cast<std::uint64_t>(mono.tv_sec) * 1000u +
                                                   static_cast<std::uint64_t>(mono.tv_nsec) / 1000000u);
    const std::uint32_t age = monoMs - compositorMs;
    return age <= std::min<std::uint32_t>(now, kFrameWaitMs) ? now - age : now;
}

void WaylandBackend::present() {
    if (!screen_) return;
    if (dirty_.empty()) {
        // A timer's wake that drew nothing still spends its refresh: the ticks after it in that
        // refresh wait for the next one (nextRefreshAt), so steps that draw nothing (a
        // formation off the screen) come once a frame, not once a tick.
        if (std::exchange(stepWake_, false)) spentAt_ = Elapsed();
        return;
    }
    stepWake_ = false;
    for (View* view : views()) {
        for (const Rect& r : dirty_.rects()) {
            if (const Rect in = Intersect(r, view->screen); !in.empty()) view->pending.add(in);
        }
    }
    dirty_.clear();
    flushViews();
}

void WaylandBackend::flushViews() {
    if (!screen_ || !failure_.empty()) return;
    for (View* view : views()) draw(*view);
    wl_display_flush(display_);
}

void WaylandBackend::draw(View& view) {
    std::erase_if(view.retired, [](const auto& b) { return !b->busy(); });
    // The compositor has not yet shown the last frame: the changes wait for its callback. A
    // compositor may hold a callback back for a surface it does not show (or not yet: while it
    // places it); after kFrameWaitMs the surface is drawn anyway, so no surface stays without
    // its pixels.
    if (view.frame && Elapsed() - view.frameAt >= kFrameWaitMs) {
        wl_callback_destroy(view.frame);
        view.frame = nullptr;
    }
    if (!view.configured || view.frame || view.host.empty()) return;
    if (const std::uint32_t at = Elapsed(); at < view.wholeUntil && at >= view.wholeAt) {
        view.pending.addAll();
        view.wholeAt = at + kWholeEveryMs;
    }
    if (view.black) {
        drawBlack(view);
        return;
    }
    if (view.pending.empty()) return;
    const Size size{view.host.width(), view.host.height()};
    // The free buffer with the least to catch up on: the one shown last, where the compositor
    // let go of it already.
    ShmBuffer* buffer = nullptr;
    for (auto& b : view.buffers)
        if (!b->busy() && (!buffer || b->stale().rects().size() < buffer->stale().rects().size())) buffer = b.get();
    if (!buffer) {
        if (view.buffers.size() >= 2) return;  // both held; the next release brings a draw
        std::string error;
        auto made = ShmBuffer::Make(shm_, size, size_, &error);
        if (!made) {
            failure_ = error;
            return;
        }
        buffer = made.get();
        view.buffers.push_back(std::move(made));
    }
    // The buffer catches up on what changed since it was last shown (its stale part, with this
    // frame's changes, each pixel copied once), but only what changed since the last frame is
    // damage: the rest the compositor has already shown.
    auto toBuffer = [&](const Rect& in) {
        return Point{in.left * scale_.factor() - view.host.left, in.top * scale_.factor() - view.host.top};
    };
    DirtyRegion& copy = buffer->stale();
    for (const Rect& r : view.pending.rects()) copy.add(r);
    for (const Rect& r : copy.rects())
        if (const Rect in = Intersect(r, view.screen); !in.empty())
            ScaleToHost(*screen_, in, scale_, buffer->pixels(), buffer->pitch(), size, toBuffer(in), ShmBuffer::kOpaque);
    copy.clear();
    for (const Rect& r : view.pending.rects())
        if (const Rect in = Intersect(r, view.screen); !in.empty())
            if (const Rect damage = ScaledArea(*screen_, in, scale_, size, toBuffer(in)); !damage.empty())
                wl_surface_damage_buffer(view.surface, damage.left, damage.top, damage.width(), damage.height());
    for (auto& b : view.buffers)
        if (b.get() != buffer)
            for (const Rect& r : view.pending.rects()) b->stale().add(r);
    view.pending.clear();

    setDestination(view, size);
    if (view.toplevel && !view.output) {
        // Its own size, whatever its owned windows' subsurfaces reach beyond it.
        xdg_surface_set_window_geometry(view.xdgSurface, 0, 0, view.logicalSize.width, view.logicalSize.height);
        // A dialog keeps its size: the compositor floats it instead of tiling it.
        xdg_toplevel_set_min_size(view.toplevel, view.logicalSize.width, view.logicalSize.height);
        xdg_toplevel_set_max_size(view.toplevel, view.logicalSize.width, view.logicalSize.height);
    }
    commitBuffer(view, *buffer);
}

void WaylandBackend::setDestination(View& view, Size buffer) {
    // Both stay with the surface from one commit to the next: told again only when they change.
    if (view.viewport) {
        // Unset where the buffer is the surface's size: it is shown one to one anyway.
        const bool oneToOne = view.logicalSize.width == buffer.width && view.logicalSize.height == buffer.height;
        const Size destination = oneToOne ? Size{-1, -1} : view.logicalSize;
        if (view.destination == destination) return;
        view.destination = destination;
        wp_viewport_set_destination(view.viewport, destination.width, destination.height);
    } else {
        const int d = std::max(1, static_cast<int>(std::lround(density())));
        if (compositorVersion_ < 3 || (view.destination && view.destination->width == d)) return;
        view.destination = Size{d, d};
        wl_surface_set_buffer_scale(view.surface, d);
    }
}

void WaylandBackend::drawBlack(View& view) {
    // One buffer, filled once: drawn again only at a new size (fitView drops it). A configure or
    // an enter asks for the whole surface again; that is the same buffer attached once more.
    const bool fresh = view.buffers.empty();
    if (!fresh && view.pending.empty()) return;
    view.pending.clear();
    const Size size{view.host.width(), view.host.height()};
    if (fresh) {
        std::string error;
        auto made = ShmBuffer::Make(shm_, size, size_, &error);
        if (!made) {
            failure_ = error;
            return;
        }
        std::fill_n(made->pixels(), static_cast<std::size_t>(size.width) * size.height, ShmBuffer::kOpaque);
        made->stale().clear();
        view.buffers.push_back(std::move(made));
    }
    wl_surface_damage_buffer(view.surface, 0, 0, size.width, size.height);
    setDestination(view, size);
    commitBuffer(view, *view.buffers.front());
}

void WaylandBackend::commitBuffer(View& view, ShmBuffer& buffer) {
    wl_surface_attach(view.surface, buffer.buffer(), 0, 0);
    view.frame = wl_surface_frame(view.surface);
    view.frameAt = Elapsed();
    wl_callback_add_listener(view.frame, &Listeners::kFrame, &view);
    wl_surface_commit(view.surface);
    buffer.attached();
}

void WaylandBackend::topLevelsChanged(const std::vector<TopLevel>& windows) {
    if (!desktop_) return;
    auto forget = [&](View* view) {
        if (pointerView_ == view) pointerView_ = nullptr;
        if (keyboardView_ == view) keyboardView_ = nullptr;
        if (activeView_ == view) activeView_ = nullptr;
        if (drag_ && drag_->window == view->window.handle) drag_.reset();
    };
    auto drop = [&](std::vector<std::unique_ptr<View>>& list) {
        // A surface's pop-ups and subsurfaces go before it.
        for (auto& v : list)
            if (v && v->root) forget(v.get()), v.reset();
        for (auto& v : list)
            if (v) forget(v.get()), v.reset();
        list.clear();
    };
    std::vector<std::unique_ptr<View>> kept;  // bottom-most first, so owners come before pop-ups
    std::vector<std::unique_ptr<View>> remade;
    for (auto w = windows.rbegin(); w != windows.rend(); ++w) {
        const TopLevel& window = *w;
        // The top-level surface of the window's owner, if it has one shown.
        View* root = nullptr;
        for (auto& k : kept)
            if (window.owner && k->window.handle == window.owner) root = k->root ? k->root : k.get();
        auto it = std::find_if(windowViews_.begin(), windowViews_.end(),
                               [&](const auto& v) { return v && v->window.handle == window.handle; });
        std::unique_ptr<View> view;
        if (it != windowViews_.end()) view = std::move(*it);
        // A pop-up is placed when it is made: one that moved against its owner is made again,
        // as is a window whose owner's surface is another.
        if (view && (view->window.popup != window.popup || view->root != root ||
                     (window.popup && view->window.rect != window.rect)))
            remade.push_back(std::move(view));
        if (!view) {
            view = makeView(nullptr, &window, root);
        } else if (view->window.title != window.title && view->toplevel) {
            xdg_toplevel_set_title(view->toplevel, window.title.c_str());
        }
        view->window = window;
        kept.push_back(std::move(view));
    }
    drop(remade);
    drop(windowViews_);
    std::reverse(kept.begin(), kept.end());
    windowViews_ = std::move(kept);
    layOut();
    placeSubsurfaces();
}

// --- Input ------------------------------------------------------------------------------------

double WaylandBackend::hostPerLogical(const View* view) const {
    return view && view->logicalSize.width > 0 ? static_cast<double>(view->host.width()) / view->logicalSize.width
                                               : density();
}

Point WaylandBackend::screenPoint(const View& view, double x, double y) const {
    const double d = hostPerLogical(&view);
    const Point host{view.host.left + static_cast<int>(std::floor(x * d)),
                     view.host.top + static_cast<int>(std::floor(y * d))};
    return scale_.toScreen(host);
}

void WaylandBackend::pointerEnter(std::uint32_t serial, wl_surface* surface, double x, double y) {
    pointerSerial_ = serial;
    pointerView_ = viewOf(surface);
    motion_.enter(reinterpret_cast<std::uintptr_t>(surface), x, y);
    showCursor();
    if (!pointerView_) return;
    // In configure mode the pointer is where it is; in run mode an enter is no motion, and the
    // first one only says where the pointer starts.
    const bool first = !cursorPlaced_;
    if (desktop_ || first) cursor_ = screenPoint(*pointerView_, x, y);
    cursorPlaced_ = true;
    // The first enter tells the layer where the pointer is, as a window system's first report
    // of it does (a saver takes its start from it); later ones tell nothing.
    if (desktop_ || first) {
        InputEvent event = Event(InputEvent::Kind::MouseMove);
        event.position = cursor_;
        queue_.push_back(event);
    }
}

void WaylandBackend::pointerMotion(double x, double y) {
    motion_.motion(x, y);
    if (pointerView_) pendingMove_ = screenPoint(*pointerView_, x, y);
    if (seatVersion_ < 5) pointerFrame();
}

void WaylandBackend::pointerFrame() {
    const bool own = motion_.frame();
    if (drag_ && (pendingMove_ || drag_->moved)) {
        if (pendingMove_) cursor_ = *pendingMove_;
        InputEvent event = Event(InputEvent::Kind::Moved);
        event.window = drag_->window;
        if (drag_->relative) {
            const double d = hostPerLogical(pointerView_) / scale_.factor();
            event.position = {drag_->corner.x + static_cast<int>(std::lround(drag_->dx * d)),
                              drag_->corner.y + static_cast<int>(std::lround(drag_->dy * d))};
        } else {
            event.position = {cursor_.x - drag_->offset.x, cursor_.y - drag_->offset.y};
        }
        drag_->moved = false;
        queue_.push_back(event);
    } else if (pendingMove_ && (own || desktop_)) {
        cursor_ = *pendingMove_;
        InputEvent event = Event(InputEvent::Kind::MouseMove);
        event.position = cursor_;
        queue_.push_back(event);
    }
    pendingMove_.reset();
    if (wheelNotches_ != 0) {
        InputEvent event = Event(InputEvent::Kind::Wheel);
        event.wheel = wheelNotches_;
        event.position = cursor_;
        queue_.push_back(event);
        wheelNotches_ = 0;
    }
    discreteSeen_ = false;
}

void WaylandBackend::pointerButton(std::uint32_t serial, std::uint32_t button, bool pressed) {
    if (!pointerView_) return;
    buttonSerial_ = serial;
    if (pendingMove_) cursor_ = *pendingMove_;
    View& view = *pointerView_;
    if (!pressed && button == BTN_LEFT && drag_) {
        drag_.reset();
        return;
    }
    // A press on a dialog's caption (not its system-menu box) moves it: a top-level surface is
    // the compositor's to move, an owned window's subsurface is moved here, following the
    // pointer on its root.
    if (pressed && button == BTN_LEFT && desktop_ && !view.window.popup && seat_) {
        const Rect c = view.window.caption, m = view.window.systemMenu;
        const Point p = cursor_;
        auto inside = [&](const Rect& r) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; };
        if (inside(c) && !inside(m)) {
            if (view.toplevel) {
                xdg_toplevel_move(view.toplevel, seat_, serial);
                return;
            }
            drag_ = Drag{view.window.handle, Point{p.x - view.window.rect.left, p.y - view.window.rect.top},
                         Point{view.window.rect.left, view.window.rect.top}};
            return;
        }
    }
    InputEvent event = Event(pressed ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp);
    event.button = ButtonOf(button);
    event.position = cursor_;
    queue_.push_back(event);
}

void WaylandBackend::pointerAxis(std::uint32_t axis, double value, std::optional<int> discrete) {
    if (axis != WL_POINTER_AXIS_VERTICAL_SCROLL) return;
    // Whole notches; positive away from the user, where Wayland's values grow towards the user.
    // A wheel tells its notches (axis_discrete, before the axis event of the same frame); a
    // smooth axis counts one notch for each 10 units, as libinput reports a wheel's notch.
    if (discrete) {
        discreteSeen_ = true;
        wheelNotches_ -= *discrete;
        return;
    }
    if (discreteSeen_) return;
    constexpr double kNotch = 10.0;
    wheelValue_ += value;
    while (wheelValue_ >= kNotch) wheelValue_ -= kNotch, --wheelNotches_;
    while (wheelValue_ <= -kNotch) wheelValue_ += kNotch, ++wheelNotches_;
    if (seatVersion_ < 5) pointerFrame();
}

void WaylandBackend::showCursor() {
    if (!pointer_ || !pointerSerial_) return;
    wl_cursor* cursor = cursorVisible_ && cursorTheme_ ? wl_cursor_theme_get_cursor(cursorTheme_, "left_ptr") : nullptr;
    if (!cursor || cursor->image_count == 0) {
        wl_pointer_set_cursor(pointer_, pointerSerial_, nullptr, 0, 0);
        return;
    }
    wl_cursor_image* image = cursor->images[0];
    wl_surface_attach(cursorSurface_, wl_cursor_image_get_buffer(image), 0, 0);
    wl_surface_damage(cursorSurface_, 0, 0, static_cast<int>(image->width), static_cast<int>(image->height));
    wl_surface_commit(cursorSurface_);
    wl_pointer_set_cursor(pointer_, pointerSerial_, cursorSurface_, static_cast<int>(image->hotspot_x),
                          static_cast<int>(image->hotspot_y));
}

void WaylandBackend::setCursorVisible(bool visible) {
    if (visible == cursorVisible_) return;
    cursorVisible_ = visible;
    showCursor();
}

void WaylandBackend::keymap(std::uint32_t format, int fd, std::uint32_t size) {
    if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || !xkb_) {
        close(fd);
        return;
    }
    void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (text == MAP_FAILED) return;
    xkb_keymap* keymap = xkb_keymap_new_from_buffer(xkb_, static_cast<const char*>(text), strnlen(static_cast<const char*>(text), size),
                                                    XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    munmap(text, size);
    if (!keymap) return;
    if (keyState_) xkb_state_unref(keyState_);
    if (keymap_) xkb_keymap_unref(keymap_);
    keymap_ = keymap;
    keyState_ = xkb_state_new(keymap_);
}

void WaylandBackend::keyboardFocus(wl_surface* surface, bool entered) {
    repeatKey_.reset();
    View* view = viewOf(surface);
    if (entered) {
        keyboardView_ = view;
        focusLeft_ = false;
        // The compositor may leave and enter again where the focus already is (a new keyboard
        // on the seat, as a virtual keyboard's): the window is still the active one.
        if (activeView_ == view && view) return;
        activeView_ = view;
        InputEvent event = Event(InputEvent::Kind::Activate);
        // The keyboard comes to a top-level surface: the window activated is the topmost of its
        // tree (a dialog over its owner), not a pop-up.
        for (const auto& v : windowViews_)
            if (view && !v->window.popup && (v.get() == view || v->root == view)) {
                event.window = v->window.handle;
                break;
            }
        if (view && !desktop_) event.window = view->window.handle;
        queue_.push_back(event);
    } else {
        if (keyboardView_ != view && keyboardView_) return;
        keyboardView_ = nullptr;
        // The focus moving between two of ours leaves one and enters the other in one burst:
        // only a leave that no enter follows is a loss of the focus.
        focusLeft_ = true;
    }
}

void WaylandBackend::key(std::uint32_t code, bool pressed) {
    HostKey host;
    host.place = PlaceOfEvdevKey(code);
    std::string text;
    const xkb_keycode_t keycode = code + 8;  // evdev to XKB
    if (keyState_) {
        host.place = PlaceOfKey(code, xkb_state_key_get_one_sym(keyState_, keycode));
        // The character of the key's first level, as the layout prints it unshifted.
        const xkb_keysym_t* syms = nullptr;
        const xkb_layout_index_t layout = xkb_state_key_get_layout(keyState_, keycode);
        if (layout != XKB_LAYOUT_INVALID &&
            xkb_keymap_key_get_syms_by_level(keymap_, keycode, layout, 0, &syms) > 0)
            host.character = xkb_keysym_to_utf32(syms[0]);
        host.shift = xkb_state_mod_name_is_active(keyState_, XKB_MOD_NAME_SHIFT, XKB_STATE_MODS_EFFECTIVE) > 0;
        host.ctrl = xkb_state_mod_name_is_active(keyState_, XKB_MOD_NAME_CTRL, XKB_STATE_MODS_EFFECTIVE) > 0;
        host.numLock = xkb_state_mod_name_is_active(keyState_, XKB_MOD_NAME_NUM, XKB_STATE_MODS_EFFECTIVE) > 0;
        char utf8[64];
        if (xkb_state_key_get_utf8(keyState_, keycode, utf8, sizeof utf8) > 0) text = utf8;
    }
    const bool alt = keyState_ && xkb_state_mod_name_is_active(keyState_, XKB_MOD_NAME_ALT, XKB_STATE_MODS_EFFECTIVE) > 0;
    InputEvent event = Event(pressed ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp);
    event.vk = VirtualKeyOf(host);
    event.shift = host.shift;
    event.ctrl = host.ctrl;
    event.alt = alt;
    queue_.push_back(event);
    // Typed text: printable characters, without Ctrl or Alt (those are commands).
    const bool printable = !text.empty() && static_cast<unsigned char>(text[0]) >= 0x20 && text != "\x7f";
    if (pressed && textInput_ && printable && !host.ctrl && !alt) {
        InputEvent typed = Event(InputEvent::Kind::Text);
        typed.text = text;
        queue_.push_back(typed);
    }
    if (pressed && keymap_ && xkb_keymap_key_repeats(keymap_, keycode) && repeatRate_ > 0) {
        repeatKey_ = code;
        repeatAt_ = Elapsed() + static_cast<std::uint32_t>(std::max(0, repeatDelay_));
    } else if (!pressed && repeatKey_ == code) {
        repeatKey_.reset();
    }
}

std::optional<std::uint32_t> WaylandBackend::repeatDue() const {
    if (!repeatKey_) return std::nullopt;
    return repeatAt_;
}

std::optional<InputEvent> WaylandBackend::waitEvent(std::optional<std::uint32_t> deadline) {
    // A wait whose deadline has come is the layer looking for input on its way to what is due: its
    // drawing is not done, so nothing is drawn before it returns.
    const bool looking = deadline && Elapsed() >= *deadline;
    for (;;) {
        if (layoutChanged_) layOut();
        if (!queue_.empty()) {
            InputEvent event = queue_.front();
            queue_.pop_front();
            stepWake_ = false;
            return event;
        }
        if (!failure_.empty()) return Event(InputEvent::Kind::Quit);
        for (View* view : views())
            if (!view->configured && Elapsed() - view->madeAt > kConfigureLimitMs) {
                failure_ = "the Wayland compositor " + DisplayName() +
                           " never configured a surface of the saver (within " +
                           std::to_string(kConfigureLimitMs / 1000) + " s)";
                return Event(InputEvent::Kind::Quit);
            }
        if (!looking) flushViews();

        // Until the deadline, the next key repeat, or a surface's limit for its configure.
        std::optional<std::uint32_t> until = deadline;
        auto sooner = [&](std::uint32_t at) { until = until ? std::min(*until, at) : at; };
        if (auto repeat = repeatDue()) sooner(*repeat);
        for (View* view : views())
            if (!view->configured)
                sooner(view->madeAt + kConfigureLimitMs + 1);
            else if (view->frame && !view->pending.empty() && !looking)
                sooner(view->frameAt + kFrameWaitMs);

        while (wl_display_prepare_read(display_) != 0) wl_display_dispatch_pending(display_);
        if (!queue_.empty() || layoutChanged_) {
            wl_display_cancel_read(display_);
            continue;
        }
        const int fd = wl_display_get_fd(display_);
        const bool flushed = wl_display_flush(display_) >= 0 || errno != EAGAIN;
        const std::uint32_t at = Elapsed();
        const int timeout = !until ? -1 : *until <= at ? 0 : static_cast<int>(std::min<std::uint32_t>(*until - at, 0x7FFFFFFF));
        // A wake that comes within a frame anyway (an animation's next step, the next frame
        // callback's) reads what the compositor sent meanwhile (buffer releases, frame
        // callbacks, input): a steady animation wakes once a frame, not also for each event of
        // each frame. Input waits for that wake, at most a frame.
        const bool gather = timeout >= 0 && timeout <= gatherMs() && flushed;
        pollfd fds[2] = {{gather ? -1 : fd, static_cast<short>(POLLIN | (flushed ? 0 : POLLOUT)), 0},
                         {signals_ ? signals_->fd() : -1, POLLIN, 0}};
        int ready = poll(fds, 2, timeout);
        if (gather) {
            fds[0] = {fd, POLLIN, 0};
            ready = std::max(ready, 0) + poll(fds, 1, 0);
        }
        if (ready > 0 && (fds[0].revents & POLLIN))
            wl_display_read_events(display_);
        else
            wl_display_cancel_read(display_);
        if (wl_display_dispatch_pending(display_) < 0 || (ready > 0 && (fds[0].revents & (POLLERR | POLLHUP)))) {
            failure_ = "the Wayland compositor " + DisplayName() + " went away";
            return Event(InputEvent::Kind::Quit);
        }
        if (focusLeft_) {
            focusLeft_ = false;
            activeView_ = nullptr;
            queue_.push_back(Event(InputEvent::Kind::Deactivate));
        }
        if (ready > 0 && (fds[1].revents & POLLIN) && signals_->take()) return Event(InputEvent::Kind::Quit);
        if (repeatKey_ && Elapsed() >= repeatAt_) {
            const std::uint32_t code = *repeatKey_;
            const std::uint32_t next = repeatAt_ + static_cast<std::uint32_t>(1000 / std::max(1, repeatRate_));
            key(code, true);  // a further key-down (and its text), as a held key repeats
            repeatKey_ = code;
            repeatAt_ = std::max(next, Elapsed());
        }
        if (queue_.empty() && !layoutChanged_ && deadline && Elapsed() >= *deadline) {
            stepWake_ = true;
            return std::nullopt;
        }
    }
}

}  // namespace

bool WaylandAvailable(std::string* why) {
    if (CheckedDisplay()) wl_display_disconnect(CheckedDisplay());
    CheckedDisplay() = Connect(why);
    return CheckedDisplay() != nullptr;
}

std::unique_ptr<Backend> CreateWaylandBackend(const BackendOptions& options, std::string* error) {
    wl_display* display = std::exchange(CheckedDisplay(), nullptr);
    if (!display) display = Connect(error);
    if (!display) return nullptr;
    if (options.hostWindow) {
        if (error) *error = "hack mode draws into an X window: the wayland host has none";
        wl_display_disconnect(display);
        return nullptr;
    }
    auto backend = std::make_unique<WaylandBackend>(display, options);
    if (!backend->open(error)) return nullptr;
    return backend;
}

}  // namespace win16::host::wayland

namespace win16::host {

const Bootstrap kWaylandBootstrap{"wayland", &wayland::WaylandAvailable, &wayland::CreateWaylandBackend};

}  // namespace win16::host
