// The sdl host's configure mode: each top-level window the layer reports is an SDL window of
// its own, and that window's input comes back for it, in screen coordinates.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/backend.h"
#include "host/sdl/sdl_backend.h"

namespace {

using win16::host::InputEvent;
using win16::host::Point;
using win16::host::TopLevel;
using Kind = InputEvent::Kind;
namespace sdl = win16::host::sdl;

class SdlDesktopWindowsTest : public ::testing::Test {
protected:
    // The pixel scale the backend is made with.
    virtual int scale() const { return 1; }

    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY (CI runs this under xvfb-run)";
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ParkPointer();
        win16::host::BackendOptions options;
        options.desktopWindows = true;
        options.scale = scale();
        std::string error;
        auto created = win16::host::kSdlBootstrap.create(options, &error);
        ASSERT_TRUE(created) << error;
        backend_.reset(static_cast<sdl::SdlBackend*>(created.release()));
        screen_.width = backend_->screenSize().width;
        screen_.height = backend_->screenSize().height;
        screen_.pixels.assign(static_cast<std::size_t>(screen_.width) * screen_.height, 0);
        backend_->attach(screen_);
    }

    // The pointer goes to the display's last pixel, away from every window the tests make: a
    // window mapped under a still pointer gets an enter, which SDL reports as a motion, and that
    // would stand in for the motions the tests push themselves.
    static void ParkPointer() {
        Display* display = XOpenDisplay(nullptr);
        if (!display) return;
        const int screen = DefaultScreen(display);
        XWarpPointer(display, None, RootWindow(display, screen), 0, 0, 0, 0,
                     DisplayWidth(display, screen) - 1, DisplayHeight(display, screen) - 1);
        XSync(display, False);
        XCloseDisplay(display);
    }

    sdl::SdlBackend& backend() { return *backend_; }
    std::optional<InputEvent> next(Kind kind) {
        const std::uint32_t deadline = backend_->now() + 1000;
        while (auto event = backend_->waitEvent(deadline))
            if (event->kind == kind) return event;
        return std::nullopt;
    }
    const sdl::DesktopWindows::View& view(std::size_t i) { return backend_->desktopWindows()->views().at(i); }
    // Pushes a mouse event of `type` at `local` in SDL's window `id`.
    static void PushMouse(Uint32 type, std::uint32_t id, Point local) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.windowID = id;
            event.motion.x = local.x;
            event.motion.y = local.y;
        } else if (type == SDL_MOUSEWHEEL) {
            event.wheel.windowID = id;
            event.wheel.y = 1;
            event.wheel.mouseX = local.x;
            event.wheel.mouseY = local.y;
        } else {
            event.button.windowID = id;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = local.x;
            event.button.y = local.y;
        }
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    // Runs the backend's loop for `ms` of its clock, presenting what is due.
    void run(std::uint32_t ms) {
        const std::uint32_t deadline = backend_->now() + ms;
        while (backend_->now() < deadline) backend_->waitEvent(deadline);
    }

    win16::host::Framebuffer screen_;

private:
    std::unique_ptr<sdl::SdlBackend> backend_;
};

// SDL's X window and display for `window`.
std::pair<Display*, Window> XWindowOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {nullptr, 0};
    return {info.info.x11.display, info.info.x11.window};
}

// The bytes of property `name` of `window` and the name of their type.
std::pair<std::string, std::string> Property(SDL_Window* window, const char* name) {
    auto [display, xwindow] = XWindowOf(window);
    if (!display) return {};
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, xwindow, XInternAtom(display, name, False), 0, 1024, False,
                           AnyPropertyType, &type, &format, &count, &after, &data) != Success)
        return {};
    std::string bytes(reinterpret_cast<const char*>(data), data ? count : 0);
    if (data) XFree(data);
    char* typeName = type ? XGetAtomName(display, type) : nullptr;
    std::string typeText = typeName ? typeName : "";
    if (typeName) XFree(typeName);
    return {bytes, typeText};
}

