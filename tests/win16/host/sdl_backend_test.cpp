// The sdl host: its pure parts (dirty rectangles, refresh pacing, key codes, sound conversion)
// everywhere, and the window itself on a display (CI runs the tests under xvfb-run; without
// DISPLAY those tests are skipped).
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "host/backend.h"
#include "host/sdl/dirty_region.h"
#include "host/sdl/monitors.h"
#include "host/sdl/present_pacer.h"
#include "host/sdl/sdl_audio.h"
#include "host/sdl/sdl_backend.h"
#include "host/sdl/sdl_keys.h"
#include "win16/vk.h"

// SDL 2.26 opens D-Bus in SDL_Init and on purpose never shuts libdbus down (another user in the
// process may still need it), so libdbus's read buffer outlives SDL_Quit. That is not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

using win16::host::InputEvent;
using win16::host::Pcm;
using win16::host::Point;
using win16::host::Rect;
using win16::host::Size;
using Kind = win16::host::InputEvent::Kind;
namespace sdl = win16::host::sdl;

// --- Dirty rectangles -------------------------------------------------------------------------

struct DirtyCase {
    const char* what;
    std::vector<Rect> added;
    std::vector<Rect> expected;  // in the order the region keeps them
};

class DirtyRegionTest : public ::testing::TestWithParam<DirtyCase> {};

