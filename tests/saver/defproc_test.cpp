// The saver window's default behaviour: what ends the saver, the gate, the refused commands,
// the cursor and the input method.
#include "saver/saver_fixture.h"
#include "support/trace_line.h"

namespace zanto::test {
namespace {

using namespace win16;

class EndingTest : public SaverTest {
protected:
    void SetUp() override {
        SaverTest::SetUp();
        GetIniEntries();
        window = startSaver();
    }
    void protect() { writeControlIni("[ScreenSaver.Zanto]\r\nPWProtected=1\r\n"); }
    void cursorAt(int x, int y) { backend().setCursorPos({x, y}); }
    LRESULT mouseAt(int x, int y) {
        cursorAt(x, y);
        return SendMessage(window, WM_MOUSEMOVE, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
    }
    bool closePosted() {
        MSG m;
        return PeekMessage(&m, window, WM_CLOSE, WM_CLOSE, PM_NOREMOVE) != FALSE;
    }
    int gateDialogs() {
        std::string t = trace();
        int n = 0;
        const std::string opened = TraceLine(TraceEvent::DialogOpen, "2001");
        for (std::size_t at = 0; (at = t.find(opened, at)) != std::string::npos; ++at) ++n;
        return n;
    }
    HWND window;
};

TEST_F(EndingTest, TheFirstMouseMoveOnlyRecords) {
    mouseAt(600, 400);
    EXPECT_TRUE(bMouseStartTaken);
    EXPECT_FALSE(closePosted());
}

TEST_F(EndingTest, MovementsOfMoreThanThreePixelsEndTheSaver) {
    struct Case {
        int dx, dy;
        bool ends;
    } cases[] = {{2, 1, false}, {-2, -1, false}, {3, 0, false}, {0, -3, false},
                 {2, 2, true},  {4, 0, true},    {-1, -3, true}};
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        mouseAt(300, 300);
        mouseAt(300 + c.dx, 300 + c.dy);
        EXPECT_EQ(closePosted(), c.ends) << c.dx << "," << c.dy;
    }
}

TEST_F(EndingTest, LosingTheActivationRunsTheMouseTest) {
    cursorAt(100, 100);
    // Before any mouse message: only records.
    SendMessage(window, WM_ACTIVATEAPP, 0, 0);
    EXPECT_TRUE(bMouseStartTaken);
    EXPECT_EQ(ptMouseStart.x, 100);
    EXPECT_FALSE(closePosted());
    // Within three pixels: keeps running.
    cursorAt(102, 101);
    SendMessage(window, WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_FALSE(closePosted());
    // Further: ends.
    cursorAt(103, 102);
    SendMessage(window, WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_TRUE(closePosted());
    // Gaining the activation is no test at all.
    EXPECT_TRUE(bEnding);
}

TEST_F(EndingTest, KeysAndButtonsEndAtOnceWithoutProtection) {
    SendMessage(window, WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_TRUE(closePosted());
    EXPECT_TRUE(bEnding);
    EXPECT_EQ(gateDialogs(), 0);
    // While closing, input is swallowed and no second request starts.
    EXPECT_EQ(SendMessage(window, WM_LBUTTONDOWN, 0, 0), 0);
    EXPECT_EQ(SendMessage(window, WM_SYSKEYDOWN, VK_MENU, 0), 0);
    // The posted close destroys the window and ends the loop.
    EXPECT_FALSE(runUntil(1000));
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(EndingTest, WithProtectionTheGateRunsTheUnlockDialogAndACancelKeepsTheSaver) {
    protect();
    key(VK_ESCAPE);  // the unlock dialog is cancelled, so the gate refuses
    SendMessage(window, WM_KEYDOWN, 'A', 0);
    EXPECT_FALSE(closePosted());
    EXPECT_FALSE(bEnding);
    EXPECT_EQ(gateDialogs(), 1);
    // The switch is read afresh at every request: turned off, the next key ends the saver.
    writeControlIni("[ScreenSaver.Zanto]\r\nPWProtected=0\r\n");
    SendMessage(window, WM_KEYDOWN, 'A', 0);
    EXPECT_TRUE(closePosted());
    EXPECT_EQ(gateDialogs(), 1);
}

TEST_F(EndingTest, ARefusedMouseMoveForgetsTheStartARefusedKeyKeepsIt) {
    protect();
    mouseAt(300, 300);
    key(VK_ESCAPE);  // the unlock dialog is cancelled, so the gate refuses
    SendMessage(window, WM_KEYDOWN, 'A', 0);
    EXPECT_TRUE(bMouseStartTaken);  // a refused key keeps the start position
    key(VK_ESCAPE);  // the unlock dialog is cancelled, so the gate refuses
    mouseAt(310, 300);              // refused too: the start is forgotten
    EXPECT_FALSE(bMouseStartTaken);
    mouseAt(400, 400);              // so this move only takes a new start
    EXPECT_EQ(gateDialogs(), 2);
    EXPECT_TRUE(bMouseStartTaken);
    EXPECT_EQ(ptMouseStart.x, 400);
}

TEST_F(EndingTest, SystemCommandsThatWouldCloseOrRestartAreRefused) {
    EXPECT_EQ(SendMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0), 0);
    EXPECT_EQ(SendMessage(window, WM_SYSCOMMAND, SC_SCREENSAVE, 0), 0);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_FALSE(closePosted());
    // Whole 16-bit values: SC_CLOSE with low bits set is another command and goes on.
    SendMessage(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(IsWindow(window));
    SendMessage(window, WM_SYSCOMMAND, SC_CLOSE | 2, 0);
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(EndingTest, FrameDeactivationIsRefusedOnlyWhileWatching) {
    EXPECT_EQ(SendMessage(window, WM_NCACTIVATE, 0, 0), 0);
    EXPECT_NE(SendMessage(window, WM_NCACTIVATE, 1, 0), 0);
    bEnding = TRUE;
    EXPECT_NE(SendMessage(window, WM_NCACTIVATE, 0, 0), 0);
}

TEST_F(EndingTest, AButtonNudgesTheCursorUpAndRightOrInTheCornerUpAndLeft) {
    struct Case {
        int x, y, wantX, wantY;
    } cases[] = {
        {100, 100, 101, 99},
        {639, 479, 638, 478},  // the corner: the first move reaches neither axis
        {639, 200, 639, 199},  // the right edge: x is held to the screen
        {0, 0, 1, 0},          // the top edge: y is held to the screen
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        cursorAt(c.x, c.y);
        SendMessage(window, WM_LBUTTONDOWN, 1, 0);
        EXPECT_EQ(backend().cursorPos().x, c.wantX) << c.x << "," << c.y;
        EXPECT_EQ(backend().cursorPos().y, c.wantY) << c.x << "," << c.y;
        EXPECT_TRUE(closePosted());
    }
}

TEST_F(EndingTest, TheCursorIsHiddenAsSoonAsTheSaverAppears) {
    EXPECT_FALSE(backend().cursorVisible());
    EXPECT_FALSE(bMouseStartTaken);  // no mouse message came of it
}

TEST_F(EndingTest, TheCursorIsHiddenOverTheSaver) {
    SetCursor(LoadCursor(HINSTANCE(), IDC_ARROW));  // something showed the arrow meanwhile
    ASSERT_TRUE(backend().cursorVisible());
    host::InputEvent move;
    move.kind = host::InputEvent::Kind::MouseMove;
    move.position = {50, 50};
    backend().queueInput(move);
    runUntil(5);  // the host's move reaches the window with WM_SETCURSOR first
    EXPECT_FALSE(backend().cursorVisible());
}

TEST_F(EndingTest, TheInputMethodIsOffWhileRunningAndBackOnAfterwards) {
    EXPECT_FALSE(backend().textInputEnabled());
    DestroyWindow(window);
    EXPECT_TRUE(backend().textInputEnabled());
}

using InputMethodTest = SaverTest;

TEST_F(InputMethodTest, AnInputMethodThatWasOffStaysOff) {
    WINNLSEnableIME(HWND(), FALSE);
    HWND window = startSaver();
    DestroyWindow(window);
    EXPECT_FALSE(backend().textInputEnabled());
}

}  // namespace
}  // namespace zanto::test
