// The sdl host: the Win16 screen in an SDL window, input from SDL events, sound through an SDL
// audio device.
//
// Run mode gives one borderless window over the whole display, on top, with the mouse and the
// keyboard grabbed for as long as the window exists, so that every input reaches the saver until
// it ends. The window spans every display: the Win16 screen is the union of their bounds. With
// BackendOptions::window the screen is an ordinary 800 x 600 window instead, with no grab, so that
// the desktop stays usable while trying things out.
//
// With BackendOptions::desktopWindows (configure mode) there is no window for the screen: each
// visible top-level window of the layer is a window of its own on the desktop (see
// DesktopWindows), the screen is as large as the desktop, and mouse positions in a window are
// the screen's (the window's place plus the point inside it). Closing one of them asks its
// top-level window to close; giving one the focus activates it.
//
// With BackendOptions::hostWindow (hack mode) the screen is another program's X window, adopted
// and never mapped, moved or grabbed by us: its size is the screen's, and follows it when it is
// resized. That program (a screen locker) owns input: none is taken from the window, the
// pointer is neither moved nor hidden, and the session ends only by a signal (SDL_QUIT) or when
// the window goes away, which failure() then tells.
//
// Presenting copies only the invalidated rectangles into the window surface, and at most once per
// display refresh; a present that comes too early is kept and done by waitEvent when the refresh
// is due, so the last frame always reaches the screen.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/backend.h"
#include "host/sdl/desktop_windows.h"
#include "host/sdl/dirty_region.h"
#include "host/sdl/foreign_window.h"
#include "host/sdl/present_pacer.h"
#include "host/sdl/sdl_audio.h"
#include "host/sdl/sdl_subsystem.h"

struct SDL_Window;
struct SDL_Rect;
union SDL_Event;

namespace win16::host::sdl {

// The size of the Win16 screen in window mode.
constexpr Size kWindowModeSize{800, 600};

class SdlBackend final : public Backend {
public:
    // Opens the window; nullptr with `error` when SDL or the window cannot be set up.
    static std::unique_ptr<SdlBackend> Create(const BackendOptions& options, std::string* error);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    std::string_view name() const override { return "sdl"; }
    Size screenSize() const override { return size_; }
    void attach(const Framebuffer& screen) override;
    std::uint32_t now() override;
    std::optional<InputEvent> waitEvent(std::optional<std::uint32_t> deadline) override;
    void invalidate(const Rect& dirty) override { dirty_.add(dirty); }
    void present() override;
    void playSound(std::shared_ptr<const Pcm> sound) override { audio_->play(std::move(sound)); }
    // The sound output, for the tests.
    const SdlAudio& audio() const { return *audio_; }
    Point cursorPos() const override;
    void setCursorPos(Point point) override;
    void setCursorVisible(bool visible) override;
    void setTextInput(bool enabled) override;
    std::string failure() const override { return failure_; }
    void topLevelsChanged(const std::vector<TopLevel>& windows) override;

    // The window that shows the screen, and whether it is the grabbed full-screen one.
    SDL_Window* window() const { return window_; }
    bool fullScreen() const { return fullScreen_; }
    // Whether the window is another program's (hack mode).
    bool adopted() const { return foreign_ != nullptr; }
    // The windows of configure mode on the desktop; null in the other modes.
    const DesktopWindows* desktopWindows() const { return desktop_.get(); }
    // How often presents may happen.
    PresentPacer::Clock::duration refreshInterval() const { return pacer_.interval(); }

private:
    SdlBackend() = default;
    bool open(const BackendOptions& options, std::string* error);
    bool adopt(std::uint32_t id, std::string* error);
    // Configure mode: `screen` is the desktop's place, with no window for it.
    bool openDesktop(const SDL_Rect& screen);
    // The window's size in pixels changed: the screen follows.
    void followWindowSize();

    std::optional<InputEvent> translate(const SDL_Event& event);
    std::optional<InputEvent> desktopWindowEvent(const SDL_Event& event);
    // A point in SDL's window `windowId` on the screen; nothing for a window no longer ours.
    std::optional<Point> onScreen(std::uint32_t windowId, Point local) const;
    void presentIfDue();
    void copyToWindow();
    // How long SDL may wait for an event: until the deadline or the next due present,
    // -1 for no limit.
    int waitTimeout(std::optional<std::uint32_t> deadline);

    std::unique_ptr<SdlSubsystem> video_;
    SDL_Window* window_ = nullptr;
    std::uint32_t windowId_ = 0;
    bool fullScreen_ = false;
    Size size_;
    std::uint64_t startTicks_ = 0;
    const Framebuffer* screen_ = nullptr;
    DirtyRegion dirty_{Size{}};
    PresentPacer pacer_{0};
    Point lastMouse_;
    std::unique_ptr<SdlAudio> audio_ = std::make_unique<SdlAudio>();
    std::unique_ptr<ForeignWindow> foreign_;
    std::unique_ptr<DesktopWindows> desktop_;
    SDL_Window* wakeTarget_ = nullptr;  // hack mode: see adopt()
    std::string failure_;
};

// The Win16 screen's place on the desktop in run mode: the smallest rectangle that holds every
// one of `displays` (their bounds, as SDL gives them); empty for none.
Rect SpanOfDisplays(const std::vector<Rect>& displays);

}  // namespace win16::host::sdl