TEST_P(DirtyRegionTest, MergesAndClips) {
    sdl::DirtyRegion region(Size{100, 80});
    for (const Rect& r : GetParam().added) region.add(r);
    EXPECT_EQ(region.rects(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DirtyRegionTest,
    ::testing::Values(
        DirtyCase{"apart", {{0, 0, 10, 10}, {20, 0, 30, 10}}, {{0, 0, 10, 10}, {20, 0, 30, 10}}},
        // Meeting along a whole side (cars side by side): one rectangle, exactly the two.
        DirtyCase{"side by side", {{0, 0, 10, 10}, {10, 0, 20, 10}, {30, 0, 40, 10}, {20, 0, 30, 10}},
                  {{0, 0, 40, 10}}},
        DirtyCase{"one above the other", {{0, 10, 10, 20}, {0, 0, 10, 10}}, {{0, 0, 10, 20}}},
        // Meeting along part of a side, or at a corner: their union would take in pixels that
        // neither holds, so they stay apart.
        DirtyCase{"touching in part", {{0, 0, 10, 10}, {10, 5, 20, 15}}, {{0, 0, 10, 10}, {10, 5, 20, 15}}},
        DirtyCase{"corner to corner", {{0, 0, 10, 10}, {10, 10, 20, 20}}, {{0, 0, 10, 10}, {10, 10, 20, 20}}},
        DirtyCase{"overlapping", {{0, 0, 10, 10}, {5, 5, 15, 15}}, {{0, 0, 15, 15}}},
        // The union of the last two reaches the first, which neither touched alone.
        DirtyCase{"chain",
                  {{0, 0, 10, 10}, {30, 0, 40, 10}, {12, 0, 32, 5}, {8, 4, 14, 6}},
                  {{0, 0, 40, 10}}},
        DirtyCase{"clipped", {{-5, -5, 10, 10}, {90, 70, 200, 200}}, {{0, 0, 10, 10}, {90, 70, 100, 80}}},
        DirtyCase{"empty and outside", {{5, 5, 5, 20}, {10, 10, 2, 2}, {100, 0, 120, 10}}, {}}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

TEST(DirtyRegion, TooManyRectanglesBecomeTheirBoundingBox) {
    sdl::DirtyRegion region(Size{1000, 100});
    for (int i = 0; i <= static_cast<int>(sdl::DirtyRegion::kMaxRects); ++i)
        region.add({i * 20 + 3, i, i * 20 + 10, i + 5});
    ASSERT_EQ(region.rects().size(), 1u);
    EXPECT_EQ(region.rects()[0],
              (Rect{3, 0, static_cast<int>(sdl::DirtyRegion::kMaxRects) * 20 + 10,
                    static_cast<int>(sdl::DirtyRegion::kMaxRects) + 5}));
}

// --- Refresh pacing ---------------------------------------------------------------------------

TEST(PresentPacer, OnePresentPerRefresh) {
    sdl::PresentPacer pacer(50);  // 20 ms
    EXPECT_FALSE(pacer.started());
    EXPECT_TRUE(pacer.due(1000));
    EXPECT_EQ(pacer.nextDue(1000), 1000u);
    pacer.presented(1000);
    EXPECT_TRUE(pacer.started());
    EXPECT_FALSE(pacer.due(1019));
    EXPECT_EQ(pacer.nextDue(1005), 1020u);
    EXPECT_TRUE(pacer.due(1020));
    EXPECT_EQ(pacer.nextDue(1050), 1050u);
    // Refreshes are counted from the first present, not from the last: a present late in its
    // refresh does not push the next one back.
    pacer.presented(1037);
    EXPECT_FALSE(pacer.due(1039));
    EXPECT_TRUE(pacer.due(1040));
    EXPECT_EQ(pacer.nextDue(1038), 1040u);
}

TEST(PresentPacer, UnknownRefreshRateIsSixtyHertz) {
    EXPECT_EQ(sdl::PresentPacer(0).hz(), 60);
    EXPECT_NEAR(sdl::PresentPacer(0).interval().count(), 16.667, 0.01);
}

// A held present is carried by the next timer's wake when that comes within a refresh of the
// present's own time; a slower timer leaves the present a wake of its own.
TEST(PresentPacer, TheNextStepCarriesAHeldPresent) {
    sdl::PresentPacer pacer(60);
    pacer.presented(0);
    EXPECT_EQ(pacer.nextDue(10), 17u);  // 16.67 ms, rounded up
    EXPECT_TRUE(pacer.carries(20, 10));
    EXPECT_TRUE(pacer.carries(33, 10));
    EXPECT_FALSE(pacer.carries(34, 10));
    EXPECT_FALSE(pacer.carries(110, 10));
}

struct StepsCase {
    const char* what;
    int hz;
    std::uint32_t firstPresent;  // before the first step (the window's first frame)
    std::uint32_t firstStep;
    std::uint32_t tick;
    std::vector<int> stepsPerFrame;
};

class StepsPerFrameTest : public ::testing::TestWithParam<StepsCase> {};

// Steps at their timer's due times, a present after each where the pacer lets one out: how
// many steps each frame shows.
TEST_P(StepsPerFrameTest, AsRegularAsTheTickAndTheRefreshAllow) {
    const StepsCase& c = GetParam();
    sdl::PresentPacer pacer(c.hz);
    pacer.presented(c.firstPresent);
    std::vector<int> shown;
    int steps = 0;
    for (std::uint32_t at = c.firstStep; shown.size() < c.stepsPerFrame.size(); at += c.tick) {
        ++steps;
        if (!pacer.due(at)) {
            // Held: the next step's wake carries it, no wake of its own.
            EXPECT_TRUE(pacer.carries(at + c.tick, at)) << "at " << at;
            continue;
        }
        pacer.presented(at);
        shown.push_back(steps);
        steps = 0;
    }
    EXPECT_EQ(shown, c.stepsPerFrame);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StepsPerFrameTest,
    ::testing::Values(
        // The saver's default: the window's first frame at 6 ms, its timer set then.
        StepsCase{"ten_ms_at_60_Hz", 60, 6, 16, 10, {2, 2, 1, 2, 2, 1, 2, 2, 1, 2, 2, 1}},
        StepsCase{"ten_ms_at_60_Hz_from_a_step", 60, 0, 10, 10, {2, 2, 1, 2, 2, 1, 2, 2, 1}},
        StepsCase{"ten_ms_at_75_Hz", 75, 0, 10, 10, {2, 1, 1, 2, 1, 1, 2, 1, 1}},
        StepsCase{"one_ms_at_60_Hz", 60, 0, 1, 1, {17, 17, 16, 17, 17, 16}},
        StepsCase{"slower_than_the_refresh", 60, 0, 25, 25, {1, 1, 1, 1, 1, 1}}),
    [](const auto& info) { return std::string(info.param.what); });

// --- Key codes --------------------------------------------------------------------------------

struct KeyCase {
    SDL_Scancode scancode;
    SDL_Keycode keycode;
    Uint16 mod;
    std::uint16_t vk;
};

SDL_Keysym Keysym(const KeyCase& key) {
    SDL_Keysym sym{};
    sym.scancode = key.scancode;
    sym.sym = key.keycode;
    sym.mod = key.mod;
    return sym;
}

TEST(SdlKeys, VirtualKeyCodes) {
    const KeyCase cases[] = {
        {SDL_SCANCODE_A, SDLK_a, KMOD_NONE, 'A'},
        {SDL_SCANCODE_Z, SDLK_z, KMOD_SHIFT, 'Z'},
        // AZERTY: the key at Q's place prints A; the platform follows the layout for letters.
        {SDL_SCANCODE_Q, SDLK_a, KMOD_NONE, 'A'},
        // A layout without Latin letters falls back to the key's place.
        {SDL_SCANCODE_D, 0x432, KMOD_NONE, 'D'},
        // The top row gives digits even where the layout prints other characters first.
        {SDL_SCANCODE_1, SDLK_AMPERSAND, KMOD_NONE, '1'},
        {SDL_SCANCODE_0, SDLK_0, KMOD_NONE, '0'},
        {SDL_SCANCODE_F1, SDLK_F1, KMOD_NONE, win16::VK_F1},
        {SDL_SCANCODE_F12, SDLK_F12, KMOD_NONE, win16::VK_F12},
        {SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, win16::VK_RETURN},
        {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NONE, win16::VK_RETURN},
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, win16::VK_ESCAPE},
        {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, win16::VK_BACK},
        {SDL_SCANCODE_TAB, SDLK_TAB, KMOD_SHIFT, win16::VK_TAB},
        {SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, KMOD_NONE, win16::VK_PRIOR},
        {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, KMOD_NONE, win16::VK_NEXT},
        {SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, KMOD_RSHIFT, win16::VK_SHIFT},
        {SDL_SCANCODE_RCTRL, SDLK_RCTRL, KMOD_NONE, win16::VK_CONTROL},
        {SDL_SCANCODE_LALT, SDLK_LALT, KMOD_NONE, win16::VK_MENU},
        {SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_NONE, win16::VK_PAUSE},
        {SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_LCTRL, win16::VK_CANCEL},
        // The keypad: digits with Num Lock, the cursor keys without it or with Shift.
        {SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NUM, win16::VK_NUMPAD0 + 7},
        {SDL_SCANCODE_KP_0, SDLK_KP_0, KMOD_NUM, win16::VK_NUMPAD0},
        {SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NONE, win16::VK_HOME},
        {SDL_SCANCODE_KP_3, SDLK_KP_3, KMOD_NUM | KMOD_LSHIFT, win16::VK_NEXT},
        {SDL_SCANCODE_KP_5, SDLK_KP_5, KMOD_NONE, win16::VK_CLEAR},
        {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NUM, win16::VK_DECIMAL},
        {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NONE, win16::VK_DELETE},
        {SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY, KMOD_NONE, win16::VK_MULTIPLY},
        // A Japanese 106 layout: the OEM codes follow the characters on the keys.
        {SDL_SCANCODE_APOSTROPHE, SDLK_COLON, KMOD_NONE, 0xBA},
        {SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, KMOD_NONE, 0xBB},
        {SDL_SCANCODE_LEFTBRACKET, SDLK_AT, KMOD_NONE, 0xC0},
        {SDL_SCANCODE_RIGHTBRACKET, SDLK_LEFTBRACKET, KMOD_NONE, 0xDB},
        {SDL_SCANCODE_BACKSLASH, SDLK_RIGHTBRACKET, KMOD_NONE, 0xDD},
        {SDL_SCANCODE_EQUALS, SDLK_CARET, KMOD_NONE, 0xDE},
        {SDL_SCANCODE_MINUS, SDLK_MINUS, KMOD_NONE, 0xBD},
        {SDL_SCANCODE_INTERNATIONAL3, SDLK_BACKSLASH, KMOD_NONE, 0xDC},  // yen
        {SDL_SCANCODE_INTERNATIONAL1, SDLK_BACKSLASH, KMOD_NONE, 0xE2},  // ro
        {SDL_SCANCODE_INTERNATIONAL2, 0, KMOD_NONE, win16::VK_KANA},
        {SDL_SCANCODE_INTERNATIONAL4, 0, KMOD_NONE, win16::VK_CONVERT},
        {SDL_SCANCODE_INTERNATIONAL5, 0, KMOD_NONE, win16::VK_NONCONVERT},
        // A US layout's keys that the Japanese one does not print.
        {SDL_SCANCODE_EQUALS, SDLK_EQUALS, KMOD_NONE, 0xBB},
        {SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE, KMOD_NONE, 0xDE},
        // Keys the Japanese 106 keyboard does not have: the codes of later keyboards.
        {SDL_SCANCODE_LGUI, SDLK_LGUI, KMOD_NONE, 0x5B},
        {SDL_SCANCODE_RGUI, SDLK_RGUI, KMOD_NONE, 0x5C},
        {SDL_SCANCODE_APPLICATION, SDLK_APPLICATION, KMOD_NONE, 0x5D},
        {SDL_SCANCODE_VOLUMEUP, SDLK_VOLUMEUP, KMOD_NONE, 0xAF},
        {SDL_SCANCODE_AUDIOPLAY, SDLK_AUDIOPLAY, KMOD_NONE, 0xB3},
        {SDL_SCANCODE_F13, SDLK_F13, KMOD_NONE, 0x7C},
        {SDL_SCANCODE_F24, SDLK_F24, KMOD_NONE, 0x87},
        // Any other key still comes, with a code of no key in particular.
        {SDL_SCANCODE_KP_HEXADECIMAL, SDLK_KP_HEXADECIMAL, KMOD_NONE, 0xFF},
        {SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN, KMOD_NONE, 0xFF},
    };
    for (const KeyCase& key : cases) {
        EXPECT_EQ(sdl::VirtualKeyFor(Keysym(key)), key.vk)
            << SDL_GetScancodeName(key.scancode) << " / keycode " << key.keycode;
    }
}

// --- Sound ------------------------------------------------------------------------------------

std::shared_ptr<const Pcm> Tone(int rate, int channels, double seconds) {
    auto pcm = std::make_shared<Pcm>();
    pcm->rate = rate;
    pcm->channels = channels;
    const auto frames = static_cast<std::size_t>(rate * seconds);
    pcm->samples.resize(frames * channels);
    for (std::size_t i = 0; i < pcm->samples.size(); ++i)
        pcm->samples[i] = static_cast<std::int16_t>((i / channels) % 50 < 25 ? 8000 : -8000);
    return pcm;
}

// Waits (in real time) until the device has taken at least `bytes` of the current sound.
bool WaitPlayed(const sdl::SdlAudio& audio, std::size_t bytes) {
    for (int i = 0; i < 300 && audio.playedBytes() < bytes; ++i) SDL_Delay(10);
    return audio.playedBytes() >= bytes;
}

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

TEST_F(SdlAudioTest, PlaysReplacesAndStops) {
    sdl::SdlAudio audio;
    const auto first = Tone(22050, 1, 2.0);
    audio.play(first);
    audio.settle();
    ASSERT_TRUE(audio.open()) << SDL_GetError();
    // The device takes the first sound's format, so it plays from the sound's own samples.
    EXPECT_EQ(audio.bytesPerSecond(), 44100u);
    EXPECT_EQ(audio.convertedBytes(), 0u);
    // Two seconds of 22 kHz mono come out as two seconds in the device's format.
    EXPECT_NEAR(static_cast<double>(audio.soundBytes()), 2.0 * audio.bytesPerSecond(),
                0.01 * audio.bytesPerSecond());
    ASSERT_TRUE(WaitPlayed(audio, audio.bytesPerSecond() / 10));

    // A new sound starts from its beginning, cutting off the first.
    const std::size_t playedOfFirst = audio.playedBytes();
    const auto second = Tone(44100, 2, 0.5);
    audio.play(second);
    audio.settle();
    EXPECT_NEAR(static_cast<double>(audio.soundBytes()), 0.5 * audio.bytesPerSecond(),
                0.01 * audio.bytesPerSecond());
    EXPECT_LT(audio.playedBytes(), playedOfFirst);
    // A sound in another format is converted, and only that one is held.
    EXPECT_EQ(audio.convertedBytes(), audio.soundBytes());

    // The same sound again plays again from its start.
    ASSERT_TRUE(WaitPlayed(audio, audio.bytesPerSecond() / 20));
    audio.play(second);
    audio.settle();
    EXPECT_LT(audio.playedBytes(), audio.bytesPerSecond() / 20);

    audio.play(nullptr);
    audio.settle();
    EXPECT_EQ(audio.soundBytes(), 0u);
    SDL_Delay(30);
    EXPECT_EQ(audio.playedBytes(), 0u);
}

// Sounds are handed to the device's thread: the one asked for last plays, from its start, even
// when others came while the device was still being opened.
TEST_F(SdlAudioTest, TheLastSoundAskedForPlays) {
    sdl::SdlAudio audio;
    const auto last = Tone(11025, 1, 0.4);
    audio.play(Tone(22050, 1, 1.0));
    audio.play(Tone(22050, 2, 1.0));
    audio.play(last);
    audio.settle();
    ASSERT_TRUE(audio.open()) << SDL_GetError();
    EXPECT_NEAR(static_cast<double>(audio.soundBytes()), 0.4 * audio.bytesPerSecond(),
                0.01 * audio.bytesPerSecond());
    EXPECT_LT(audio.playedBytes(), audio.soundBytes());
    ASSERT_TRUE(WaitPlayed(audio, audio.soundBytes()));
}

TEST_F(SdlAudioTest, UnplayableSoundsStopWithoutError) {
    sdl::SdlAudio audio;
    audio.play(Tone(22050, 1, 1.0));
    audio.settle();
    ASSERT_TRUE(audio.open());
    for (auto [rate, channels, seconds] : {std::tuple{0, 1, 1.0}, {22050, 0, 1.0}, {22050, 9, 1.0},
                                           {22050, 1, 0.0}}) {
        audio.play(Tone(22050, 1, 1.0));
        auto bad = std::make_shared<Pcm>(*Tone(rate > 0 ? rate : 1, channels > 0 ? channels : 1, seconds));
        bad->rate = rate;
        bad->channels = channels;
        audio.play(bad);
        audio.settle();
        EXPECT_EQ(audio.soundBytes(), 0u) << rate << " Hz, " << channels << " channels";
    }
}

TEST(SdlAudio, SilentWithoutADevice) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    sdl::SdlAudio audio;
    audio.play(Tone(22050, 1, 0.2));
    audio.settle();
    audio.play(nullptr);
    audio.settle();
    EXPECT_FALSE(audio.open());
    EXPECT_EQ(audio.playedBytes(), 0u);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// --- The window -------------------------------------------------------------------------------

class SdlWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY (CI runs this under xvfb-run)";
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string why;
        ASSERT_TRUE(win16::host::kSdlBootstrap.available(&why)) << why;
        win16::host::BackendOptions options;
        options.window = true;
        std::string error;
        auto created = win16::host::kSdlBootstrap.create(options, &error);
        ASSERT_TRUE(created) << error;
        backend_.reset(static_cast<sdl::SdlBackend*>(created.release()));
        screen_.width = backend_->screenSize().width;
        screen_.height = backend_->screenSize().height;
        screen_.pixels.assign(static_cast<std::size_t>(screen_.width) * screen_.height, 0);
        backend_->attach(screen_);
        // Let the window appear and its first frame go out.
        drainUntil(backend_->now() + 100);
    }

    sdl::SdlBackend& backend() { return *backend_; }

    // Reads events until the backend's clock passes `deadline`.
    void drainUntil(std::uint32_t deadline) {
        while (backend_->now() < deadline) backend_->waitEvent(deadline);
    }
    // The next event of `kind`, passing over the others (the display's own focus and pointer).
    std::optional<InputEvent> next(Kind kind) {
        const std::uint32_t deadline = backend_->now() + 1000;
        while (auto event = backend_->waitEvent(deadline))
            if (event->kind == kind) return event;
        return std::nullopt;
    }

    void fill(const Rect& r, std::uint32_t rgb) {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) screen_.row(y)[x] = rgb;
    }
    // The window surface's pixel as 0x00RRGGBB.
    std::uint32_t shown(int x, int y) const {
        SDL_Surface* surface = SDL_GetWindowSurface(backend_->window());
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
        Uint32 pixel = 0;
        std::memcpy(&pixel, row + x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
        Uint8 r, g, b;
        SDL_GetRGB(pixel, surface->format, &r, &g, &b);
        return std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b;
    }
    void push(const SDL_Event& event) {
        SDL_Event copy = event;
        ASSERT_EQ(SDL_PushEvent(&copy), 1) << SDL_GetError();
    }
    SDL_Event windowEvent(SDL_WindowEventID id) const {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = SDL_GetWindowID(backend_->window());
        event.window.event = static_cast<Uint8>(id);
        return event;
    }

    win16::host::Framebuffer screen_;

private:
    std::unique_ptr<sdl::SdlBackend> backend_;
};

TEST_F(SdlWindowTest, WindowModeIsAnOrdinaryWindow) {
    EXPECT_EQ(backend().name(), "sdl");
    EXPECT_EQ(backend().screenSize().width, 800);
    EXPECT_EQ(backend().screenSize().height, 600);
    EXPECT_FALSE(backend().fullScreen());
    EXPECT_STREQ(SDL_GetWindowTitle(backend().window()), "ZANTO");
    EXPECT_FALSE(SDL_GetWindowGrab(backend().window()));
    EXPECT_EQ(SDL_GetWindowFlags(backend().window()) & SDL_WINDOW_BORDERLESS, 0u);
}

TEST_F(SdlWindowTest, PresentShowsTheInvalidatedPixels) {
    fill({100, 50, 300, 150}, 0xFF0000);
    fill({500, 400, 510, 410}, 0x00FF00);  // changed but not invalidated: not copied yet
    drainUntil(backend().now() + 40);      // a refresh has passed since the first frame
    backend().invalidate({100, 50, 300, 150});
    backend().present();
    EXPECT_EQ(shown(100, 50), 0xFF0000u);
    EXPECT_EQ(shown(299, 149), 0xFF0000u);
    EXPECT_EQ(shown(300, 150), 0u);
    EXPECT_EQ(shown(99, 50), 0u);
    EXPECT_EQ(shown(505, 405), 0u);
    // The surface is the window system's own image, not SDL's OpenGL-backed one (which costs
    // cores at full-screen sizes).
    EXPECT_EQ(SDL_GetRenderer(backend().window()), nullptr);
}

TEST_F(SdlWindowTest, EarlyPresentWaitsForTheNextRefresh) {
    drainUntil(backend().now() + 40);
    fill({0, 0, 10, 10}, 0xFF0000);
    backend().invalidate({0, 0, 10, 10});
    backend().present();
    ASSERT_EQ(shown(5, 5), 0xFF0000u);

    fill({20, 20, 30, 30}, 0x0000FF);
    backend().invalidate({20, 20, 30, 30});
    backend().present();  // within the same refresh: held back
    EXPECT_EQ(shown(25, 25), 0u);
    // Waiting (for no event in particular) lets the held frame out at the refresh.
    drainUntil(backend().now() + 40);
    EXPECT_EQ(shown(25, 25), 0x0000FFu);
}

// What is drawn for a time in a refresh that has had its present waits for a later refresh; so
// does nothing while something invalidated is still to be shown, nor a time in the next refresh.
TEST_F(SdlWindowTest, ATimeInAPresentedRefreshIsHeld) {
    const std::uint32_t at = backend().now() + 40;
    drainUntil(at);  // what follows is drawn for `at`
    fill({0, 0, 10, 10}, 0xFF0000);
    backend().invalidate({0, 0, 10, 10});
    backend().present();
    ASSERT_EQ(shown(5, 5), 0xFF0000u);
    const auto refresh = static_cast<std::uint32_t>(std::ceil(backend().refreshInterval().count()));
    EXPECT_TRUE(backend().presentHeldAt(at));
    EXPECT_TRUE(backend().presentHeldAt(at + 1));
    EXPECT_FALSE(backend().presentHeldAt(at + refresh));
    backend().invalidate({20, 20, 30, 30});
    EXPECT_FALSE(backend().presentHeldAt(at + 1));
}

TEST_F(SdlWindowTest, ExposureRepaintsTheWholeWindow) {
    fill({200, 200, 220, 220}, 0xFF0000);
    backend().invalidate({200, 200, 220, 220});
    drainUntil(backend().now() + 40);
    SDL_Surface* surface = SDL_GetWindowSurface(backend().window());
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 255));
    push(windowEvent(SDL_WINDOWEVENT_EXPOSED));
    drainUntil(backend().now() + 60);
    EXPECT_EQ(shown(210, 210), 0xFF0000u);
    EXPECT_EQ(shown(0, 0), 0u);
    EXPECT_EQ(shown(799, 599), 0u);
}

