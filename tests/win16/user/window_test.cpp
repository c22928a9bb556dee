// The order of the messages of creating, showing, focusing and destroying windows: a popup, a
// child and an owned window.
#include <string>
#include <vector>

#include "win16/user/window_fixture.h"

namespace zanto::test {
namespace {

using namespace win16;
using Lines = std::vector<std::string>;

class WindowOrderTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // What painting and the cursor bring is not the subject here.
        log().ignore({WM_SETCURSOR, WM_NCHITTEST, WM_NCPAINT, WM_ERASEBKGND, WM_PAINT,
                      WM_GETTEXT, WM_GETTEXTLENGTH});
    }

    // The lines about one window.
    static Lines about(const std::string& name, const Lines& lines) {
        Lines kept;
        for (const std::string& line : lines)
            if (line.find(" " + name + " ") != std::string::npos) kept.push_back(line);
        return kept;
    }
};

// A visible popup: created, told its size and place, shown, then activated with the module,
// and given the focus by DefWindowProc's WM_ACTIVATE.
TEST_F(WindowOrderTest, AVisiblePopupIsCreatedShownActivatedAndFocused) {
    HWND popup = make("popup", WS_POPUP | WS_VISIBLE, 10, 20, 200, 150);
    EXPECT_EQ(log().take(), (Lines{
                                "sent popup WM_NCCREATE",
                                "sent popup WM_CREATE",
                                "sent popup WM_SIZE 0 200 150",
                                "sent popup WM_MOVE 10 20",
                                "sent popup WM_SHOWWINDOW 1",
                                "sent popup WM_ACTIVATEAPP 1",
                                "sent popup WM_NCACTIVATE 1",
                                "sent popup WM_ACTIVATE 1 -",
                                "sent popup WM_SETFOCUS -",
                            }));
    EXPECT_EQ(GetActiveWindow(), popup);
    EXPECT_EQ(GetFocus(), popup);
}

