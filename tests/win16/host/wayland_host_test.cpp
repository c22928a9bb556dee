// The wayland host's own logic, without a compositor: where each output's part of the screen
// lies, the scale it takes from the compositor's, which pointer events are the pointer's own
// motion, and the keys' places.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include "host/scale.h"
#include "host/virtual_keys.h"
#include "host/wayland/output_layout.h"
#include "host/wayland/pointer_motion.h"
#include "host/wayland/wayland_keys.h"
#include "win16/vk.h"

namespace win16::host::wayland {
namespace {

// --- Outputs ----------------------------------------------------------------------------------

TEST(WaylandOutputLayout, TheScreenIsTheOutputAtTheOriginAndTheOthersLieBesideIt) {
    constexpr std::size_t kNone = OutputLayout::kNone;
    struct Case {
        const char* what;
        std::vector<Rect> outputs;
        double density;
        std::size_t screen;
        Size host;
        std::vector<Rect> parts;
    };
    const Case cases[] = {
        {"one output", {{0, 0, 1280, 720}}, 1, 0, {1280, 720}, {{0, 0, 1280, 720}}},
        {"two of different heights side by side: the left one, at the origin",
         {{0, 0, 1280, 720}, {1280, 0, 2304, 768}}, 1, 0, {1280, 720},
         {{0, 0, 1280, 720}, {1280, 0, 2304, 768}}},
        {"the output at the origin announced second",
         {{1920, 0, 2944, 768}, {0, 0, 1920, 1080}}, 1, 1, {1920, 1080},
         {{1920, 0, 2944, 768}, {0, 0, 1920, 1080}}},
        {"an output left of and above the origin lies before the screen's corner",
         {{-1024, -300, 0, 468}, {0, 0, 1920, 1080}}, 1, 1, {1920, 1080},
         {{-1024, -300, 0, 468}, {0, 0, 1920, 1080}}},
        {"no output at the origin: the first announced",
         {{100, 50, 900, 650}, {900, 50, 1700, 650}}, 1, 0, {800, 600},
         {{0, 0, 800, 600}, {800, 0, 1600, 600}}},
        {"scale 2: host pixels are the outputs' real ones",
         {{0, 0, 1280, 720}, {1280, 0, 1920, 360}}, 2, 0, {2560, 1440},
         {{0, 0, 2560, 1440}, {2560, 0, 3840, 720}}},
        {"a fractional scale rounds edges so outputs that touch still touch",
         {{-1001, 0, 0, 601}, {0, 0, 1001, 601}}, 1.5, 1, {1502, 902},
         {{-1502, 0, 0, 902}, {0, 0, 1502, 902}}},
        {"an output with no size yet is never the screen",
         {{}, {10, 10, 810, 610}}, 1, 1, {800, 600}, {{}, {0, 0, 800, 600}}},
        {"no output with a size", {{}}, 1, kNone, {0, 0}, {{}}},
        {"no outputs", {}, 1, kNone, {0, 0}, {}},
    };
    for (const Case& c : cases) {
        const OutputLayout layout = LayOutOutputs(c.outputs, c.density);
        EXPECT_EQ(layout.screen, c.screen) << c.what;
        EXPECT_EQ(layout.host.width, c.host.width) << c.what;
        EXPECT_EQ(layout.host.height, c.host.height) << c.what;
        EXPECT_EQ(layout.parts, c.parts) << c.what;
    }
}

TEST(WaylandSurfaceDensity, APreferredScaleElseTheOutputsScaleGivesTheBlocksOfScaleAuto) {
    struct Case {
        const char* what;
        std::vector<int> outputScales;
        std::vector<std::uint32_t> preferred120;
        double density;
        int blocks;  // --scale=auto's N, with no other clue than a 1280 x 720 surface
    };
    const Case cases[] = {
        {"one output at scale 1", {1}, {}, 1, 1},
        {"an output at scale 2", {2}, {}, 2, 2},
        {"an output at scale 3", {3}, {}, 3, 3},
        {"outputs at scales 1 and 2: the larger", {1, 2}, {}, 2, 2},
        {"no output told yet", {}, {}, 1, 1},
        {"surfaces told no preferred scale yet: the outputs'", {2}, {0, 0}, 2, 2},
        {"120: 1", {1}, {120}, 1, 1},
        {"144: 1.2, blocks of 1", {2}, {144}, 1.2, 1},
        {"150: 1.25, blocks of 1", {2}, {150}, 1.25, 1},
        {"180: 1.5, blocks of 2", {2}, {180}, 1.5, 2},
        {"210: 1.75, blocks of 2", {2}, {210}, 1.75, 2},
        {"240: 2", {2}, {240}, 2, 2},
        {"270: 2.25, blocks of 2", {3}, {270}, 2.25, 2},
        {"300: 2.5, blocks of 3", {3}, {300}, 2.5, 3},
        {"a preferred scale wins over the output's integer one", {2}, {120}, 1, 1},
        {"the largest preferred scale of the surfaces", {1, 2}, {120, 240}, 2, 2},
        {"a surface not told yet beside one told", {2}, {0, 180}, 1.5, 2},
        {"a preferred scale below 1 is 1", {1}, {60}, 1, 1},
    };
    for (const Case& c : cases) {
        const double density = SurfaceDensity(c.outputScales, c.preferred120);
        EXPECT_DOUBLE_EQ(density, c.density) << c.what;
        ScaleClues clues;
        clues.pixelDensity = density;
        clues.surface = {1280, 720};
        EXPECT_EQ(AutoScale(clues), c.blocks) << c.what;
    }
}

// --- The pointer's own motion -----------------------------------------------------------------

constexpr std::uintptr_t kSurfaceA = 0x1000, kSurfaceB = 0x2000;

TEST(WaylandPointerMotion, AnEnterIsNoMotionAndAMotionAwayFromItIs) {
    PointerMotion m;
    m.enter(kSurfaceA, 100, 100);
    EXPECT_FALSE(m.frame()) << "an enter alone";
    m.motion(100, 100);
    EXPECT_FALSE(m.frame()) << "a motion to where the pointer entered";
    m.motion(101, 100);
    EXPECT_TRUE(m.frame()) << "a motion of one unit";
    m.motion(101, 100);
    EXPECT_FALSE(m.frame()) << "the same place again";
}

TEST(WaylandPointerMotion, ASurfaceAppearingOrMovingUnderAStillPointerIsNoMotion) {
    PointerMotion m;
    m.enter(kSurfaceA, 10, 10);
    // The surface was made full screen: the still pointer is now elsewhere in it.
    m.moved(kSurfaceA);
    m.motion(650, 370);
    EXPECT_FALSE(m.frame()) << "the first motion after the surface moved sets the baseline";
    m.motion(651, 370);
    EXPECT_TRUE(m.frame());
    // Another surface came under the pointer, which entered it somewhere else.
    m.enter(kSurfaceB, 5, 5);
    EXPECT_FALSE(m.frame());
    // A surface other than the entered one moving changes nothing.
    m.moved(kSurfaceA);
    m.motion(6, 5);
    EXPECT_TRUE(m.frame());
}

TEST(WaylandPointerMotion, WithRelativePointerOnlyTheDevicesDeltaCounts) {
    PointerMotion m;
    m.useRelative(true);
    m.enter(kSurfaceA, 0, 0);
    m.motion(300, 200);  // the compositor moved the surface: a new position, no device delta
    EXPECT_FALSE(m.frame());
    m.relative(0, 0);
    m.motion(300, 200);
    EXPECT_FALSE(m.frame()) << "a zero delta";
    m.relative(0.5, 0);  // the relative event may come before the motion of its frame...
    m.motion(300.5, 200);
    EXPECT_TRUE(m.frame());
    m.motion(301, 200);  // ...or after it
    m.relative(0.5, 0);
    EXPECT_TRUE(m.frame());
}

TEST(WaylandPointerMotion, NothingCountsOffOurSurfaces) {
    PointerMotion m;
    m.motion(1, 1);
    EXPECT_FALSE(m.frame()) << "before any enter";
    m.enter(kSurfaceA, 1, 1);
    m.leave();
    m.motion(9, 9);
    EXPECT_FALSE(m.frame()) << "after the leave";
}

// --- Keys -------------------------------------------------------------------------------------

TEST(WaylandKeys, EvdevCodesGiveTheKeysPlacesAndTheirVirtualKeys) {
    struct Case {
        std::uint32_t evdev;
        char32_t character;  // the layout's, unshifted
        bool numLock;
        std::uint16_t vk;
    };
    const Case cases[] = {
        {KEY_A, U'a', false, 'A'},
        {KEY_Q, U'a', false, 'A'},  // AZERTY: the layout's letter
        {KEY_Q, U'\u0439', false, 'Q'},  // a Cyrillic layout: the letter of the key's place
        {KEY_1, U'&', false, '1'},  // the top row gives digits on every layout
        {KEY_0, U'0', false, '0'},
        {KEY_ENTER, U'\r', false, VK_RETURN},
        {KEY_ESC, 0x1B, false, VK_ESCAPE},
        {KEY_F1, 0, false, VK_F1},
        {KEY_F11, 0, false, VK_F11},
        {KEY_F12, 0, false, VK_F12},
        {KEY_F13, 0, false, 0x7C},
        {KEY_KP7, U'7', true, VK_NUMPAD0 + 7},
        {KEY_KP7, 0, false, VK_HOME},
        {KEY_KPDOT, 0, false, VK_DELETE},
        {KEY_LEFTSHIFT, 0, false, VK_SHIFT},
        {KEY_RIGHTALT, 0, false, VK_MENU},
        // Punctuation by the character the layout puts on the key (a Japanese layout here).
        {KEY_APOSTROPHE, U':', false, 0xBA},
        {KEY_SEMICOLON, U';', false, 0xBB},
        {KEY_LEFTBRACE, U'@', false, 0xC0},
        {KEY_RO, U'\\', false, 0xE2},  // the "ro" key by its place
        {KEY_YEN, U'\\', false, 0xDC},
        {KEY_HENKAN, 0, false, VK_CONVERT},
        {KEY_MUHENKAN, 0, false, VK_NONCONVERT},
        {KEY_LEFTMETA, 0, false, 0x5B},
        {KEY_VOLUMEUP, 0, false, 0xAF},
        {KEY_PLAYPAUSE, 0, false, 0xB3},
        {KEY_PROG1, 0, false, 0xFF},  // any other key still comes
    };
    for (const Case& c : cases) {
        HostKey key;
        key.place = PlaceOfEvdevKey(c.evdev);
        key.character = c.character;
        key.numLock = c.numLock;
        EXPECT_EQ(VirtualKeyOf(key), c.vk) << "evdev " << c.evdev;
    }
}

TEST(WaylandKeys, AKeymapOfItsOwnIsReadByItsSymbols) {
    // A virtual keyboard puts what it types on any code: the symbol says what the key is.
    struct Case {
        std::uint32_t evdev;
        std::uint32_t keysym;
        std::uint16_t vk;
    };
    const Case cases[] = {
        {KEY_ESC, XKB_KEY_2, '2'},          // a '2' on the code of Esc is no Esc
        {KEY_F1, XKB_KEY_a, 'A'},
        {KEY_ENTER, XKB_KEY_space, VK_SPACE},
        {KEY_TAB, XKB_KEY_A, 'A'},
        {KEY_1, XKB_KEY_Escape, VK_ESCAPE},  // an Esc on the code of '1'
        {KEY_2, XKB_KEY_Return, VK_RETURN},
        {KEY_3, XKB_KEY_F5, VK_F1 + 4},
        {KEY_4, XKB_KEY_Left, VK_LEFT},
        // A real keyboard's keys keep their places.
        {KEY_1, XKB_KEY_ampersand, '1'},     // AZERTY's top row
        {KEY_Q, XKB_KEY_a, 'A'},
        {KEY_KP5, XKB_KEY_KP_5, VK_CLEAR},   // the keypad without Num Lock
        {KEY_ESC, XKB_KEY_Escape, VK_ESCAPE},
    };
    for (const Case& c : cases) {
        HostKey key;
        key.place = PlaceOfKey(c.evdev, c.keysym);
        if (c.keysym < 0x100) key.character = static_cast<char32_t>(c.keysym | (c.keysym >= 'A' && c.keysym <= 'Z' ? 0x20 : 0));
        EXPECT_EQ(VirtualKeyOf(key), c.vk) << "evdev " << c.evdev << " keysym " << c.keysym;
    }
}

}  // namespace
}  // namespace win16::host::wayland