TEST_F(SdlWindowTest, InjectedKeysArriveAsVirtualKeys) {
    struct Pushed {
        SDL_Scancode scancode;
        SDL_Keycode keycode;
        Uint16 mod;
        std::uint16_t vk;
    };
    const Pushed keys[] = {
        {SDL_SCANCODE_A, SDLK_a, KMOD_NONE, 'A'},
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, win16::VK_ESCAPE},
        {SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT, win16::VK_TAB},
        {SDL_SCANCODE_F4, SDLK_F4, KMOD_LALT, win16::VK_F4},
        {SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_RCTRL, win16::VK_DOWN},
        {SDL_SCANCODE_5, SDLK_5, KMOD_NONE, '5'},
    };
    for (const Pushed& key : keys) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.windowID = SDL_GetWindowID(backend().window());
        event.key.state = SDL_PRESSED;
        event.key.repeat = 1;  // auto-repeat is passed on as a key-down
        event.key.keysym.scancode = key.scancode;
        event.key.keysym.sym = key.keycode;
        event.key.keysym.mod = key.mod;
        push(event);
        event.type = SDL_KEYUP;
        event.key.state = SDL_RELEASED;
        event.key.repeat = 0;
        push(event);

        const auto down = next(Kind::KeyDown);
        ASSERT_TRUE(down) << SDL_GetScancodeName(key.scancode);
        EXPECT_EQ(down->vk, key.vk) << SDL_GetScancodeName(key.scancode);
        EXPECT_EQ(down->shift, (key.mod & KMOD_SHIFT) != 0);
        EXPECT_EQ(down->ctrl, (key.mod & KMOD_CTRL) != 0);
        EXPECT_EQ(down->alt, (key.mod & KMOD_ALT) != 0);
        const auto up = next(Kind::KeyUp);
        ASSERT_TRUE(up);
        EXPECT_EQ(up->vk, key.vk);
    }
}