// A popup made hidden hears of its size and place, then nothing until it is shown; SW_SHOWNA
// shows it without activating, and its first showing tells it its size and place again.
TEST_F(WindowOrderTest, AHiddenPopupIsShownLaterAndShowNoActivateLeavesTheActivation) {
    HWND first = make("first", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    log().take();
    HWND second = make("second", WS_POPUP | WS_BORDER, 50, 60, 100, 100);  // a 1-pixel border
    EXPECT_EQ(log().take(), (Lines{
                                "sent second WM_NCCREATE",
                                "sent second WM_CREATE",
                                "sent second WM_SIZE 0 98 98",
                                "sent second WM_MOVE 51 61",
                            }));
    EXPECT_FALSE(ShowWindow(second, SW_SHOWNA));  // it was hidden
    EXPECT_EQ(log().take(), (Lines{
                                "sent second WM_SHOWWINDOW 1",
                                "sent second WM_SIZE 0 98 98",
                                "sent second WM_MOVE 51 61",
                            }));
    ShowWindow(second, SW_HIDE);
    log().take();
    EXPECT_FALSE(ShowWindow(second, SW_SHOWNA));  // only the first showing tells it
    EXPECT_EQ(log().take(), (Lines{"sent second WM_SHOWWINDOW 1"}));
    EXPECT_EQ(GetActiveWindow(), first);
    EXPECT_TRUE(ShowWindow(second, SW_SHOW));  // already shown: nothing happens
    EXPECT_EQ(log().take(), Lines{});
}

// A child is created and shown without any activation; focusing it takes the focus from its
// parent, the losing window told first and each told of the other.
TEST_F(WindowOrderTest, AChildIsShownWithoutActivationAndTakesTheFocusFromItsParent) {
    HWND parent = make("parent", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    log().take();
    HWND child = make("child", WS_CHILD | WS_VISIBLE, 10, 12, 50, 40, parent, 5);
    EXPECT_EQ(log().take(), (Lines{
                                "sent child WM_NCCREATE",
                                "sent child WM_CREATE",
                                "sent child WM_SIZE 0 50 40",
                                "sent child WM_MOVE 10 12",
                                "sent child WM_SHOWWINDOW 1",
                            }));
    make("hidden", WS_CHILD, 5, 6, 20, 30, parent, 6);
    EXPECT_EQ(log().take(), (Lines{
                                "sent hidden WM_NCCREATE",
                                "sent hidden WM_CREATE",
                                "sent hidden WM_SIZE 0 20 30",
                                "sent hidden WM_MOVE 5 6",
                            }));
    EXPECT_EQ(SetFocus(child), parent);
    EXPECT_EQ(log().take(), (Lines{
                                "sent parent WM_KILLFOCUS child",
                                "sent child WM_SETFOCUS parent",
                            }));
    EXPECT_EQ(SetFocus(child), child);  // already there: no messages
    EXPECT_EQ(log().take(), Lines{});
}

// A shown owned window takes the activation from its owner: the owner is deactivated first,
// frame then window, each told of the other; then the focus moves to the owned window.
TEST_F(WindowOrderTest, AnOwnedWindowTakesTheActivationFromItsOwner) {
    HWND owner = make("owner", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    HWND child = make("child", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, owner, 5);
    SetFocus(child);
    log().take();
    HWND owned = make("owned", WS_POPUP | WS_VISIBLE, 50, 50, 100, 100, owner);
    EXPECT_EQ(log().take(), (Lines{
                                "sent owned WM_NCCREATE",
                                "sent owned WM_CREATE",
                                "sent owned WM_SIZE 0 100 100",
                                "sent owned WM_MOVE 50 50",
                                "sent owned WM_SHOWWINDOW 1",
                                "sent owner WM_NCACTIVATE 0",
                                "sent owner WM_ACTIVATE 0 owned",
                                "sent owned WM_NCACTIVATE 1",
                                "sent owned WM_ACTIVATE 1 owner",
                                "sent child WM_KILLFOCUS owned",
                                "sent owned WM_SETFOCUS child",
                            }));
    EXPECT_EQ(GetWindow(owned, GW_OWNER), owner);
    EXPECT_EQ(GetWindow(owner, GW_HWNDFIRST), owned);  // above its owner
}

// The activation goes back to the owner when the active owned window is destroyed or hidden:
// before a destroyed window hears WM_DESTROY.
TEST_F(WindowOrderTest, TheOwnerIsActivatedAgainWhenItsOwnedWindowGoes) {
    HWND owner = make("owner", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    HWND owned = make("owned", WS_POPUP | WS_VISIBLE, 50, 50, 100, 100, owner);
    log().take();
    DestroyWindow(owned);
    EXPECT_EQ(log().take(), (Lines{
                                "sent owned WM_NCACTIVATE 0",
                                "sent owned WM_ACTIVATE 0 owner",
                                "sent owner WM_NCACTIVATE 1",
                                "sent owner WM_ACTIVATE 1 owned",
                                "sent owned WM_KILLFOCUS owner",
                                "sent owner WM_SETFOCUS owned",
                                "sent owned WM_DESTROY",
                                "sent owned WM_NCDESTROY",
                            }));
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_EQ(GetFocus(), owner);

    HWND again = make("again", WS_POPUP | WS_VISIBLE, 50, 50, 100, 100, owner);
    log().take();
    ShowWindow(again, SW_HIDE);
    EXPECT_EQ(log().take(), (Lines{
                                "sent again WM_SHOWWINDOW 0",
                                "sent again WM_NCACTIVATE 0",
                                "sent again WM_ACTIVATE 0 owner",
                                "sent owner WM_NCACTIVATE 1",
                                "sent owner WM_ACTIVATE 1 again",
                                "sent again WM_KILLFOCUS owner",
                                "sent owner WM_SETFOCUS again",
                            }));
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_EQ(GetFocus(), owner);
}

// Hiding the only window takes its activation and focus away: keys no longer go to a hidden
// window. Shown again, it is activated and focused again.
TEST_F(WindowOrderTest, HidingTheOnlyWindowDeactivatesItAndTakesTheFocus) {
    HWND only = make("only", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    log().take();
    ShowWindow(only, SW_HIDE);
    EXPECT_EQ(log().take(), (Lines{
                                "sent only WM_SHOWWINDOW 0",
                                "sent only WM_NCACTIVATE 0",
                                "sent only WM_ACTIVATE 0 -",
                                "sent only WM_ACTIVATEAPP 0",
                                "sent only WM_KILLFOCUS -",
                            }));
    EXPECT_EQ(GetActiveWindow(), HWND());
    EXPECT_EQ(GetFocus(), HWND());
    ShowWindow(only, SW_SHOW);
    EXPECT_EQ(log().take(), (Lines{
                                "sent only WM_SHOWWINDOW 1",
                                "sent only WM_ACTIVATEAPP 1",
                                "sent only WM_NCACTIVATE 1",
                                "sent only WM_ACTIVATE 1 -",
                                "sent only WM_SETFOCUS -",
                            }));
}

// Destroying a window: its focus goes first, then WM_DESTROY reaches it before its children,
// and WM_NCDESTROY reaches the children before it. Owned windows go wholly before their owner.
TEST_F(WindowOrderTest, DestructionGoesOwnedFirstThenParentBeforeChildren) {
    HWND owner = make("owner", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    make("child", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, owner, 5);
    HWND owned = make("owned", WS_POPUP, 50, 50, 100, 100, owner);
    log().take();
    EXPECT_TRUE(DestroyWindow(owner));
    EXPECT_EQ(log().take(), (Lines{
                                "sent owned WM_DESTROY",
                                "sent owned WM_NCDESTROY",
                                "sent owner WM_NCACTIVATE 0",
                                "sent owner WM_ACTIVATE 0 -",
                                "sent owner WM_ACTIVATEAPP 0",
                                "sent owner WM_KILLFOCUS -",
                                "sent owner WM_DESTROY",
                                "sent child WM_DESTROY",
                                "sent child WM_NCDESTROY",
                                "sent owner WM_NCDESTROY",
                            }));
    EXPECT_FALSE(IsWindow(owned));
    EXPECT_FALSE(DestroyWindow(owner));
    EXPECT_EQ(GetActiveWindow(), HWND());
    EXPECT_EQ(GetFocus(), HWND());
}

// A visible child destroyed: it is hidden first (WM_SHOWWINDOW 0) and its focus goes to its
// parent before WM_DESTROY; a hidden one hears no WM_SHOWWINDOW.
TEST_F(WindowOrderTest, AVisibleChildIsHiddenAndGivesItsFocusToItsParentBeforeItGoes) {
    HWND parent = make("parent", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    HWND child = make("child", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, parent, 5);
    SetFocus(child);
    log().take();
    EXPECT_TRUE(DestroyWindow(child));
    EXPECT_EQ(log().take(), (Lines{
                                "sent child WM_SHOWWINDOW 0",
                                "sent child WM_KILLFOCUS parent",
                                "sent parent WM_SETFOCUS child",
                                "sent child WM_DESTROY",
                                "sent child WM_NCDESTROY",
                            }));
    EXPECT_EQ(GetFocus(), parent);
    HWND hidden = make("hidden", WS_CHILD, 10, 10, 50, 50, parent, 6);
    log().take();
    EXPECT_TRUE(DestroyWindow(hidden));
    EXPECT_EQ(log().take(), (Lines{"sent hidden WM_DESTROY", "sent hidden WM_NCDESTROY"}));
}

// Disabling a window cancels its modes first (WM_CANCELMODE), then takes its focus, then tells
// it; enabling tells it only.
TEST_F(WindowOrderTest, DisablingCancelsTheModeAndTakesTheFocusBeforeWmEnable) {
    HWND window = make("window", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    log().take();
    SetCapture(window);
    EXPECT_FALSE(EnableWindow(window, FALSE));
    EXPECT_EQ(log().take(), (Lines{
                                "sent window WM_CANCELMODE",
                                "sent window WM_KILLFOCUS -",
                                "sent window WM_ENABLE 0",
                            }));
    EXPECT_EQ(GetCapture(), HWND());  // DefWindowProc's WM_CANCELMODE let it go
    EXPECT_TRUE(EnableWindow(window, FALSE));  // already disabled: nothing
    EXPECT_EQ(log().take(), Lines{});
    EXPECT_TRUE(EnableWindow(window, TRUE));
    EXPECT_EQ(log().take(), (Lines{"sent window WM_ENABLE 1"}));
}

// A press in an inactive window activates it before the press itself arrives.
TEST_F(WindowOrderTest, APressActivatesTheWindowUnderItFirst) {
    make("left", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND right = make("right", WS_POPUP | WS_VISIBLE, 200, 0, 100, 100);
    HWND left = GetWindow(right, GW_HWNDNEXT);
    SetActiveWindow(left);
    log().take();
    host::InputEvent press;
    press.kind = host::InputEvent::Kind::ButtonDown;
    press.position = {210, 20};
    backend().queueInput(press);
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, HWND(), WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE));
    EXPECT_EQ(m.hwnd, right);
    EXPECT_EQ(m.lParam, MAKELONG(10, 20));
    EXPECT_EQ(log().take(), (Lines{
                                "sent left WM_NCACTIVATE 0",
                                "sent left WM_ACTIVATE 0 right",
                                "sent right WM_NCACTIVATE 1",
                                "sent right WM_ACTIVATE 1 left",
                                "sent left WM_KILLFOCUS right",
                                "sent right WM_SETFOCUS left",
                            }));
}

}  // namespace
}  // namespace zanto::test