// The pixel at `x`, `y` of `surface` as 0x00RRGGBB.
std::uint32_t PixelOf(SDL_Surface* surface, int x, int y) {
    Uint32 pixel = 0;
    std::memcpy(&pixel,
                static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch +
                    x * surface->format->BytesPerPixel,
                surface->format->BytesPerPixel);
    Uint8 r, g, b;
    SDL_GetRGB(pixel, surface->format, &r, &g, &b);
    return std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b;
}

// Where the pointer is on the display, relative to SDL's window `window` and to the root.
std::pair<Point, Point> PointerOver(SDL_Window* window) {
    auto [display, xwindow] = XWindowOf(window);
    if (!display) return {};
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    XQueryPointer(display, xwindow, &root, &child, &rootX, &rootY, &x, &y, &mask);
    return {Point{x, y}, Point{rootX, rootY}};
}

const TopLevel kSettings{0x10, 0, {60, 50, 460, 410}, "ＺＡＮＴＯの設定", true};
const TopLevel kAbout{0x20, 0x10, {70, 80, 460, 450}, "ZANTOｽｸﾘｰﾝｾｲﾊﾞｰについて", true};

TEST_F(SdlDesktopWindowsTest, EachTopLevelWindowIsAWindowOfItsOwn) {
    EXPECT_EQ(backend().window(), nullptr);  // no window for the whole screen
    ASSERT_NE(backend().desktopWindows(), nullptr);

    backend().topLevelsChanged({kSettings});
    ASSERT_EQ(backend().desktopWindows()->views().size(), 1u);
    EXPECT_STREQ(SDL_GetWindowTitle(view(0).sdl), "ＺＡＮＴＯの設定");
    int w = 0, h = 0;
    SDL_GetWindowSize(view(0).sdl, &w, &h);
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 360);

    TopLevel settings = kSettings;
    settings.active = false;
    backend().topLevelsChanged({kAbout, settings});
    ASSERT_EQ(backend().desktopWindows()->views().size(), 2u);
    EXPECT_STREQ(SDL_GetWindowTitle(view(0).sdl), "ZANTOｽｸﾘｰﾝｾｲﾊﾞｰについて");
    const std::uint32_t aboutId = view(0).id;

    // A point in the About box's window is that far from the box's place on the screen.
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = aboutId;
    motion.motion.x = 5;
    motion.motion.y = 7;
    ASSERT_EQ(SDL_PushEvent(&motion), 1);
    const auto moved = next(Kind::MouseMove);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->position, (Point{75, 87}));

    // The window manager's close asks that window to close, not the whole module.
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.windowID = aboutId;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    ASSERT_EQ(SDL_PushEvent(&close), 1);
    const auto closing = next(Kind::CloseRequest);
    ASSERT_TRUE(closing);
    EXPECT_EQ(closing->window, 0x20);

    // The box goes, and its window with it; the settings move.
    settings = kSettings;
    settings.rect = {100, 90, 500, 450};
    backend().topLevelsChanged({settings});
    ASSERT_EQ(backend().desktopWindows()->views().size(), 1u);
    EXPECT_EQ(SDL_GetWindowFromID(aboutId), nullptr);
    int x = 0, y = 0;
    SDL_GetWindowPosition(view(0).sdl, &x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 90);

    // Input for a window already gone is dropped.
    ASSERT_EQ(SDL_PushEvent(&motion), 1);
    EXPECT_FALSE(next(Kind::MouseMove));
}

TEST_F(SdlDesktopWindowsTest, TheScreenIsCopiedIntoTheWindowsOverIt) {
    backend().topLevelsChanged({kSettings});
    for (int y = 50; y < 410; ++y)
        for (int x = 60; x < 460; ++x) screen_.row(y)[x] = 0x00C0C0C0;
    screen_.row(52)[63] = 0x00FF0000;
    backend().invalidate({0, 0, screen_.width, screen_.height});
    const std::uint32_t deadline = backend().now() + 200;
    while (backend().now() < deadline) backend().waitEvent(deadline);
    SDL_Surface* surface = SDL_GetWindowSurface(view(0).sdl);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(PixelOf(surface, 3, 2), 0x00FF0000u);
    EXPECT_EQ(PixelOf(surface, 0, 0), 0x00C0C0C0u);
}