// Every key and every button reaches the layer, so that the saver ends on any of them: the
// Windows key and a media key as keys, the side buttons as the middle button, the wheel as notches.
TEST_F(SdlWindowTest, EveryKeyButtonAndWheelIsPassedOn) {
    for (auto [scancode, keycode, vk] : {std::tuple{SDL_SCANCODE_LGUI, SDLK_LGUI, 0x5B},
                                         std::tuple{SDL_SCANCODE_AUDIONEXT, SDLK_AUDIONEXT, 0xB0}}) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = keycode;
        push(event);
        const auto down = next(Kind::KeyDown);
        ASSERT_TRUE(down) << SDL_GetScancodeName(scancode);
        EXPECT_EQ(down->vk, vk) << SDL_GetScancodeName(scancode);
    }
    for (Uint8 side : {Uint8{SDL_BUTTON_X1}, Uint8{SDL_BUTTON_X2}}) {
        SDL_Event button{};
        button.type = SDL_MOUSEBUTTONDOWN;
        button.button.button = side;
        button.button.x = 30;
        button.button.y = 40;
        push(button);
        const auto pressed = next(Kind::ButtonDown);
        ASSERT_TRUE(pressed) << "button " << int{side};
        EXPECT_EQ(pressed->button, win16::host::MouseButton::Middle);
        EXPECT_EQ(pressed->position, (Point{30, 40}));
    }
    struct Turn {
        Sint32 y;
        Uint32 direction;
        int notches;
    };
    for (const Turn turn : {Turn{1, SDL_MOUSEWHEEL_NORMAL, 1}, Turn{-2, SDL_MOUSEWHEEL_NORMAL, -2},
                            Turn{1, SDL_MOUSEWHEEL_FLIPPED, -1}}) {
        SDL_Event wheel{};
        wheel.type = SDL_MOUSEWHEEL;
        wheel.wheel.windowID = SDL_GetWindowID(backend().window());
        wheel.wheel.y = turn.y;
        wheel.wheel.direction = turn.direction;
        wheel.wheel.mouseX = 210;
        wheel.wheel.mouseY = 220;
        push(wheel);
        const auto turned = next(Kind::Wheel);
        ASSERT_TRUE(turned) << turn.y;
        EXPECT_EQ(turned->wheel, turn.notches);
        EXPECT_EQ(turned->position, (Point{210, 220}));
    }
}

