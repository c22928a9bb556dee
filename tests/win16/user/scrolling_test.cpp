// Scrolling as the platform's users expect it: the mouse wheel over a list box, a combo box's
// dropped list or a window with a scroll bar; the thumb dragged; an arrow held down repeating;
// list boxes sized to whole rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win16/listbox.h"
#include "win16/user/window_fixture.h"

namespace zanto::test {
namespace {

using namespace win16;
using Kind = host::InputEvent::Kind;

class ScrollingTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        frame = make("frame", WS_POPUP | WS_VISIBLE, 0, 0, 400, 400);
        log().ignore({WM_SETCURSOR, WM_NCHITTEST, WM_MOUSEMOVE, WM_PAINT, WM_ERASEBKGND, WM_NCPAINT});
    }

    // A list box of `items` texts "item N", a child of the frame.
    HWND list(int items, DWORD style, int x, int y, int width, int height) {
        HWND l = CreateWindow("LISTBOX", "", WS_CHILD | WS_VISIBLE | style, static_cast<SHORT>(x),
                              static_cast<SHORT>(y), static_cast<SHORT>(width), static_cast<SHORT>(height),
                              frame, HMENU(100), HINSTANCE(), nullptr);
        EXPECT_TRUE(l);
        for (int i = 0; i < items; ++i) {
            std::string text = "item " + std::to_string(i);
            SendMessage(l, LB_ADDSTRING, 0, PtrToLParam(text.c_str()));
        }
        return l;
    }
    // Takes what input, painting and due timers there are, as a program's message loop does.
    static void pump() {
        MSG m;
        while (PeekMessage(&m, HWND(), 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
    void input(Kind kind, int x, int y, int wheel = 0) {
        host::InputEvent e;
        e.kind = kind;
        e.position = {x, y};
        e.wheel = wheel;
        backend().queueInput(e);
    }
    void wheel(int notches, int x, int y) {
        input(Kind::Wheel, x, y, notches);
        pump();
    }
    static int Top(HWND l) { return static_cast<int>(SendMessage(l, LB_GETTOPINDEX, 0, 0)); }

    HWND frame;
};

// The list box below: at (10, 10) in the frame, 100 x 130 with a border, so its client area
// starts at (11, 11) on the screen and holds 8 rows of 16 pixels; its bar is x 92 to 108.
constexpr int kListX = 10, kListY = 10, kListWidth = 100, kListHeight = 130;
constexpr int kBarX = 100;  // a point on the bar

TEST_F(ScrollingTest, TheWheelScrollsTheListBoxUnderThePointerThreeLinesANotch) {
    // 20 items in 8 rows: the top index goes from 0 to 12.
    HWND l = list(20, WS_BORDER | WS_VSCROLL, kListX, kListY, kListWidth, kListHeight);
    struct Step {
        int notches;
        int top;
    } steps[] = {{-1, 3}, {-2, 9}, {-1, 12}, {-1, 12}, {1, 9}, {5, 0}, {1, 0}};
    for (const Step& s : steps) {
        wheel(s.notches, 40, 60);
        EXPECT_EQ(Top(l), s.top) << s.notches;
    }
    // On its scroll bar as well.
    wheel(-1, kBarX, 60);
    EXPECT_EQ(Top(l), 3);
}

TEST_F(ScrollingTest, ANotchIsThreeLineScrollsAndAnEndToTheWindowThatScrolls) {
    // A window with a scroll bar of its own takes the wheel over its children too.
    HWND scrolled = make("scrolled", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 200, 200, 100, 100, frame);
    make("inner", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, scrolled);
    log().take();
    wheel(-1, 220, 220);
    wheel(2, 290, 290);
    EXPECT_EQ(log().take(), (std::vector<std::string>{
                                "dispatched scrolled WM_VSCROLL 1", "sent scrolled WM_VSCROLL 1",
                                "dispatched scrolled WM_VSCROLL 1", "sent scrolled WM_VSCROLL 1",
                                "dispatched scrolled WM_VSCROLL 1", "sent scrolled WM_VSCROLL 1",
                                "dispatched scrolled WM_VSCROLL 8", "sent scrolled WM_VSCROLL 8",
                                "dispatched scrolled WM_VSCROLL 0", "sent scrolled WM_VSCROLL 0",
                                "dispatched scrolled WM_VSCROLL 0", "sent scrolled WM_VSCROLL 0",
                                "dispatched scrolled WM_VSCROLL 0", "sent scrolled WM_VSCROLL 0",
                                "dispatched scrolled WM_VSCROLL 0", "sent scrolled WM_VSCROLL 0",
                                "dispatched scrolled WM_VSCROLL 0", "sent scrolled WM_VSCROLL 0",
                                "dispatched scrolled WM_VSCROLL 0", "sent scrolled WM_VSCROLL 0",
                                "dispatched scrolled WM_VSCROLL 8", "sent scrolled WM_VSCROLL 8"}));
}

TEST_F(ScrollingTest, WhereNothingScrollsTheWheelIsAMiddleButtonPress) {
    make("plain", WS_CHILD | WS_VISIBLE, 200, 200, 100, 100, frame);
    log().take();
    wheel(-1, 250, 250);
    wheel(1, 5, 5);  // the frame itself
    EXPECT_EQ(log().take(), (std::vector<std::string>{
                                "dispatched plain WM_MBUTTONDOWN", "sent plain WM_MBUTTONDOWN",
                                "dispatched plain WM_MBUTTONUP", "sent plain WM_MBUTTONUP",
                                "dispatched frame WM_MBUTTONDOWN", "sent frame WM_MBUTTONDOWN",
                                "dispatched frame WM_MBUTTONUP", "sent frame WM_MBUTTONUP"}));
}

TEST_F(ScrollingTest, ASidewaysNotchIsAMiddleButtonPressEvenOverAList) {
    HWND l = list(20, WS_BORDER | WS_VSCROLL, kListX, kListY, kListWidth, kListHeight);
    make("plain", WS_CHILD | WS_VISIBLE, 200, 200, 100, 100, frame);
    log().take();
    for (int sideways : {1, -1}) {
        host::InputEvent e;
        e.kind = Kind::Wheel;
        e.position = {250, 250};
        e.sideways = sideways;
        backend().queueInput(e);
        pump();
    }
    EXPECT_EQ(log().take(), (std::vector<std::string>{
                                "dispatched plain WM_MBUTTONDOWN", "sent plain WM_MBUTTONDOWN",
                                "dispatched plain WM_MBUTTONUP", "sent plain WM_MBUTTONUP",
                                "dispatched plain WM_MBUTTONDOWN", "sent plain WM_MBUTTONDOWN",
                                "dispatched plain WM_MBUTTONUP", "sent plain WM_MBUTTONUP"}));
    host::InputEvent over;
    over.kind = Kind::Wheel;
    over.position = {40, 60};
    over.sideways = 1;
    backend().queueInput(over);
    pump();
    EXPECT_EQ(Top(l), 0);  // the list does not scroll
}

TEST_F(ScrollingTest, TheWheelScrollsTheDroppedListOfAComboBox) {
    // The field is 22 high; the list below it has room for 5 rows of the 20 items.
    HWND combo = CreateWindow("COMBOBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, 150, 10, 100,
                              22 + 5 * 16, frame, HMENU(101), HINSTANCE(), nullptr);
    ASSERT_TRUE(combo);
    for (int i = 0; i < 20; ++i) {
        std::string text = "item " + std::to_string(i);
        SendMessage(combo, CB_ADDSTRING, 0, PtrToLParam(text.c_str()));
    }
    SetFocus(combo);
    SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
    ASSERT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    pump();
    wheel(-1, 170, 50);  // over the list, which starts at y 33 on the screen
    wheel(-1, 170, 20);  // over the field of the open list
    ASSERT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0)) << "the wheel leaves the list open";
    // A click on the first row shows what is at the top now.
    input(Kind::ButtonDown, 170, 40);
    input(Kind::ButtonUp, 170, 40);
    pump();
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 6);
}