// Every window is titled in UTF-8 on both of the window manager's names, and a window with an
// empty caption by the program's name.
TEST_F(SdlDesktopWindowsTest, WindowsAreTitledInUtf8AndNeverUntitled) {
    const TopLevel untitled{0x30, 0, {100, 100, 300, 200}, "", true};
    backend().topLevelsChanged({kSettings, untitled});
    ASSERT_EQ(backend().desktopWindows()->views().size(), 2u);
    const auto* settings = backend().desktopWindows()->find(view(0).id);
    ASSERT_NE(settings, nullptr);
    for (const char* name : {"WM_NAME", "_NET_WM_NAME"}) {
        EXPECT_EQ(Property(view(0).sdl, name),
                  (std::pair<std::string, std::string>{"\xEF\xBC\xBA\xEF\xBC\xA1\xEF\xBC\xAE\xEF\xBC\xB4"
                                                       "\xEF\xBC\xAF\xE3\x81\xAE\xE8\xA8\xAD\xE5\xAE\x9A",
                                                       "UTF8_STRING"}))
            << name;
        EXPECT_EQ(Property(view(1).sdl, name), (std::pair<std::string, std::string>{"ZANTO", "UTF8_STRING"})) << name;
    }
    EXPECT_STREQ(SDL_GetWindowTitle(view(1).sdl), "ZANTO");

    // A new caption is set the same way.
    TopLevel renamed = kSettings;
    renamed.title = "\xE8\xA8\xAD\xE5\xAE\x9A";  // 設定
    backend().topLevelsChanged({renamed, untitled});
    EXPECT_EQ(Property(view(0).sdl, "WM_NAME"),
              (std::pair<std::string, std::string>{"\xE8\xA8\xAD\xE5\xAE\x9A", "UTF8_STRING"}));
}

// A pop-up (a drop-down list) is a pop-up menu window: the window manager neither frames it nor
// gives it the focus, which stays with its owner.
TEST_F(SdlDesktopWindowsTest, PopupsAreMenuWindowsThatLeaveTheFocusWithTheOwner) {
    backend().topLevelsChanged({kSettings});
    TopLevel list{0x40, 0x10, {120, 200, 300, 320}, "", false, true};
    TopLevel settings = kSettings;
    backend().topLevelsChanged({list, settings});
    ASSERT_EQ(backend().desktopWindows()->views().size(), 2u);
    const auto& popup = view(0);
    EXPECT_EQ(popup.window.handle, 0x40);
    EXPECT_NE(SDL_GetWindowFlags(popup.sdl) & SDL_WINDOW_POPUP_MENU, 0u);
    auto [display, xwindow] = XWindowOf(popup.sdl);
    ASSERT_NE(display, nullptr);
    XWindowAttributes attributes{};
    ASSERT_NE(XGetWindowAttributes(display, xwindow, &attributes), 0);
    EXPECT_TRUE(attributes.override_redirect);
    // The owner's own window is an ordinary one.
    auto [ownerDisplay, ownerWindow] = XWindowOf(view(1).sdl);
    ASSERT_NE(XGetWindowAttributes(ownerDisplay, ownerWindow, &attributes), 0);
    EXPECT_FALSE(attributes.override_redirect);
}

// The names of the atoms in property `name` of `window`.
std::vector<std::string> AtomsOf(SDL_Window* window, const char* name) {
    auto [display, xwindow] = XWindowOf(window);
    std::vector<std::string> names;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (!display || XGetWindowProperty(display, xwindow, XInternAtom(display, name, False), 0, 64, False, XA_ATOM,
                                       &type, &format, &count, &after, &data) != Success)
        return names;
    for (unsigned long i = 0; i < count; ++i) {
        char* atom = XGetAtomName(display, reinterpret_cast<Atom*>(data)[i]);
        names.emplace_back(atom ? atom : "");
        if (atom) XFree(atom);
    }
    if (data) XFree(data);
    return names;
}