TEST_F(SdlWindowTest, TextMouseAndSessionEvents) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "\xE3\x81\x82");  // あ
    push(text);
    const auto typed = next(Kind::Text);
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->text, "\xE3\x81\x82");

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 123;
    motion.motion.y = 45;
    push(motion);
    const auto moved = next(Kind::MouseMove);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->position, (Point{123, 45}));

    SDL_Event button{};
    button.type = SDL_MOUSEBUTTONDOWN;
    button.button.button = SDL_BUTTON_RIGHT;
    button.button.x = 7;
    button.button.y = 8;
    push(button);
    const auto pressed = next(Kind::ButtonDown);
    ASSERT_TRUE(pressed);
    EXPECT_EQ(pressed->button, win16::host::MouseButton::Right);
    EXPECT_EQ(pressed->position, (Point{7, 8}));

    push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_TRUE(next(Kind::Deactivate));
    push(windowEvent(SDL_WINDOWEVENT_CLOSE));
    EXPECT_TRUE(next(Kind::CloseRequest));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    EXPECT_TRUE(next(Kind::Quit));
}

TEST_F(SdlWindowTest, WaitEndsAtTheDeadline) {
    const std::uint32_t deadline = backend().now() + 50;
    while (backend().waitEvent(deadline)) {
    }
    EXPECT_GE(backend().now(), deadline);
}

