// The saver window's ending rules on a screen shown at a pixel scale of 2: the pointer moves
// in host pixels, the mouse test and the cursor nudge work in the screen's.
#include "saver/saver_fixture.h"

namespace zanto::test {
namespace {

using namespace win16;

class ScaledEndingTest : public SaverTest {
protected:
    win16::host::Size screenSize() const override { return {1280, 960}; }
    int pixelScale() const override { return 2; }
    void SetUp() override {
        SaverTest::SetUp();
        GetIniEntries();
        window = startSaver();
        runUntil(backend().now() + 10);
    }
    // The host's pointer goes to (x, y), as a mouse moves it.
    void mouse(host::InputEvent::Kind kind, int x, int y) {
        host::InputEvent e;
        e.kind = kind;
        e.position = {x, y};
        backend().queueInput(e);
        runUntil(backend().now() + 1);
    }
    bool closed() { return !IsWindow(window) || bEnding; }
    HWND window;
};

TEST_F(ScaledEndingTest, TheScreenIsHalfTheSurface) {
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 480);
}

TEST_F(ScaledEndingTest, MovesCountInScreenPixels) {
    struct Case {
        int dx, dy;
        bool ends;
    } cases[] = {{6, 0, false}, {7, 0, false},  {0, -6, false}, {4, 3, false}, {8, 0, true},
                 {4, 4, true},  {0, -7, true},  // 293 is in the block of 146, 4 above 150
                 {-8, 0, true}};
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        mouse(host::InputEvent::Kind::MouseMove, 300, 300);
        ASSERT_TRUE(bMouseStartTaken);
        EXPECT_EQ(ptMouseStart.x, 150);
        EXPECT_EQ(ptMouseStart.y, 150);
        mouse(host::InputEvent::Kind::MouseMove, 300 + c.dx, 300 + c.dy);
        EXPECT_EQ(closed(), c.ends) << c.dx << "," << c.dy;
    }
}

TEST_F(ScaledEndingTest, TheNudgeMovesTheCursorOneScreenPixelThatIsTwoHostPixels) {
    struct Case {
        int x, y;            // the host pixel pressed
        int wantX, wantY;    // where the host's pointer ends
    } cases[] = {
        {201, 201, 202, 198},    // screen (100, 100) to (101, 99)
        {1279, 959, 1276, 956},  // the corner (639, 479): to (638, 478)
        {1278, 401, 1278, 398},  // the right edge: x held at 639
        {1, 0, 2, 0},            // the top edge: y held at 0
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        mouse(host::InputEvent::Kind::ButtonDown, c.x, c.y);
        EXPECT_EQ(backend().hostCursor().x, c.wantX) << c.x << "," << c.y;
        EXPECT_EQ(backend().hostCursor().y, c.wantY) << c.x << "," << c.y;
        EXPECT_TRUE(closed());
    }
}

}  // namespace
}  // namespace zanto::test