TEST_F(SdlDesktopWindowsTest, DialogsAreDialogsToTheWindowManagerTransientForTheirOwnerAndModalWhileItWaits) {
    TopLevel settings = kSettings;
    backend().topLevelsChanged({settings});
    settings.active = false;
    TopLevel about = kAbout;
    about.modal = true;
    backend().topLevelsChanged({about, settings});
    ASSERT_EQ(backend().desktopWindows()->views().size(), 2u);
    const std::vector<std::string> dialog{"_NET_WM_WINDOW_TYPE_DIALOG"};
    EXPECT_EQ(AtomsOf(view(0).sdl, "_NET_WM_WINDOW_TYPE"), dialog);
    EXPECT_EQ(AtomsOf(view(1).sdl, "_NET_WM_WINDOW_TYPE"), dialog);

    auto [display, aboutWindow] = XWindowOf(view(0).sdl);
    ASSERT_NE(display, nullptr);
    Window transientFor = 0;
    ASSERT_NE(XGetTransientForHint(display, aboutWindow, &transientFor), 0);
    EXPECT_EQ(transientFor, XWindowOf(view(1).sdl).second);

    auto modal = [](const std::vector<std::string>& state) {
        return std::find(state.begin(), state.end(), "_NET_WM_STATE_MODAL") != state.end();
    };
    EXPECT_TRUE(modal(AtomsOf(view(0).sdl, "_NET_WM_STATE")));
    EXPECT_FALSE(modal(AtomsOf(view(1).sdl, "_NET_WM_STATE")));
    EXPECT_NE(SDL_GetWindowFlags(view(0).sdl) & SDL_WINDOW_SHOWN, 0u);

    // A pop-up stays a pop-up menu.
    TopLevel list{0x40, 0x10, {120, 200, 300, 320}, "", false, true};
    backend().topLevelsChanged({list, about, settings});
    EXPECT_EQ(AtomsOf(view(0).sdl, "_NET_WM_WINDOW_TYPE"), std::vector<std::string>{"_NET_WM_WINDOW_TYPE_POPUP_MENU"});
}

TEST_F(SdlDesktopWindowsTest, WindowsShowTheProgramsIcon) {
    // 2 x 2: red, green / blue, transparent white.
    static const std::uint8_t rgba[] = {0xFF, 0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0, 0xFF, 0x80, 0xFF, 0xFF, 0xFF, 0};
    sdl::DesktopWindows::UseIcon({2, rgba});
    backend().topLevelsChanged({kSettings});
    sdl::DesktopWindows::UseIcon({});
    ASSERT_EQ(backend().desktopWindows()->views().size(), 1u);
    auto [display, xwindow] = XWindowOf(view(0).sdl);
    ASSERT_NE(display, nullptr);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    ASSERT_EQ(XGetWindowProperty(display, xwindow, XInternAtom(display, "_NET_WM_ICON", False), 0, 64, False,
                                 AnyPropertyType, &type, &format, &count, &after, &data),
              Success);
    // Xlib gives 32-bit items as longs, sign-extended.
    std::vector<unsigned long> icon;
    for (unsigned long i = 0; i < count; ++i) icon.push_back(reinterpret_cast<unsigned long*>(data)[i] & 0xFFFFFFFFu);
    if (data) XFree(data);
    // Width, height, then ARGB pixels row by row.
    EXPECT_EQ(icon, (std::vector<unsigned long>{2, 2, 0xFFFF0000, 0xFF00FF00, 0x800000FF, 0x00FFFFFF}));

    // Windows made without an icon have none.
    backend().topLevelsChanged({kAbout, kSettings});
    ASSERT_EQ(backend().desktopWindows()->views().size(), 2u);
    EXPECT_EQ(Property(view(0).sdl, "_NET_WM_ICON").second, "");
}