TEST_F(ScrollingTest, TheWheelLeavesADisabledListBoxAlone) {
    HWND l = list(20, WS_BORDER | WS_VSCROLL | WS_DISABLED, kListX, kListY, kListWidth, kListHeight);
    wheel(-1, 40, 60);
    EXPECT_EQ(Top(l), 0);
}

TEST_F(ScrollingTest, TheThumbDraggedToTheMiddleGivesTheMiddleTopIndex) {
    // 84 items in 8 rows: top 0 to 76. The bar is 128 high: arrows of 17 at both ends and a
    // thumb of 17, whose top travels 77 pixels from y 17 (client) down.
    HWND l = list(84, WS_BORDER | WS_VSCROLL, kListX, kListY, kListWidth, kListHeight);
    input(Kind::ButtonDown, kBarX, 11 + 25);  // 8 pixels into the thumb
    input(Kind::MouseMove, kBarX, 11 + 25 + 38);  // its top 38 of 77 down
    pump();
    EXPECT_EQ(Top(l), 38) << "the list follows the thumb while it is dragged";
    input(Kind::MouseMove, kBarX + 60, 11 + 25 + 38);  // off the bar sideways: still the thumb
    input(Kind::ButtonUp, kBarX + 60, 11 + 25 + 38);
    pump();
    EXPECT_EQ(Top(l), 38);
    EXPECT_FALSE(GetCapture());

    struct Drag {
        int to;  // screen y the thumb's grip goes to
        int top;
    } drags[] = {{11 + 25 + 77, 76}, {390, 76}, {0, 0}, {11 + 25 + 1, 1}};
    for (const Drag& d : drags) {
        SendMessage(l, LB_SETTOPINDEX, 0, 0);
        input(Kind::ButtonDown, kBarX, 11 + 25);
        input(Kind::MouseMove, kBarX, d.to);
        input(Kind::ButtonUp, kBarX, d.to);
        pump();
        EXPECT_EQ(Top(l), d.top) << d.to;
    }
}

