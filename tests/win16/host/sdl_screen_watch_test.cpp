// Run mode's window follows the X screen's size: a ConfigureNotify of the root window, as the X
// server sends one when xrandr changes the screen, moves and resizes the full-screen window over
// the new span, and the backend's screen takes the window's new size. The events are made here
// and pushed as SDL hands them over (SDL_SYSWMEVENT); tests/sdl/resize.sh changes a real
// server's screen.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "host/backend.h"
#include "host/sdl/sdl_backend.h"

namespace {

namespace sdl = win16::host::sdl;
using win16::host::Size;

class SdlScreenWatch : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY (CI runs this under xvfb-run)";
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        auto created = win16::host::kSdlBootstrap.create({}, &error);
        ASSERT_TRUE(created) << error;
        backend_.reset(static_cast<sdl::SdlBackend*>(created.release()));
        ASSERT_TRUE(backend_->fullScreen());
        backend_->onScreenResize([this](Size size) { resized_.push_back(size); });
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(backend_->window(), &info));
        ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
        display_ = info.info.x11.display;
        window_ = info.info.x11.window;
        pump();
    }

    // A ConfigureNotify of `window` with the size `width` x `height`, as SDL hands it over.
    void pushConfigure(Window window, int width, int height) {
        SDL_SysWMmsg message;
        SDL_VERSION(&message.version);
        message.subsystem = SDL_SYSWM_X11;
        XEvent& x = message.msg.x11.event;
        x = XEvent{};
        x.xconfigure.type = ConfigureNotify;
        x.xconfigure.display = display_;
        x.xconfigure.event = window;
        x.xconfigure.window = window;
        x.xconfigure.width = width;
        x.xconfigure.height = height;
        SDL_Event event{};
        event.type = SDL_SYSWMEVENT;
        event.syswm.msg = &message;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    // Reads events for a fifth of a second.
    void pump() {
        const std::uint32_t deadline = backend_->now() + 200;
        while (backend_->now() < deadline) backend_->waitEvent(deadline);
    }
    Size windowSize() const {
        Size size;
        SDL_GetWindowSize(backend_->window(), &size.width, &size.height);
        return size;
    }

    std::unique_ptr<sdl::SdlBackend> backend_;
    std::vector<Size> resized_;
    Display* display_ = nullptr;
    Window window_ = 0;
};

TEST_F(SdlScreenWatch, ANewRootSizeResizesTheWindowAndTheScreen) {
    const Size before = backend_->screenSize();
    ASSERT_NE(before.width, 900);
    // Another window's size change is not the screen's.
    pushConfigure(window_, 900, 300);
    pump();
    EXPECT_EQ(windowSize().width, before.width);
    EXPECT_TRUE(resized_.empty());

    pushConfigure(DefaultRootWindow(display_), 900, 300);
    pump();
    EXPECT_EQ(windowSize().width, 900);
    EXPECT_EQ(windowSize().height, 300);
    int x = -1, y = -1;
    SDL_GetWindowPosition(backend_->window(), &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(backend_->screenSize().width, 900);
    EXPECT_EQ(backend_->screenSize().height, 300);
    ASSERT_EQ(resized_.size(), 1u);
    EXPECT_EQ(resized_[0].width, 900);
    EXPECT_EQ(resized_[0].height, 300);

    // The same size again changes nothing; a smaller one is followed too.
    pushConfigure(DefaultRootWindow(display_), 900, 300);
    pump();
    EXPECT_EQ(resized_.size(), 1u);
    pushConfigure(DefaultRootWindow(display_), 480, 360);
    pump();
    EXPECT_EQ(windowSize().width, 480);
    EXPECT_EQ(windowSize().height, 360);
    ASSERT_EQ(resized_.size(), 2u);
    EXPECT_EQ(resized_[1].width, 480);
    EXPECT_EQ(resized_[1].height, 360);
}

}  // namespace