// Configure mode at a pixel scale of 2: the screen is the desktop halved, each view twice its
// window's size at twice its place, showing 2 x 2 blocks, and its points halved on their way in
// and doubled on their way out.
class SdlScaledDesktopWindowsTest : public SdlDesktopWindowsTest {
protected:
    int scale() const override { return 2; }
};

const TopLevel kScaledDialog{0x10, 0, {30, 20, 230, 170}, "ＺＡＮＴＯの設定", true, false, {34, 24, 226, 43}, {34, 24, 53, 43}};

TEST_F(SdlScaledDesktopWindowsTest, AViewIsTwiceItsWindowAtTwiceItsPlace) {
    ASSERT_EQ(backend().pixelScale(), 2);
    int displayWidth = 0, displayHeight = 0;
    {
        SDL_Rect bounds;
        ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0);
        displayWidth = bounds.w;
        displayHeight = bounds.h;
    }
    EXPECT_EQ(backend().screenSize().width, displayWidth / 2);
    EXPECT_EQ(backend().screenSize().height, displayHeight / 2);

    backend().topLevelsChanged({kScaledDialog});
    ASSERT_EQ(backend().desktopWindows()->views().size(), 1u);
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(view(0).sdl, &x, &y);
    SDL_GetWindowSize(view(0).sdl, &w, &h);
    EXPECT_EQ((Point{x, y}), (Point{60, 40}));
    EXPECT_EQ((Point{w, h}), (Point{400, 300}));
    // Its caption drags it and its system-menu box takes presses, in the view's own pixels.
    EXPECT_EQ(view(0).hits->caption, (win16::host::Rect{8, 8, 392, 46}));
    EXPECT_EQ(view(0).hits->systemMenu, (win16::host::Rect{8, 8, 46, 46}));

    // The layer moves and widens the window: the view follows at the scale.
    TopLevel wider = kScaledDialog;
    wider.rect = {40, 25, 250, 175};
    wider.caption = {44, 29, 246, 48};
    wider.systemMenu = {44, 29, 63, 48};
    backend().topLevelsChanged({wider});
    SDL_GetWindowPosition(view(0).sdl, &x, &y);
    SDL_GetWindowSize(view(0).sdl, &w, &h);
    EXPECT_EQ((Point{x, y}), (Point{80, 50}));
    EXPECT_EQ((Point{w, h}), (Point{420, 300}));
    EXPECT_EQ(view(0).hits->caption, (win16::host::Rect{8, 8, 412, 46}));
}

TEST_F(SdlScaledDesktopWindowsTest, PointsInAViewAreHalvedOnTheirWayIn) {
    backend().topLevelsChanged({kScaledDialog});
    const std::uint32_t id = view(0).id;
    struct Case {
        Uint32 type;
        Kind kind;
        Point local;
        Point want;
    } cases[] = {
        {SDL_MOUSEMOTION, Kind::MouseMove, {5, 7}, {32, 23}},
        {SDL_MOUSEMOTION, Kind::MouseMove, {4, 6}, {32, 23}},
        {SDL_MOUSEBUTTONDOWN, Kind::ButtonDown, {399, 299}, {229, 169}},
        {SDL_MOUSEBUTTONUP, Kind::ButtonUp, {0, 1}, {30, 20}},
        {SDL_MOUSEWHEEL, Kind::Wheel, {21, 40}, {40, 40}},
    };
    for (const Case& c : cases) {
        PushMouse(c.type, id, c.local);
        const auto event = next(c.kind);
        ASSERT_TRUE(event) << "local " << c.local.x << "," << c.local.y;
        EXPECT_EQ(event->position, c.want) << "local " << c.local.x << "," << c.local.y;
    }
}