TEST_F(ScrollingTest, AnArrowHeldForASecondRepeatsAfterAFirstDelayAtASteadyRate) {
    HWND l = list(84, WS_BORDER | WS_VSCROLL, kListX, kListY, kListWidth, kListHeight);
    const std::uint32_t start = backend().now();
    input(Kind::ButtonDown, kBarX, 11 + 120);  // the lower arrow: client y 111 to 127
    pump();
    EXPECT_EQ(Top(l), 1) << "a line at the press";
    for (std::uint32_t t = 1; t < 1000; ++t) {
        backend().advanceTo(start + t);
        pump();
        if (t == 199) {
            EXPECT_EQ(Top(l), 1) << "nothing more before the first delay";
        }
        if (t == 200) {
            EXPECT_EQ(Top(l), 2) << "the first repeat after 200 ms";
        }
    }
    backend().advanceTo(start + 1000);
    input(Kind::ButtonUp, kBarX, 11 + 120);
    pump();
    // One line at the press and one each at 200, 250, 300, ..., 950 ms: 1 + 16.
    EXPECT_EQ(Top(l), 17);
    for (std::uint32_t t = 1001; t <= 1500; t += 10) {
        backend().advanceTo(start + t);
        pump();
    }
    EXPECT_EQ(Top(l), 17) << "the release stops the repeats";
}

TEST_F(ScrollingTest, AHeldArrowWaitsWhileThePointerIsOffIt) {
    HWND l = list(84, WS_BORDER | WS_VSCROLL, kListX, kListY, kListWidth, kListHeight);
    const std::uint32_t start = backend().now();
    input(Kind::ButtonDown, kBarX, 11 + 120);
    input(Kind::MouseMove, kBarX, 11 + 60);  // onto the track, off the arrow
    pump();
    for (std::uint32_t t = 10; t <= 500; t += 10) {
        backend().advanceTo(start + t);
        pump();
    }
    EXPECT_EQ(Top(l), 1);
    input(Kind::MouseMove, kBarX, 11 + 120);  // back on the arrow: it repeats at 550, 600
    pump();
    for (std::uint32_t t = 510; t <= 600; t += 10) {
        backend().advanceTo(start + t);
        pump();
    }
    input(Kind::ButtonUp, kBarX, 11 + 120);
    pump();
    EXPECT_EQ(Top(l), 3);
}

TEST_F(ScrollingTest, AListBoxShowsWholeRowsOnly) {
    const struct {
        const char* name;
        DWORD style;
        int height;
        int windowHeight;  // after creation
        int clientHeight;
    } cases[] = {
        {"6 rows and 2 pixels, in a border", WS_BORDER, 100, 98, 96},
        {"8 rows exactly", WS_BORDER | WS_VSCROLL, 130, 130, 128},
        {"the Open dialog's lists (68 units)", WS_BORDER | WS_VSCROLL, 136, 130, 128},
        {"no border", 0, 100, 96, 96},
        {"LBS_NOINTEGRALHEIGHT keeps the height", WS_BORDER | LBS_NOINTEGRALHEIGHT, 100, 100, 98},
        {"less than a row is kept", WS_BORDER, 12, 12, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HWND l = list(30, c.style, 10, 10, 100, c.height);
        RECT w, client;
        GetWindowRect(l, &w);
        GetClientRect(l, &client);
        EXPECT_EQ(w.bottom - w.top, c.windowHeight);
        EXPECT_EQ(client.bottom, c.clientHeight);
        DestroyWindow(l);
    }
    // A list box made taller or shorter later keeps to whole rows as well.
    HWND l = list(30, WS_BORDER, 10, 10, 100, 130);
    MoveWindow(l, 10, 10, 100, 75, TRUE);
    RECT w;
    GetWindowRect(l, &w);
    EXPECT_EQ(w.bottom - w.top, 66);
}

}  // namespace
}  // namespace zanto::test
