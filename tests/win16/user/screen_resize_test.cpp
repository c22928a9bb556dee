// Following a new screen size: the framebuffer, the full-screen windows and WM_SIZE.
#include <vector>

#include "support/layer_fixture.h"
#include "win16/windows.h"

namespace zanto::test {
namespace {

using namespace win16;

// Drives the test backend through screen size changes and checks what the window layer does in
// response. Windows are created from a class whose procedure records the lParam of WM_SIZE in a
// shared vector before default handling. Each test creates its windows at 640 x 480, reports a new
// size through the backend, then compares rectangles and recorded messages.
std::vector<LPARAM> g_sizes;  // lParam of every WM_SIZE, in order

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SIZE) g_sizes.push_back(lParam);
    return DefWindowProc(window, message, wParam, lParam);
}

class ScreenResizeTest : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        // The vector is global and outlives a test, so entries from an earlier one would otherwise
        // be counted here.
        g_sizes.clear();
        WNDCLASS wc{};
        wc.lpfnWndProc = RecordingProc;
        wc.lpszClassName = "ResizeTestWindow";
        wc.hbrBackground = HBRUSH(GetStockObject(BLACK_BRUSH));
        ASSERT_TRUE(RegisterClass(&wc));
    }
    static HWND Make(DWORD style, SHORT x, SHORT y, SHORT width, SHORT height) {
        return CreateWindow("ResizeTestWindow", "", style | WS_VISIBLE, x, y, width, height, HWND(), HMENU(),
                            HINSTANCE(), nullptr);
    }
    static RECT Client(HWND window) {
        RECT r{};
        GetClientRect(window, &r);
        return r;
    }
};

TEST_F(ScreenResizeTest, FullScreenWindowsFollowAndOthersStay) {
    HWND full = Make(WS_POPUP, 0, 0, 640, 480);
    HWND small = Make(WS_POPUP, 10, 20, 100, 50);
    ASSERT_TRUE(full && small);
    // Drops whatever creation recorded, so the count below covers the resize alone.
    g_sizes.clear();

    backend().screenResized({1000, 300});

    EXPECT_EQ(host::Screen().width, 1000);
    EXPECT_EQ(host::Screen().height, 300);
    EXPECT_EQ(host::Screen().pixels.size(), 1000u * 300u);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1000);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 300);
    RECT r = Client(full);
    EXPECT_EQ(r.right, 1000);
    EXPECT_EQ(r.bottom, 300);
    ASSERT_EQ(g_sizes.size(), 1u);  // only the full-screen window was told
    // Width is in the low word, height in the high word.
    EXPECT_EQ(g_sizes[0], MAKELONG(1000, 300));
    RECT s{};
    GetWindowRect(small, &s);
    EXPECT_EQ(s.left, 10);
    EXPECT_EQ(s.right, 110);
    EXPECT_EQ(s.bottom, 70);
    // The whole screen is shown again.
    ASSERT_FALSE(backend().lastDirty().empty());
    EXPECT_EQ(backend().lastDirty(), (host::Rect{0, 0, 1000, 300}));
    // And the full-screen window paints all of itself again.
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, full, WM_PAINT, WM_PAINT, PM_NOREMOVE));
}

TEST_F(ScreenResizeTest, AWindowLargerThanTheScreenKeepsItsEdgesOutside) {
    // One border pixel hangs outside on each side: -1 + 642 = 641, leaving a client area of
    // exactly 640 x 480. At 320 x 200 the same overhang gives right 321 and bottom 201.
    HWND framed = Make(WS_POPUP | WS_BORDER, -1, -1, 642, 482);
    ASSERT_TRUE(framed);
    backend().screenResized({320, 200});
    RECT w{};
    GetWindowRect(framed, &w);
    EXPECT_EQ(w.left, -1);
    EXPECT_EQ(w.top, -1);
    EXPECT_EQ(w.right, 321);
    EXPECT_EQ(w.bottom, 201);
    RECT c = Client(framed);
    EXPECT_EQ(c.right, 320);
    EXPECT_EQ(c.bottom, 200);
}

TEST_F(ScreenResizeTest, TheSameSizeOrOneOutsideTheWin16RangeChangesNothing) {
    HWND full = Make(WS_POPUP, 0, 0, 640, 480);
    ASSERT_TRUE(full);
    g_sizes.clear();
    // The current size, a zero, a negative, and two values above 32767, the largest signed 16-bit
    // coordinate. The same window serves all five, so a size wrongly accepted shows up at once.
    for (host::Size size : {host::Size{640, 480}, host::Size{0, 480}, host::Size{640, -5},
                            host::Size{40000, 480}, host::Size{640, 32768}}) {
        backend().screenResized(size);
        EXPECT_EQ(host::Screen().width, 640);
        EXPECT_EQ(host::Screen().height, 480);
    }
    EXPECT_TRUE(g_sizes.empty());
    EXPECT_EQ(Client(full).right, 640);
}

}  // namespace
}  // namespace zanto::test
