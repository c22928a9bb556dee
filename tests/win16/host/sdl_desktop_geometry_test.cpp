// Configure mode's views at a pixel scale: where a view lies on the desktop and how large it is,
// where its caption and system-menu box are in its own pixels, and how its points and the
// desktop's meet the screen's. No display is needed.
#include "host/sdl/desktop_geometry.h"

#include <gtest/gtest.h>

namespace {

using win16::host::PixelScale;
using win16::host::Point;
using win16::host::Rect;
using win16::host::TopLevel;
using win16::host::sdl::DesktopGeometry;

::testing::AssertionResult Same(const Rect& got, const Rect& want) {
    if (got == want) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "{" << got.left << ", " << got.top << ", " << got.right << ", "
                                         << got.bottom << "}, not {" << want.left << ", " << want.top << ", "
                                         << want.right << ", " << want.bottom << "}";
}

::testing::AssertionResult Same(Point got, Point want) {
    if (got == want) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << got.x << ", " << got.y << "), not (" << want.x << ", " << want.y
                                         << ")";
}

TEST(DesktopGeometryTest, AViewIsNTimesItsWindowAtNTimesItsPlace) {
    struct Case {
        Point origin;
        int scale;
        Rect window;
        Rect want;
    } cases[] = {
        {{0, 0}, 1, {60, 50, 460, 410}, {60, 50, 460, 410}},
        {{100, 0}, 1, {1, 2, 3, 4}, {101, 2, 103, 4}},
        {{0, 0}, 2, {60, 50, 460, 410}, {120, 100, 920, 820}},
        {{0, 0}, 2, {68, 64, 470, 427}, {136, 128, 940, 854}},
        {{-1280, 40}, 3, {10, 5, 110, 55}, {-1250, 55, -950, 205}},
        {{0, 0}, 3, {-4, -2, 6, 1}, {-12, -6, 18, 3}},  // partly off the screen
        // A window of no size still has a view of one pixel.
        {{0, 0}, 2, {7, 7, 7, 7}, {14, 14, 15, 15}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Same(DesktopGeometry(c.origin, PixelScale(c.scale)).place(c.window), c.want))
            << "scale " << c.scale << ", window at " << c.window.left << "," << c.window.top;
}

TEST(DesktopGeometryTest, CaptionAndSystemMenuBoxAreInTheViewsHostPixels) {
    TopLevel dialog;
    dialog.rect = {60, 50, 460, 410};
    dialog.caption = {64, 54, 456, 73};
    dialog.systemMenu = {64, 54, 83, 73};
    struct Case {
        int scale;
        Rect caption;
        Rect systemMenu;
    } cases[] = {
        {1, {4, 4, 396, 23}, {4, 4, 23, 23}},
        {2, {8, 8, 792, 46}, {8, 8, 46, 46}},
        {3, {12, 12, 1188, 69}, {12, 12, 69, 69}},
    };
    for (const Case& c : cases) {
        // The origin is the desktop's, not the view's: it moves nothing inside a view.
        const auto hits = DesktopGeometry({-1280, 40}, PixelScale(c.scale)).hits(dialog);
        EXPECT_TRUE(Same(hits.caption, c.caption)) << "scale " << c.scale;
        EXPECT_TRUE(Same(hits.systemMenu, c.systemMenu)) << "scale " << c.scale;
    }

    // A pop-up has neither.
    TopLevel popup;
    popup.rect = {120, 200, 300, 320};
    popup.popup = true;
    const auto hits = DesktopGeometry({0, 0}, PixelScale(2)).hits(popup);
    EXPECT_TRUE(hits.caption.empty());
    EXPECT_TRUE(hits.systemMenu.empty());
}

TEST(DesktopGeometryTest, APointInAViewIsTheScreenPixelWhoseBlockHoldsIt) {
    const Rect window{60, 50, 460, 410};
    struct Case {
        int scale;
        Point local;
        Point want;
    } cases[] = {
        {1, {5, 7}, {65, 57}},
        {2, {0, 0}, {60, 50}},
        {2, {1, 1}, {60, 50}},
        {2, {2, 3}, {61, 51}},
        {2, {5, 7}, {62, 53}},
        {2, {799, 719}, {459, 409}},
        {3, {2, 2}, {60, 50}},
        {3, {3, 5}, {61, 51}},
        {3, {8, 9}, {62, 53}},
        // Left of and above the view (a press held while the pointer leaves it).
        {2, {-1, -2}, {59, 49}},
        {3, {-3, -4}, {59, 48}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Same(DesktopGeometry({300, 0}, PixelScale(c.scale)).fromView(window, c.local), c.want))
            << "scale " << c.scale << ", local " << c.local.x << "," << c.local.y;
}

TEST(DesktopGeometryTest, AScreenPointGoesToTheTopLeftPixelOfItsBlock) {
    const Rect window{60, 50, 460, 410};
    struct Case {
        Point origin;
        int scale;
        Point point;
        Point inView;
        Point onDesktop;
    } cases[] = {
        {{0, 0}, 1, {65, 57}, {5, 7}, {65, 57}},
        {{0, 0}, 2, {62, 53}, {4, 6}, {124, 106}},
        {{0, 0}, 2, {60, 50}, {0, 0}, {120, 100}},
        {{-1280, 40}, 3, {62, 53}, {6, 9}, {-1094, 199}},
        {{-1280, 40}, 3, {0, 0}, {-180, -150}, {-1280, 40}},
    };
    for (const Case& c : cases) {
        const DesktopGeometry geometry(c.origin, PixelScale(c.scale));
        EXPECT_TRUE(Same(geometry.toView(window, c.point), c.inView)) << "scale " << c.scale;
        EXPECT_TRUE(Same(geometry.toDesktop(c.point), c.onDesktop)) << "scale " << c.scale;
        // Read back, the point is the same.
        EXPECT_TRUE(Same(geometry.fromView(window, c.inView), c.point)) << "scale " << c.scale;
        EXPECT_TRUE(Same(geometry.fromDesktop(c.onDesktop), c.point)) << "scale " << c.scale;
    }
}

// A view the window manager dropped at a desktop point belongs to the screen pixel whose block
// holds that point, rounded down on both sides of the origin.
TEST(DesktopGeometryTest, ADesktopPointIsTheScreenPixelWhoseBlockHoldsIt) {
    struct Case {
        Point origin;
        int scale;
        Point at;
        Point want;
    } cases[] = {
        {{0, 0}, 1, {101, 61}, {101, 61}},
        {{0, 0}, 2, {100, 60}, {50, 30}},
        {{0, 0}, 2, {101, 61}, {50, 30}},
        {{0, 0}, 2, {102, 63}, {51, 31}},
        {{0, 0}, 2, {-1, -2}, {-1, -1}},
        {{0, 0}, 2, {-3, 0}, {-2, 0}},
        {{-1280, 40}, 3, {-979, 42}, {100, 0}},
        {{-1280, 40}, 3, {-1281, 39}, {-1, -1}},
        {{-1280, 40}, 3, {-1280, 40}, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Same(DesktopGeometry(c.origin, PixelScale(c.scale)).fromDesktop(c.at), c.want))
            << "scale " << c.scale << ", at " << c.at.x << "," << c.at.y;
}

}  // namespace