TEST_F(SdlScaledDesktopWindowsTest, TheWindowManagersMoveIsTheScreenPixelOfItsBlock) {
    backend().topLevelsChanged({kScaledDialog});
    const std::uint32_t id = view(0).id;
    SDL_Event moved{};
    moved.type = SDL_WINDOWEVENT;
    moved.window.windowID = id;
    moved.window.event = SDL_WINDOWEVENT_MOVED;
    // Dropped between two blocks (the display's origin is 0,0 under Xvfb).
    moved.window.data1 = 101;
    moved.window.data2 = 61;
    ASSERT_EQ(SDL_PushEvent(&moved), 1);
    const auto event = next(Kind::Moved);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->window, 0x10);
    EXPECT_EQ(event->position, (Point{50, 30}));
    EXPECT_EQ(view(0).window.rect, (win16::host::Rect{50, 30, 250, 180}));
    // Points in it are taken from its new place.
    PushMouse(SDL_MOUSEMOTION, id, {3, 3});
    const auto motion = next(Kind::MouseMove);
    ASSERT_TRUE(motion);
    EXPECT_EQ(motion->position, (Point{51, 31}));
}

TEST_F(SdlScaledDesktopWindowsTest, ThePointerIsPutOnTheTopLeftPixelOfItsBlock) {
    backend().topLevelsChanged({kScaledDialog});
    run(100);  // the window is shown
    // Over the view: into it, at the block's top-left pixel.
    backend().setCursorPos({40, 30});
    EXPECT_EQ(PointerOver(view(0).sdl).first, (Point{20, 20}));
    // The pointer's report from the display comes back as the same screen point.
    const auto motion = next(Kind::MouseMove);
    ASSERT_TRUE(motion);
    EXPECT_EQ(motion->position, (Point{40, 30}));
    // Once reported, the pointer is read from SDL's place in the view.
    EXPECT_EQ(backend().cursorPos(), (Point{40, 30}));
    // Off every view: onto the desktop, at twice the point.
    backend().setCursorPos({300, 150});
    EXPECT_EQ(PointerOver(view(0).sdl).second, (Point{600, 300}));
}

TEST_F(SdlScaledDesktopWindowsTest, EachPixelIsShownAsATwoByTwoBlock) {
    backend().topLevelsChanged({kScaledDialog});
    for (int y = 20; y < 170; ++y)
        for (int x = 30; x < 230; ++x) screen_.row(y)[x] = 0x00C0C0C0;
    screen_.row(22)[33] = 0x00FF0000;
    screen_.row(169)[229] = 0x000000FF;
    backend().invalidate({0, 0, screen_.width, screen_.height});
    run(200);
    SDL_Surface* surface = SDL_GetWindowSurface(view(0).sdl);
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(surface->w, 400);
    ASSERT_EQ(surface->h, 300);
    struct Case {
        int x, y;
        std::uint32_t want;
    } cases[] = {
        {6, 4, 0x00FF0000}, {7, 4, 0x00FF0000}, {6, 5, 0x00FF0000}, {7, 5, 0x00FF0000},
        {5, 4, 0x00C0C0C0}, {8, 4, 0x00C0C0C0}, {6, 3, 0x00C0C0C0}, {6, 6, 0x00C0C0C0},
        {0, 0, 0x00C0C0C0}, {398, 298, 0x000000FF}, {399, 299, 0x000000FF}, {397, 299, 0x00C0C0C0},
    };
    for (const Case& c : cases) EXPECT_EQ(PixelOf(surface, c.x, c.y), c.want) << c.x << "," << c.y;

    // Only what changed is drawn again: a pixel of the screen outside the dirty rectangle that
    // changed is left as it was shown.
    screen_.row(100)[100] = 0x0000FF00;
    screen_.row(100)[101] = 0x0000FF00;
    backend().invalidate({101, 100, 102, 101});
    run(100);
    surface = SDL_GetWindowSurface(view(0).sdl);
    EXPECT_EQ(PixelOf(surface, 142, 160), 0x0000FF00u);
    EXPECT_EQ(PixelOf(surface, 143, 161), 0x0000FF00u);
    EXPECT_EQ(PixelOf(surface, 140, 160), 0x00C0C0C0u);
}

}  // namespace