// The pointer is where the layer put it at once, before the window system has told SDL: the
// saver's cursor nudge reads it back straight after moving it.
TEST_F(SdlWindowTest, CursorIsWhereItWasJustPut) {
    backend().setCursorPos({300, 200});
    drainUntil(backend().now() + 100);
    backend().setCursorPos({301, 201});
    EXPECT_EQ(backend().cursorPos(), (Point{301, 201}));
    backend().setCursorPos({299, 199});
    EXPECT_EQ(backend().cursorPos(), (Point{299, 199}));
    drainUntil(backend().now() + 100);
    EXPECT_EQ(backend().cursorPos(), (Point{299, 199}));
}

TEST_F(SdlWindowTest, CursorMovesWhereTheLayerPutsIt) {
    backend().setCursorPos({100, 120});
    drainUntil(backend().now() + 100);
    EXPECT_EQ(backend().cursorPos(), (Point{100, 120}));
    backend().setCursorVisible(false);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    backend().setCursorVisible(true);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    // The layout's characters come as text with the input method on or off.
    EXPECT_TRUE(backend().typesText());
    backend().setTextInput(false);
    EXPECT_TRUE(SDL_IsTextInputActive());
    backend().setTextInput(true);
    EXPECT_TRUE(SDL_IsTextInputActive());
}

// The window's backend hands its sounds to the audio device beside the video: a sound plays
// while the window runs, a second one replaces it, null stops it.
TEST_F(SdlWindowTest, SoundsPlayBesideTheWindow) {
    const sdl::SdlAudio& audio = backend().audio();
    const auto tone = Tone(11025, 1, 0.3);
    backend().playSound(tone);
    audio.settle();
    ASSERT_TRUE(audio.open()) << SDL_GetError();
    const double second = static_cast<double>(audio.bytesPerSecond());
    EXPECT_NEAR(static_cast<double>(audio.soundBytes()), 0.3 * second, 0.01 * second);
    drainUntil(backend().now() + 50);  // the window's events go on while the sound plays
    ASSERT_TRUE(WaitPlayed(audio, audio.bytesPerSecond() / 100));

    backend().playSound(Tone(22050, 2, 0.5));
    audio.settle();
    EXPECT_NEAR(static_cast<double>(audio.soundBytes()), 0.5 * second, 0.01 * second);
    backend().playSound(nullptr);
    audio.settle();
    EXPECT_EQ(audio.soundBytes(), 0u);
}

// --- The screen drawn straight into the window ------------------------------------------------

// What the window system shows of `window` at (x, y), as 0x00RRGGBB: the pixels a present has
// sent, not the surface SDL keeps on our side.
std::uint32_t OnDisplay(SDL_Window* window, int x, int y) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0xDEADBEEF;
    XImage* image = XGetImage(info.info.x11.display, info.info.x11.window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0xDEADBEEF;
    const auto pixel = static_cast<std::uint32_t>(XGetPixel(image, 0, 0) & 0xFFFFFF);
    XDestroyImage(image);
    return pixel;
}

class SdlLentScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY (CI runs this under xvfb-run)";
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    // A window-mode backend at pixel scale `scale`, its screen made as a session makes it.
    void open(int scale) {
        win16::host::BackendOptions options;
        options.window = true;
        options.scale = scale;
        std::string error;
        auto created = win16::host::kSdlBootstrap.create(options, &error);
        ASSERT_TRUE(created) << error;
        backend_.reset(static_cast<sdl::SdlBackend*>(created.release()));
        win16::host::MakeScreen(screen_, *backend_, backend_->screenSize());
        backend_->attach(screen_);
        drainUntil(backend_->now() + 100);
    }
    void drainUntil(std::uint32_t deadline) {
        while (backend_->now() < deadline)
            if (auto event = backend_->waitEvent(deadline); event && event->kind == Kind::Quit) return;
    }
    void fill(const Rect& r, std::uint32_t rgb) {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) screen_.row(y)[x] = rgb;
    }

    std::unique_ptr<sdl::SdlBackend> backend_;
    win16::host::Framebuffer screen_;
};

// Shown one to one, the screen is the pixels the window system shows from (on X11 a shared
// image of the host's own, else the window's surface): a present copies nothing and sends the
// invalidated rectangles, and only them, to the window system.
TEST_F(SdlLentScreenTest, AtScaleOneTheLayerDrawsIntoTheWindowSurface) {
    open(1);
    ASSERT_NE(screen_.lent, nullptr);
    EXPECT_TRUE(screen_.pixels.empty());

    fill({100, 50, 300, 150}, 0xFF0000);
    fill({500, 400, 510, 410}, 0x00FF00);  // drawn but not invalidated: not sent
    backend_->invalidate({100, 50, 300, 150});
    drainUntil(backend_->now() + 40);
    EXPECT_EQ(OnDisplay(backend_->window(), 100, 50), 0xFF0000u);
    EXPECT_EQ(OnDisplay(backend_->window(), 299, 149), 0xFF0000u);
    EXPECT_EQ(OnDisplay(backend_->window(), 300, 150), 0u);
    EXPECT_EQ(OnDisplay(backend_->window(), 505, 405), 0u);
    backend_->invalidate({500, 400, 510, 410});
    drainUntil(backend_->now() + 40);
    EXPECT_EQ(OnDisplay(backend_->window(), 505, 405), 0x00FF00u);
}

// At any other scale the screen's pixels are converted into the surface, so the layer keeps its
// own.
TEST_F(SdlLentScreenTest, AtScaleTwoTheLayerKeepsItsOwnPixels) {
    open(2);
    EXPECT_EQ(screen_.lent, nullptr);
    EXPECT_EQ(backend_->screenSize().width, 400);
    fill({10, 10, 20, 20}, 0x0000FF);
    backend_->invalidate({10, 10, 20, 20});
    drainUntil(backend_->now() + 40);
    EXPECT_EQ(OnDisplay(backend_->window(), 20, 20), 0x0000FFu);
    EXPECT_EQ(OnDisplay(backend_->window(), 39, 39), 0x0000FFu);
    EXPECT_EQ(OnDisplay(backend_->window(), 40, 40), 0u);
}

// A new window size gives the surface new pixels, and SDL frees the old ones when it is next
// asked for the surface: the layer must take the new ones, or the run ends before anything
// asks (so the layer never draws into freed memory).
TEST_F(SdlLentScreenTest, ANewSizeIsFollowedByNewPixelsOrTheRunEnds) {
    open(1);
    ASSERT_NE(screen_.lent, nullptr);
    backend_->onScreenResize([this](Size size) { win16::host::MakeScreen(screen_, *backend_, size); });
    SDL_SetWindowSize(backend_->window(), 640, 480);
    drainUntil(backend_->now() + 300);
    ASSERT_EQ(backend_->screenSize().width, 640);
    ASSERT_NE(screen_.lent, nullptr);
    EXPECT_EQ(backend_->failure(), "");
    // The new pixels are the ones shown.
    fill({600, 400, 610, 410}, 0x0000FF);
    backend_->invalidate({600, 400, 610, 410});
    drainUntil(backend_->now() + 40);
    EXPECT_EQ(OnDisplay(backend_->window(), 605, 405), 0x0000FFu);

    backend_->onScreenResize([](Size) {});  // a size the layer does not take
    SDL_SetWindowSize(backend_->window(), 700, 500);
    drainUntil(backend_->now() + 300);
    EXPECT_EQ(backend_->failure(), "the window's new size is more than the screen can follow");
    EXPECT_EQ(backend_->waitEvent(backend_->now() + 10)->kind, Kind::Quit);
}

