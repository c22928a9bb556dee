// The headless host at a pixel scale: the screen is the surface divided by it, the script's
// points and the pointer are host pixels, and snapshots show each pixel as a block.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/headless/headless_backend.h"
#include "host/png.h"
#include "scratch_folder.h"

namespace {

using win16::host::BackendOptions;
using win16::host::InputEvent;
using win16::host::kAutoScale;
using win16::host::kHeadlessBootstrap;
using win16::host::Point;
using win16::host::Size;
using win16::host::headless::HeadlessBackend;
using zanto::test::ScratchFolder;

// Keeps the backend together with the error create() gave, so a test can check either one. The
// arrow casts down to HeadlessBackend on each use and yields null when the backend was refused, so
// a test must assert `backend` before calling through it.
struct Made {
    std::unique_ptr<win16::host::Backend> backend;
    std::string error;
    HeadlessBackend* operator->() const { return dynamic_cast<HeadlessBackend*>(backend.get()); }
};

Made Make(ScratchFolder& folder, Size surface, int scale, const std::string& script = "") {
    BackendOptions options;
    options.screen = surface;
    options.scale = scale;
    // With no script text the script option stays at its default and no file is written.
    if (!script.empty()) options.script = folder.write("input.txt", script).string();
    Made made;
    made.backend = kHeadlessBootstrap.create(options, &made.error);
    return made;
}

TEST(HeadlessScaleTest, TheScreenIsTheSurfaceDividedByTheScale) {
    ScratchFolder folder;
    // The surface and scale go in; the screen and factor are what must come out. An odd surface
    // loses its last column and row: 1281 / 2 gives 640 and 961 / 2 gives 480. Under kAutoScale,
    // 2160 rows give a factor of 2 and 1080 rows give 1.
    struct Case {
        Size surface;
        int scale;
        Size screen;
        int factor;
    } cases[] = {{{1280, 960}, 2, {640, 480}, 2},
                 {{1281, 961}, 2, {640, 480}, 2},
                 {{3840, 2160}, kAutoScale, {1920, 1080}, 2},  // nothing known but the rows
                 {{1920, 1080}, kAutoScale, {1920, 1080}, 1},
                 {{640, 480}, 1, {640, 480}, 1}};
    for (const Case& c : cases) {
        Made made = Make(folder, c.surface, c.scale);
        ASSERT_TRUE(made.backend) << made.error;
        EXPECT_EQ(made->screenSize().width, c.screen.width);
        EXPECT_EQ(made->screenSize().height, c.screen.height);
        EXPECT_EQ(made->pixelScale(), c.factor);
    }
}

TEST(HeadlessScaleTest, AScaleOutsideOneToEightIsRefused) {
    ScratchFolder folder;
    // One value lies below the range and one just above it. PixelScale itself would hold 9 to 8,
    // but create() turns it down, and the error must match word for word with the number in it.
    for (int scale : {-1, 9}) {
        Made made = Make(folder, {640, 480}, scale);
        EXPECT_FALSE(made.backend);
        EXPECT_EQ(made.error, "headless: bad pixel scale " + std::to_string(scale));
    }
}

TEST(HeadlessScaleTest, ScriptPointsAreHostPixelsAndReachTheLayerAsTheScreens) {
    ScratchFolder folder;
    // Each coordinate is divided by 2 and rounded down: 5 7 becomes (2,3), 1279 959 becomes
    // (639,479), and 0 1 becomes (0,0). The click gives three events because the pointer has to
    // move there first.
    Made made = Make(folder, {1280, 960}, 2, "0 move 5 7\n10 click left 1279 959\n20 move 0 1\n");
    ASSERT_TRUE(made.backend) << made.error;
    std::vector<std::pair<InputEvent::Kind, Point>> got;
    while (auto event = made->waitEvent(100)) got.emplace_back(event->kind, event->position);
    using Kind = InputEvent::Kind;
    const std::vector<std::pair<InputEvent::Kind, Point>> want = {
        {Kind::MouseMove, {2, 3}},       {Kind::MouseMove, {639, 479}}, {Kind::ButtonDown, {639, 479}},
        {Kind::ButtonUp, {639, 479}},    {Kind::MouseMove, {0, 0}}};
    // The sizes must agree before the loop, or indexing `got` could run past its end.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].first, want[i].first) << i;
        EXPECT_EQ(got[i].second, want[i].second) << i;
    }
    // The host position is kept in full. Working it back from the screen point would give (0,0)
    // and lose the odd row.
    EXPECT_EQ(made->hostCursor(), (Point{0, 1}));
    EXPECT_EQ(made->cursorPos(), (Point{0, 0}));
}

