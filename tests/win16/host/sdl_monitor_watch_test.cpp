// Run mode's windows follow the X display's monitors while the screen keeps its size: the test
// splits the server's screen into two RandR monitors (the right one primary), then deletes them
// one by one, as xrandr --setmonitor and --delmonitor do, and checks after each change that the
// saver's window lies over the primary with the screen at its size, and that a black window of
// its own lies over the other monitor, or none when there is no other. tests/sdl/monitor_changes.sh
// shows the same on screenshots.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "host/backend.h"
#include "host/sdl/sdl_backend.h"

namespace {

namespace sdl = win16::host::sdl;
using win16::host::Rect;
using win16::host::Size;

class SdlMonitorWatch : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY (CI runs this under xvfb-run)";
        // A connection of the test's own, which sets the monitors as xrandr would.
        other_ = XOpenDisplay(nullptr);
        ASSERT_NE(other_, nullptr);
        int events = 0, errors = 0, major = 0, minor = 0;
        ASSERT_TRUE(XRRQueryExtension(other_, &events, &errors) && XRRQueryVersion(other_, &major, &minor));
        ASSERT_TRUE(major > 1 || minor >= 5) << "the X server has RandR " << major << "." << minor << ", no monitors";
        root_ = DefaultRootWindow(other_);
        screen_ = {DisplayWidth(other_, DefaultScreen(other_)), DisplayHeight(other_, DefaultScreen(other_))};
        XRRScreenResources* resources = XRRGetScreenResourcesCurrent(other_, root_);
        ASSERT_NE(resources, nullptr);
        ASSERT_GT(resources->noutput, 0);
        output_ = resources->outputs[0];
        XRRFreeScreenResources(resources);

        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        auto created = win16::host::kSdlBootstrap.create({}, &error);
        ASSERT_TRUE(created) << error;
        backend_.reset(static_cast<sdl::SdlBackend*>(created.release()));
        ASSERT_TRUE(backend_->fullScreen());
        backend_->onScreenResize([this](Size size) { resized_.push_back(size); });
        pump();
    }

    void TearDown() override {
        backend_.reset();
        if (!other_) return;
        // The monitors of the test's own that a failed check left (deleting another is an error).
        int count = 0;
        XRRMonitorInfo* monitors = XRRGetMonitors(other_, root_, False, &count);
        for (int i = 0; i < count; ++i)
            for (const char* name : kNames)
                if (monitors[i].name == XInternAtom(other_, name, False)) XRRDeleteMonitor(other_, root_, monitors[i].name);
        if (monitors) XRRFreeMonitors(monitors);
        XSync(other_, False);
        XCloseDisplay(other_);
    }

    // Defines monitor `name` over `rect`, holding the screen's output when `withOutput`.
    void setMonitor(const char* name, const Rect& rect, bool primary, bool withOutput) {
        XRRMonitorInfo* monitor = XRRAllocateMonitor(other_, withOutput ? 1 : 0);
        monitor->name = XInternAtom(other_, name, False);
        monitor->primary = primary;
        monitor->x = rect.left;
        monitor->y = rect.top;
        monitor->width = rect.width();
        monitor->height = rect.height();
        monitor->mwidth = rect.width() / 4;
        monitor->mheight = rect.height() / 4;
        if (withOutput) monitor->outputs[0] = output_;
        XRRSetMonitor(other_, root_, monitor);
        XRRFreeMonitors(monitor);
        XSync(other_, False);
    }
    void deleteMonitor(const char* name) {
        XRRDeleteMonitor(other_, root_, XInternAtom(other_, name, False));
        XSync(other_, False);
    }

    // Reads events for a fifth of a second.
    void pump() {
        const std::uint32_t deadline = backend_->now() + 200;
        while (backend_->now() < deadline) backend_->waitEvent(deadline);
    }
    static Rect Place(SDL_Window* window) {
        int x = 0, y = 0, width = 0, height = 0;
        SDL_GetWindowPosition(window, &x, &y);
        SDL_GetWindowSize(window, &width, &height);
        return {x, y, x + width, y + height};
    }
    // Where the program's windows but the saver's lie: the monitors' covers.
    std::vector<Rect> covers() const {
        std::vector<Rect> placed;
        for (std::uint32_t id = 1; id < 256; ++id)
            if (SDL_Window* window = SDL_GetWindowFromID(id); window && window != backend_->window())
                placed.push_back(Place(window));
        return placed;
    }

    static constexpr const char* kNames[] = {"zanto-test-left", "zanto-test-right"};
    Display* other_ = nullptr;
    Window root_ = 0;
    RROutput output_ = 0;
    Size screen_;
    std::unique_ptr<sdl::SdlBackend> backend_;
    std::vector<Size> resized_;
};

// Width and height, as a rectangle at 0,0 (sizes have no comparison of their own).
Rect At0(Size size) { return {0, 0, size.width, size.height}; }

TEST_F(SdlMonitorWatch, MonitorsSetAndDeletedOverAScreenOfOneSizeAreFollowed) {
    const int half = screen_.width / 2;
    const Rect whole{0, 0, screen_.width, screen_.height};
    const Rect left{0, 0, half, screen_.height};
    const Rect right{half, 0, screen_.width, screen_.height};
    ASSERT_EQ(Place(backend_->window()), whole);
    EXPECT_TRUE(covers().empty());

    // Split in two, the right one primary: the screen is the right half, the left one black.
    setMonitor(kNames[0], left, false, true);
    setMonitor(kNames[1], right, true, false);
    pump();
    EXPECT_EQ(Place(backend_->window()), right);
    EXPECT_EQ(At0(backend_->screenSize()), At0({half, screen_.height}));
    EXPECT_EQ(covers(), std::vector<Rect>{left});
    ASSERT_FALSE(resized_.empty());
    EXPECT_EQ(At0(resized_.back()), At0({half, screen_.height}));

    // The primary goes: the screen moves to the one left, which has the same size, and no
    // cover stays.
    deleteMonitor(kNames[1]);
    pump();
    EXPECT_EQ(Place(backend_->window()), left);
    EXPECT_EQ(At0(backend_->screenSize()), At0({half, screen_.height}));
    EXPECT_TRUE(covers().empty());

    // The last one goes: the output's own monitor, the whole screen, is back.
    deleteMonitor(kNames[0]);
    pump();
    EXPECT_EQ(Place(backend_->window()), whole);
    EXPECT_EQ(At0(backend_->screenSize()), At0(screen_));
    EXPECT_TRUE(covers().empty());
    EXPECT_EQ(At0(resized_.back()), At0(screen_));
}

}  // namespace
