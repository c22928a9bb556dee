// The message queue: what GetMessage hands out first, WM_QUIT, the window and range filters, and
// timers as due times.
#include <string>
#include <vector>

#include "support/trace_line.h"
#include "win16/user/window_fixture.h"

namespace zanto::test {
namespace {

using namespace win16;
using Lines = std::vector<std::string>;

class MessageTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        log().ignore({WM_SETCURSOR, WM_NCHITTEST});
    }

    // Queues a key going down, as the host gives it.
    void keyDown(WORD vk) {
        host::InputEvent e;
        e.kind = host::InputEvent::Kind::KeyDown;
        e.vk = vk;
        backend().queueInput(e);
    }

    // GetMessage and DispatchMessage, `count` times; the lines logged meanwhile.
    Lines pump(int count) {
        log().take();
        for (int i = 0; i < count; ++i) {
            MSG m;
            if (!GetMessage(&m, HWND(), 0, 0)) {
                ADD_FAILURE() << "WM_QUIT after " << i << " messages";
                break;
            }
            DispatchMessage(&m);
        }
        return only("dispatched", log().take());
    }

    // The lines that begin with `word`.
    static Lines only(const std::string& word, const Lines& lines) {
        Lines kept;
        for (const std::string& line : lines)
            if (line.rfind(word + " ", 0) == 0) kept.push_back(line);
        return kept;
    }

    // How many WM_TIMERs PeekMessage takes at the current time.
    int takeTimers(HWND window) {
        int n = 0;
        MSG m;
        while (n < 100 && PeekMessage(&m, window, WM_TIMER, WM_TIMER, PM_REMOVE)) ++n;
        return n;
    }
};

