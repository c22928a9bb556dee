// The entry point's modes and exit codes, the single instance, and the F1 message-filter hook.
#include "saver/saver_fixture.h"
#include "support/trace_line.h"

namespace zanto::test {
namespace {

using namespace win16;

class ShellTest : public SaverTest {
protected:
    // Runs WinMain with `commandLine`; the session ends at the first wait, as --run-for does.
    SHORT runWinMain(const char* commandLine, HINSTANCE previous = HINSTANCE()) {
        backend().queueInput(host::InputEvent{});  // Quit
        std::string line = commandLine;
        return WinMain(hMainInstance, previous, line.data(), SW_SHOWNORMAL);
    }
    bool saverWindowMade() {
        return trace().find(TraceLine(TraceEvent::WindowCreate, "\"WindowsScreenSaverClass\"")) != std::string::npos;
    }
};

TEST_F(ShellTest, CommandLinesChooseTheMode) {
    struct Case {
        const char* line;
        bool run;
    } cases[] = {{"/s", true},  {"-s", true},   {"s", true},     {"/S", true},  {"S", true},
                 {"/c", false}, {"-C", false},  {"c", false},    {" /s", false}, {"/s ", false},
                 {"/c:1234", false}, {"", false}, {"/x", false}};
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        SHORT code = runWinMain(c.line);
        EXPECT_EQ(code, c.run ? 0 : 1) << '"' << c.line << '"';
        EXPECT_EQ(saverWindowMade(), c.run) << '"' << c.line << '"';
        // Configure mode runs the settings dialog.
        EXPECT_EQ(trace().find(TraceLine(TraceEvent::DialogOpen, "2003")) != std::string::npos, !c.run) << c.line;
    }
}

TEST_F(ShellTest, ARunEndsWithTheWindowDestroyedAndTheSoundStopped) {
    EXPECT_EQ(runWinMain("/s"), 0);
    std::string t = trace();
    EXPECT_NE(t.find(TraceLine(TraceEvent::WindowDestroy, "\"WindowsScreenSaverClass\"")), std::string::npos);
    EXPECT_NE(t.find(TraceLine(TraceEvent::SoundStop)), std::string::npos);
    EXPECT_FALSE(IsWindow(hMainWindow));
}

TEST_F(ShellTest, ASecondInstanceEndsAtOnceWithoutAWindow) {
    EXPECT_EQ(runWinMain("/s", HINSTANCE(static_cast<WORD>(0x1234))), 0);
    EXPECT_FALSE(saverWindowMade());
    // The hook was installed and removed again: a fresh hook is now the only one.
    EXPECT_FALSE(SetWindowsHook(WH_MSGFILTER, [](SHORT, WPARAM, LPARAM) -> LRESULT { return 0; }));
}

// Another hook below the saver's, recording what reaches it.
int g_belowCalls = 0;
LRESULT BelowHook(SHORT, WPARAM, LPARAM) {
    ++g_belowCalls;
    return 7;
}

class HookTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        g_belowCalls = 0;
        SetWindowsHook(WH_MSGFILTER, BelowHook);
        MyHelpMessage = RegisterWindowMessage(szAppName);
        SetWindowsHook(WH_MSGFILTER, HELPMESSAGEFILTERHOOKFUNCTION);
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "HookTestWindow";
        wc.hInstance = hMainInstance;
        RegisterClass(&wc);
        dialog = CreateWindow("HookTestWindow", "", WS_POPUP, 0, 0, 100, 100, HWND(), HMENU(), hMainInstance, nullptr);
        field = CreateWindow("HookTestWindow", "", WS_CHILD, 0, 0, 10, 10, dialog, HMENU(static_cast<WORD>(5)),
                             hMainInstance, nullptr);
    }
    LRESULT send(SHORT code, UINT message, WPARAM key, HWND to) {
        MSG m;
        m.hwnd = to;
        m.message = message;
        m.wParam = key;
        return CallMsgFilter(&m, code) ? 1 : 0;
    }
    bool helpPostedTo(HWND window) {
        MSG m;
        return PeekMessage(&m, window, MyHelpMessage, MyHelpMessage, PM_REMOVE) && m.hwnd == window;
    }
    HWND dialog, field;
};

TEST_F(HookTest, F1InAControlPostsTheHelpMessageToItsDialog) {
    EXPECT_EQ(send(MSGF_DIALOGBOX, WM_KEYDOWN, VK_F1, field), 1);
    EXPECT_TRUE(helpPostedTo(dialog));
    EXPECT_EQ(g_belowCalls, 0);  // consumed
}

TEST_F(HookTest, OtherKeysAndOtherLoopsAreHandledAsTheyShouldBe) {
    struct Case {
        SHORT code;
        UINT message;
        WPARAM key;
        int below;  // calls reaching the hook below
    } cases[] = {
        {MSGF_DIALOGBOX, WM_KEYUP, VK_F1, 1},       // F1 released: passed on
        {MSGF_DIALOGBOX, WM_SYSKEYDOWN, VK_F1, 1},  // Alt+F1: passed on
        {MSGF_DIALOGBOX, WM_KEYDOWN, VK_F2, 1},     // another key: passed on
        {MSGF_MENU, WM_KEYDOWN, VK_F1, 0},          // another loop: swallowed, not passed on
        {-1, WM_KEYDOWN, VK_F1, 1},                 // negative codes: passed on
    };
    for (const Case& c : cases) {
        g_belowCalls = 0;
        send(c.code, c.message, c.key, field);
        EXPECT_EQ(g_belowCalls, c.below) << c.code << " " << c.message << " " << c.key;
        EXPECT_FALSE(helpPostedTo(dialog));
    }
}

}  // namespace
}  // namespace zanto::test