TEST(HeadlessScaleTest, ScriptPointsMustLieOnTheHostSurface) {
    ScratchFolder folder;
    // The limit is the surface, not the 640 x 480 screen: column 1279 is the last one in, 1280 the
    // first one out. The error names the surface's size too.
    EXPECT_TRUE(Make(folder, {1280, 960}, 2, "0 move 1279 959\n").backend);
    Made beyond = Make(folder, {1280, 960}, 2, "0 move 1280 0\n");
    EXPECT_FALSE(beyond.backend);
    EXPECT_NE(beyond.error.find("1280x960"), std::string::npos) << beyond.error;
}

TEST(HeadlessScaleTest, ThePointerIsPutOnTheTopLeftOfItsBlockAndReadBackInScreenPixels) {
    ScratchFolder folder;
    // At 3 the screen is 640 x 480, since 1920 / 3 = 640 and 1440 / 3 = 480.
    Made made = Make(folder, {1920, 1440}, 3);
    ASSERT_TRUE(made.backend) << made.error;
    EXPECT_EQ(made->hostCursor(), (Point{960, 720}));  // the middle of the surface
    EXPECT_EQ(made->cursorPos(), (Point{320, 240}));
    // A screen point is multiplied by the factor: 101 * 3 = 303 and 99 * 3 = 297.
    made->setCursorPos({101, 99});
    EXPECT_EQ(made->hostCursor(), (Point{303, 297}));
    EXPECT_EQ(made->cursorPos(), (Point{101, 99}));
    // A host move inside the block is no move on the screen.
    InputEvent move;
    move.kind = InputEvent::Kind::MouseMove;
    // The block of (101,99) spans host columns 303 to 305 and rows 297 to 299, so this is its far
    // corner.
    move.position = {305, 299};
    made->queueInput(move);
    ASSERT_TRUE(made->waitEvent(0));
    EXPECT_EQ(made->cursorPos(), (Point{101, 99}));
    EXPECT_EQ(made->hostCursor(), (Point{305, 299}));
}

// The script's snapshot at 2 shows each pixel of the screen as a 2 x 2 block, at twice its
// place; the odd column and row of the surface are no part of the screen.
TEST(HeadlessScaleTest, ASnapshotShowsPixelsAsBlocksAtTwiceTheirPlace) {
    ScratchFolder folder;
    const auto file = folder.path() / "shot.png";
    // 21 / 2 and 13 / 2 round down to a screen of 10 x 6.
    Made made = Make(folder, {21, 13}, 2, "5 snapshot " + file.string() + "\n");
    ASSERT_TRUE(made.backend) << made.error;
    win16::host::Framebuffer screen;
    screen.width = made->screenSize().width;
    screen.height = made->screenSize().height;
    ASSERT_EQ(screen.width, 10);
    ASSERT_EQ(screen.height, 6);
    screen.pixels.assign(60, 0);
    screen.row(0)[0] = 0xFF0000;
    screen.row(2)[3] = 0x00FF00;
    screen.row(5)[9] = 0x0000FF;
    // The screen has to be attached before the clock reaches 5, when the snapshot is taken.
    made->attach(screen);
    // A snapshot is no input event, so the wait comes back empty, yet it carries the clock past 5
    // and so writes the file.
    EXPECT_FALSE(made->waitEvent(10));
    ASSERT_EQ(made->snapshotsWritten(), 1) << made->snapshotError();
    std::string error;
    auto png = win16::host::ReadPng(file, &error);
    ASSERT_TRUE(png) << error;
    ASSERT_EQ(png->width, 20);
    ASSERT_EQ(png->height, 12);
    // Pixel (3,2) must fill columns 6 to 7 and rows 4 to 5, and (9,5) columns 18 to 19 and rows 10
    // to 11. The black pins sit right beside the blocks, where a shifted or oversized block would
    // show.
    struct Pixel {
        int x, y;
        std::uint32_t rgb;
    } pins[] = {{0, 0, 0xFF0000},   {1, 1, 0xFF0000},   {2, 0, 0x000000},   {0, 2, 0x000000},
                {6, 4, 0x00FF00},   {7, 5, 0x00FF00},   {5, 4, 0x000000},   {8, 5, 0x000000},
                {6, 6, 0x000000},   {18, 10, 0x0000FF}, {19, 11, 0x0000FF}, {17, 11, 0x000000}};
    for (const Pixel& p : pins) EXPECT_EQ(png->row(p.y)[p.x], p.rgb) << p.x << "," << p.y;
    int lit = 0;
    for (std::uint32_t p : png->pixels) lit += p != 0;
    // Three lit pixels of four host pixels each. The count catches stray colour where no pin
    // looks.
    EXPECT_EQ(lit, 12);
}

}  // namespace