// SDL drops the window's surface as soon as it reads a new size from the window system, before
// the layer hears of it; the pixels lent to the screen go with it at the next ask for the
// surface. A present in between must not ask, and following the change gives the layer new
// pixels even when the window came back to the size it had.
TEST_F(SdlLentScreenTest, ASizeChangeIsFollowedBeforeTheSurfaceIsAskedForAgain) {
    open(1);
    ASSERT_NE(screen_.lent, nullptr);
    int told = 0;
    backend_->onScreenResize([&](Size size) {
        ++told;
        win16::host::MakeScreen(screen_, *backend_, size);
    });
    drainUntil(backend_->now() + 40);
    fill({10, 10, 20, 20}, 0xFF0000);
    backend_->invalidate({10, 10, 20, 20});

    SDL_SetWindowSize(backend_->window(), 640, 480);
    SDL_SetWindowSize(backend_->window(), 800, 600);
    // SDL reads the window system until it has queued the change back to 800 x 600 (its queue
    // keeps only the last size change of a window).
    bool queued = false;
    for (int i = 0; i < 100 && !queued; ++i) {
        SDL_PumpEvents();
        SDL_Event events[32];
        const int n = SDL_PeepEvents(events, 32, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
        for (int e = 0; e < n; ++e)
            queued = queued || (events[e].window.event == SDL_WINDOWEVENT_SIZE_CHANGED && events[e].window.data1 == 800);
        if (!queued) SDL_Delay(10);
    }
    ASSERT_TRUE(queued);
    backend_->present();
    EXPECT_EQ(screen_.row(15)[15], 0xFF0000u);  // the lent pixels are still there to draw into

    drainUntil(backend_->now() + 300);
    EXPECT_EQ(told, 1);  // once, at the size the window came back to
    EXPECT_EQ(backend_->failure(), "");
    EXPECT_EQ(backend_->screenSize().width, 800);
    ASSERT_NE(screen_.lent, nullptr);
    EXPECT_EQ(screen_.row(15)[15], 0u);  // new pixels, black, and the ones shown
    fill({700, 500, 710, 510}, 0x00FF00);
    backend_->invalidate({700, 500, 710, 510});
    drainUntil(backend_->now() + 40);
    EXPECT_EQ(OnDisplay(backend_->window(), 705, 505), 0x00FF00u);
}

TEST(SdlRunMode, CoversTheDisplayAndGrabsInput) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY (CI runs this under xvfb-run)";
    std::string error;
    auto created = win16::host::kSdlBootstrap.create({}, &error);
    ASSERT_TRUE(created) << error;
    auto& backend = static_cast<sdl::SdlBackend&>(*created);
    std::vector<Rect> displays;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect b{};
        ASSERT_EQ(SDL_GetDisplayBounds(i, &b), 0);
        displays.push_back({b.x, b.y, b.x + b.w, b.y + b.h});
    }
    const Rect span = sdl::SpanOfDisplays(displays);
    EXPECT_TRUE(backend.fullScreen());
    EXPECT_EQ(backend.screenSize().width, span.width());
    EXPECT_EQ(backend.screenSize().height, span.height());
    int x = 0, y = 0;
    SDL_GetWindowPosition(backend.window(), &x, &y);
    EXPECT_EQ(x, span.left);
    EXPECT_EQ(y, span.top);
    EXPECT_NE(SDL_GetWindowFlags(backend.window()) & SDL_WINDOW_BORDERLESS, 0u);
    // The keyboard and the pointer are held: another client can grab neither.
    const std::uint32_t deadline = backend.now() + 500;
    while (backend.now() < deadline) backend.waitEvent(backend.now() + 10);
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    const Window root = DefaultRootWindow(other);
    EXPECT_EQ(XGrabKeyboard(other, root, False, GrabModeAsync, GrabModeAsync, CurrentTime), AlreadyGrabbed);
    EXPECT_EQ(XGrabPointer(other, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None, CurrentTime),
              AlreadyGrabbed);
    XCloseDisplay(other);
}

TEST(DistinctMonitors, TheFirstStaysFirstAndMirrorsAndEmptyOnesGo) {
    struct Case {
        const char* what;
        std::vector<Rect> monitors;
        std::vector<Rect> expected;
    } cases[] = {
        {"one", {{0, 0, 1920, 1080}}, {{0, 0, 1920, 1080}}},
        {"side by side, unequal", {{0, 0, 800, 600}, {800, 0, 1440, 480}}, {{0, 0, 800, 600}, {800, 0, 1440, 480}}},
        {"the primary right of the other", {{1024, 0, 2944, 1080}, {0, 0, 1024, 768}},
         {{1024, 0, 2944, 1080}, {0, 0, 1024, 768}}},
        {"a mirror of the first", {{0, 0, 800, 600}, {0, 0, 800, 600}}, {{0, 0, 800, 600}}},
        {"a smaller mirror inside the first", {{0, 0, 1920, 1080}, {0, 0, 1280, 720}}, {{0, 0, 1920, 1080}}},
        {"an empty one", {{0, 0, 640, 480}, {640, 0, 640, 480}}, {{0, 0, 640, 480}}},
        {"none", {}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(sdl::DistinctMonitors(c.monitors), c.expected) << c.what;
}

TEST(SpanOfDisplays, RunModeCoversEveryDisplay) {
    struct Case {
        const char* what;
        std::vector<Rect> displays;
        Rect expected;
    } cases[] = {
        {"one", {{0, 0, 1920, 1080}}, {0, 0, 1920, 1080}},
        {"side by side", {{0, 0, 800, 600}, {800, 0, 1600, 600}}, {0, 0, 1600, 600}},
        {"stacked, unequal", {{0, 0, 1920, 1080}, {320, 1080, 1600, 1800}}, {0, 0, 1920, 1800}},
        {"left of the primary", {{0, 0, 1280, 720}, {-1024, -100, 0, 668}}, {-1024, -100, 1280, 720}},
        {"an empty one is passed over", {{0, 0, 640, 480}, {5000, 5000, 5000, 6000}}, {0, 0, 640, 480}},
        {"none", {}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(sdl::SpanOfDisplays(c.displays), c.expected) << c.what;
}

TEST(SdlAvailable, NoDisplayWithTheDummyDriver) {
    const char* before = std::getenv("SDL_VIDEODRIVER");
    const std::string saved = before ? before : "";
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string why;
    EXPECT_FALSE(win16::host::kSdlBootstrap.available(&why));
    EXPECT_NE(why.find("dummy"), std::string::npos) << why;
    if (before)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