// A window waiting to be painted, a due timer, a key and a posted message all at once: the
// posted message comes first, then the key, then WM_PAINT, then WM_TIMER.
TEST_F(MessageTest, PostedThenInputThenPaintThenTimer) {
    HWND w = make("w", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    SetTimer(w, 7, 10, nullptr);
    backend().advanceTo(10);
    keyDown('A');
    PostMessage(w, WM_USER + 1, 5, 0);
    EXPECT_EQ(pump(4), (Lines{"dispatched w WM_USER+1 5", "dispatched w WM_KEYDOWN 65",
                              "dispatched w WM_PAINT", "dispatched w WM_TIMER 7"}));
    EXPECT_EQ(backend().now(), 10u);
}

// Painting goes before a timer however long the timer has been due, and a window that still
// needs painting after its WM_PAINT keeps the timer waiting.
TEST_F(MessageTest, PaintComesBeforeAnOverdueTimer) {
    HWND w = make("w", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    pump(1);  // the first painting
    SetTimer(w, 1, 10, nullptr);
    backend().advanceTo(500);
    InvalidateRect(w, nullptr, FALSE);
    EXPECT_EQ(pump(2), (Lines{"dispatched w WM_PAINT", "dispatched w WM_TIMER 1"}));
}

// Two timers due at the same moment tick in the order they were set, whatever their ids, and
// keep that order at each later tick.
TEST_F(MessageTest, TimersDueTogetherTickInTheOrderTheyWereSet) {
    HWND w = make("w", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    pump(1);  // the first painting
    SetTimer(w, 9, 10, nullptr);
    SetTimer(w, 3, 10, nullptr);
    SetTimer(w, 5, 20, nullptr);
    backend().advanceTo(10);
    EXPECT_EQ(pump(2), (Lines{"dispatched w WM_TIMER 9", "dispatched w WM_TIMER 3"}));
    backend().advanceTo(20);
    EXPECT_EQ(pump(3), (Lines{"dispatched w WM_TIMER 9", "dispatched w WM_TIMER 3", "dispatched w WM_TIMER 5"}));
}

// A host event that gives no input message but posts one (the window manager's close button
// posts SC_CLOSE to the active window) is taken by the same PeekMessage: the loop goes round
// again after such an event.
TEST_F(MessageTest, AnEventThatPostsIsTakenByTheSamePeek) {
    HWND w = make("w", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    pump(1);  // the first painting: nothing else is waiting
    MSG m;
    ASSERT_FALSE(PeekMessage(&m, HWND(), 0, 0, PM_NOREMOVE));
    host::InputEvent close;
    close.kind = host::InputEvent::Kind::CloseRequest;
    backend().queueInput(close);
    ASSERT_TRUE(PeekMessage(&m, HWND(), 0, 0, PM_REMOVE));
    EXPECT_EQ(m.hwnd, w);
    EXPECT_EQ(m.message, static_cast<UINT>(WM_SYSCOMMAND));
    EXPECT_EQ(m.wParam, static_cast<WPARAM>(SC_CLOSE));
}

// The queues hold 1024 messages: a post past them is refused until one is taken, a spin of the
// wheel of many notches fills the input queue with 1023 lines and its end, and typed text past
// the input queue's room is lost.
TEST_F(MessageTest, TheQueuesHoldAThousandAndTwentyFourMessages) {
    HWND w = make("w", WS_POPUP | WS_VISIBLE | WS_VSCROLL, 0, 0, 100, 100);
    pump(1);
    for (int i = 0; i < 1024; ++i) ASSERT_TRUE(PostMessage(w, WM_USER + 1, static_cast<WPARAM>(i), 0)) << i;
    EXPECT_FALSE(PostMessage(w, WM_USER + 1, 1024, 0));
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, HWND(), 0, 0, PM_REMOVE));
    EXPECT_EQ(m.wParam, 0u);
    EXPECT_TRUE(PostMessage(w, WM_USER + 1, 1025, 0));
    EXPECT_FALSE(PostMessage(w, WM_USER + 1, 1026, 0));
    int posted = 0;
    WPARAM last = 0;
    while (PeekMessage(&m, HWND(), WM_USER + 1, WM_USER + 1, PM_REMOVE)) ++posted, last = m.wParam;
    EXPECT_EQ(posted, 1024);
    EXPECT_EQ(last, 1025u);

    host::InputEvent spin;
    spin.kind = host::InputEvent::Kind::Wheel;
    spin.wheel = -2000;
    spin.position = {50, 50};
    backend().queueInput(spin);
    int lines = 0, ends = 0;
    while (PeekMessage(&m, HWND(), WM_VSCROLL, WM_VSCROLL, PM_REMOVE)) {
        if (m.wParam == SB_LINEDOWN) ++lines;
        if (m.wParam == SB_ENDSCROLL) ++ends;
    }
    EXPECT_EQ(lines, 1023);
    EXPECT_EQ(ends, 1);

    // Typed text longer than the input queue: its first 1024 characters come, the rest is lost.
    host::InputEvent typed;
    typed.kind = host::InputEvent::Kind::Text;
    typed.text = std::string(1030, 'a');
    backend().queueInput(typed);
    int chars = 0;
    while (PeekMessage(&m, HWND(), WM_CHAR, WM_CHAR, PM_REMOVE)) ++chars;
    EXPECT_EQ(chars, 1024);
}

// Messages are taken in the order they were posted, each kind after the other kinds above it.
TEST_F(MessageTest, PostedMessagesKeepTheirOrderAheadOfInput) {
    HWND a = make("a", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    HWND b = make("b", WS_POPUP, 60, 0, 50, 50);
    pump(1);  // a's painting
    keyDown(VK_RETURN);
    keyDown(VK_ESCAPE);
    PostMessage(b, WM_USER + 1, 1, 0);
    PostMessage(a, WM_USER + 2, 2, 0);
    PostMessage(b, WM_USER + 3, 3, 0);
    EXPECT_EQ(pump(5), (Lines{"dispatched b WM_USER+1 1", "dispatched a WM_USER+2 2",
                              "dispatched b WM_USER+3 3", "dispatched a WM_KEYDOWN 13",
                              "dispatched a WM_KEYDOWN 27"}));
}

// WM_QUIT comes when no posted message is left, before input; GetMessage gives FALSE with the
// exit code in wParam, and whatever range is asked for.
TEST_F(MessageTest, QuitComesAfterPostedMessagesAndBeforeInput) {
    HWND w = make("w", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    pump(1);
    keyDown('Q');
    PostMessage(w, WM_USER, 0, 0);
    PostQuitMessage(3);
    MSG m;
    ASSERT_TRUE(GetMessage(&m, HWND(), 0, 0));
    EXPECT_EQ(m.message, WM_USER);
    EXPECT_FALSE(GetMessage(&m, HWND(), WM_TIMER, WM_TIMER));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 3);
    EXPECT_EQ(m.hwnd, HWND());
    // Taken once; the key is next.
    ASSERT_TRUE(GetMessage(&m, HWND(), 0, 0));
    EXPECT_EQ(m.message, WM_KEYDOWN);
    EXPECT_EQ(m.wParam, 'Q');
}

TEST_F(MessageTest, PeekWithoutRemovingLeavesTheQuitMessage) {
    PostQuitMessage(0);
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, HWND(), 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, WM_QUIT);
    ASSERT_TRUE(PeekMessage(&m, HWND(), 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_FALSE(PeekMessage(&m, HWND(), 0, 0, PM_REMOVE));
}

// A window filter takes the window's messages and its children's, and nobody else's; a range
// filter takes the messages inside it, ends included. What is left waits, in order.
TEST_F(MessageTest, WindowAndRangeFiltersTakeOnlyWhatMatches) {
    HWND a = make("a", WS_POPUP, 0, 0, 50, 50);
    HWND b = make("b", WS_POPUP, 60, 0, 50, 50);
    HWND child = make("child", WS_CHILD, 0, 0, 10, 10, a, 1);
    PostMessage(b, WM_USER + 1, 0, 0);
    PostMessage(child, WM_USER + 2, 0, 0);
    PostMessage(a, WM_USER + 3, 0, 0);
    PostMessage(b, WM_USER + 4, 0, 0);
    PostMessage(a, WM_USER + 5, 0, 0);

    struct Step {
        HWND window;
        UINT first, last;
        UINT expected;  // 0: nothing matches
    };
    const Step steps[] = {
        {a, 0, 0, WM_USER + 2},                     // the child's counts as a's
        {a, WM_USER + 4, WM_USER + 5, WM_USER + 5},  // a's, in the range
        {HWND(), WM_USER + 3, WM_USER + 4, WM_USER + 3},
        {child, 0, 0, 0},                           // the parent's are not the child's
        {a, WM_USER + 4, WM_USER + 4, 0},
        {b, WM_USER + 2, WM_USER + 4, WM_USER + 4},
        {HWND(), 0, 0, WM_USER + 1},
        {HWND(), 0, 0, 0},
    };
    for (const Step& s : steps) {
        MSG m{};
        const BOOL found = PeekMessage(&m, s.window, s.first, s.last, PM_REMOVE);
        EXPECT_EQ(found ? m.message : 0u, s.expected)
            << "filter " << s.window.value() << " " << s.first << "-" << s.last;
    }
}

// A range that leaves out WM_PAINT reaches the timer behind a window waiting to be painted; a
// window filter reaches its own timer past another window's.
TEST_F(MessageTest, FiltersReachPastPaintingAndOtherWindowsTimers) {
    HWND a = make("a", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    HWND b = make("b", WS_POPUP, 60, 0, 50, 50);
    SetTimer(a, 1, 10, nullptr);
    SetTimer(b, 2, 20, nullptr);
    backend().advanceTo(20);
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, b, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_TIMER);
    EXPECT_EQ(m.hwnd, b);
    ASSERT_TRUE(PeekMessage(&m, HWND(), WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_EQ(m.hwnd, a);
    ASSERT_TRUE(PeekMessage(&m, HWND(), 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_PAINT);
}

// Timers are due times: a timer hands out one WM_TIMER when due, however late it is taken; on
// time it keeps its cadence, late it starts again from the time it was taken.
TEST_F(MessageTest, ATimerTicksOnceHoweverLateItIsTaken) {
    HWND w = make("w", WS_POPUP, 0, 0, 50, 50);
    SetTimer(w, 1, 10, nullptr);
    struct Step {
        std::uint32_t at;
        int ticks;
    };
    const Step steps[] = {
        {9, 0},  {10, 1}, {10, 0}, {12, 0},  // due at 10
        {22, 1}, {29, 0}, {30, 1},           // 2 ms late, still due at 30
        {80, 1}, {80, 0}, {89, 0}, {90, 1},  // five intervals late: one tick, next at 90
        {100, 1},
    };
    for (const Step& s : steps) {
        backend().advanceTo(s.at);
        EXPECT_EQ(takeTimers(w), s.ticks) << "at " << s.at;
    }
}

// A timer a little behind its cadence makes up the ticks it missed, one WM_TIMER each; one
// behind by a display refresh or more ticks once and starts again from then.
TEST_F(MessageTest, ATimerALittleLateMakesUpItsTicks) {
    HWND w = make("w", WS_POPUP, 0, 0, 50, 50);
    backend().advanceTo(100);
    SetTimer(w, 1, 1, nullptr);
    struct Step {
        std::uint32_t at;
        int ticks;
    };
    const Step steps[] = {
        {104, 4},                      // due at 101, 102, 103 and 104
        {105, 1}, {120, 15},           // 15 behind: 106 to 120
        {140, 1}, {140, 0}, {141, 1},  // 19 behind: once, next at 141
    };
    for (const Step& s : steps) {
        backend().advanceTo(s.at);
        EXPECT_EQ(takeTimers(w), s.ticks) << "at " << s.at;
    }
}

// A steady timer costs the host one wait per step: GetMessage asks for input only by waiting
// for the next tick, not again on its way to the tick's WM_TIMER.
TEST_F(MessageTest, EachTimerStepWaitsOnce) {
    HWND w = make("w", WS_POPUP, 0, 0, 50, 50);
    SetTimer(w, 1, 10, nullptr);
    pump(1);
    const int waits = backend().waits();
    const int presents = backend().presents();
    EXPECT_EQ(pump(20).size(), 20u);
    EXPECT_EQ(backend().waits() - waits, 20);
    EXPECT_EQ(backend().presents() - presents, 20);
}

// A tick whose drawing the host would hold for a later refresh is waited for together with the
// tick after it when that keeps the timer's cadence: GetMessage's wait runs on to the later
// tick and both WM_TIMERs follow in turn. A timer as slow as a refresh keeps a wait per tick.
struct HeldCase {
    const char* what;
    UINT elapse;
    std::uint32_t heldBefore;
    std::vector<std::uint32_t> clockAtEachTick;
};

class HeldTickTest : public MessageTest, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(HeldTickTest, WaitsOnForTheTickAfter) {
    const HeldCase& c = GetParam();
    HWND w = make("w", WS_POPUP, 0, 0, 50, 50);
    SetTimer(w, 1, c.elapse, nullptr);
    backend().holdPresentsBefore(c.heldBefore);
    for (std::uint32_t expected : c.clockAtEachTick) {
        EXPECT_EQ(pump(1), Lines{"dispatched w WM_TIMER 1"});
        EXPECT_EQ(backend().now(), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeldTickTest,
    ::testing::Values(HeldCase{"nothing_held", 10, 0, {10, 20, 30}},
                      HeldCase{"ten_ms_held_at_ten_and_twenty", 10, 25, {20, 20, 30, 40}},
                      HeldCase{"one_ms_held_at_the_first", 1, 2, {2, 2, 3}},
                      HeldCase{"as_slow_as_a_refresh", 16, 20, {16, 32, 48}},
                      HeldCase{"slower_than_a_refresh", 20, 45, {20, 40, 60}}),
    [](const auto& info) { return std::string(info.param.what); });

// GetMessage with nothing else to do waits for the timer: the virtual clock moves to its due time.
TEST_F(MessageTest, GetMessageWaitsForTheNextDueTimer) {
    HWND w = make("w", WS_POPUP, 0, 0, 50, 50);
    SetTimer(w, 1, 40, nullptr);
    SetTimer(w, 2, 25, nullptr);
    // Due at 25 (2), 40 (1), 50 (2), 75 (2) and 80 (1).
    const Lines expected{"dispatched w WM_TIMER 2", "dispatched w WM_TIMER 1",
                         "dispatched w WM_TIMER 2", "dispatched w WM_TIMER 2",
                         "dispatched w WM_TIMER 1"};
    EXPECT_EQ(pump(5), expected);
    EXPECT_EQ(backend().now(), 80u);
}

// A 0 ms timer is a 1 ms one.
TEST_F(MessageTest, AZeroIntervalTimerTicksEveryMillisecond) {
    HWND w = make("w", WS_POPUP, 0, 0, 50, 50);
    backend().advanceTo(100);
    EXPECT_EQ(SetTimer(w, 3, 0, nullptr), 3u);
    EXPECT_EQ(takeTimers(w), 0);
    backend().advanceTo(101);
    EXPECT_EQ(takeTimers(w), 1);
    backend().advanceTo(102);
    EXPECT_EQ(takeTimers(w), 1);
    EXPECT_NE(trace().find(TraceLine(TraceEvent::TimerSet, "3 0")), std::string::npos);
}

// KillTimer stops a timer even when it is due; a timer set again starts its interval afresh.
TEST_F(MessageTest, KillTimerAndSettingATimerAgain) {
    HWND w = make("w", WS_POPUP, 0, 0, 50, 50);
    SetTimer(w, 1, 10, nullptr);
    SetTimer(w, 2, 10, nullptr);
    backend().advanceTo(15);
    EXPECT_TRUE(KillTimer(w, 1));
    EXPECT_FALSE(KillTimer(w, 1));
    EXPECT_FALSE(KillTimer(HWND(), 2));  // the window's timer, not a timer of no window
    SetTimer(w, 2, 10, nullptr);          // again: due at 25 now
    EXPECT_EQ(takeTimers(w), 0);
    backend().advanceTo(25);
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, w, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_EQ(m.wParam, 2);
    EXPECT_FALSE(PeekMessage(&m, w, WM_TIMER, WM_TIMER, PM_REMOVE));
    // A destroyed window's timers go with it.
    DestroyWindow(w);
    backend().advanceTo(1000);
    EXPECT_FALSE(PeekMessage(&m, HWND(), 0, 0, PM_REMOVE));
}

// Characters that TranslateMessage makes come before anything posted earlier.
TEST_F(MessageTest, TranslatedCharactersComeNext) {
    HWND w = make("w", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    pump(1);
    WINNLSEnableIME(HWND(), FALSE);  // the layer types the keys' characters itself
    keyDown('K');
    MSG m;
    ASSERT_TRUE(GetMessage(&m, HWND(), 0, 0));
    PostMessage(w, WM_USER, 0, 0);
    EXPECT_TRUE(TranslateMessage(&m));
    DispatchMessage(&m);
    EXPECT_EQ(pump(2), (Lines{"dispatched w WM_CHAR 107", "dispatched w WM_USER 0"}));
}

}  // namespace
}  // namespace zanto::test
