// The message-filter hook chain: order, passing on, and hooks that leave while they run.
#include <string>

#include "support/layer_fixture.h"
#include "win16/user.h"

namespace zanto::test {
namespace {

using namespace win16;

std::string g_calls;
HOOKPROC g_next = nullptr;

LRESULT Lower(SHORT code, WPARAM wParam, LPARAM lParam) {
    g_calls += "L";
    return 5;
}
LRESULT Upper(SHORT code, WPARAM wParam, LPARAM lParam) {
    g_calls += "U";
    return DefHookProc(code, wParam, lParam, &g_next);
}
LRESULT Leaving(SHORT code, WPARAM wParam, LPARAM lParam) {
    g_calls += "X";
    UnhookWindowsHook(WH_MSGFILTER, Leaving);
    return DefHookProc(code, wParam, lParam, &g_next);
}

using HookTest = LayerTest;

TEST_F(HookTest, TheNewestHookRunsFirstAndPassesOnDownTheChain) {
    g_calls.clear();
    EXPECT_EQ(SetWindowsHook(WH_MSGFILTER, Lower), nullptr);
    EXPECT_EQ(SetWindowsHook(WH_MSGFILTER, Upper), Lower);  // the previous head comes back
    MSG m;
    EXPECT_TRUE(CallMsgFilter(&m, MSGF_DIALOGBOX));  // Lower's 5: consumed
    EXPECT_EQ(g_calls, "UL");
    EXPECT_EQ(SetWindowsHook(2, Upper), nullptr);   // only message filters
}

TEST_F(HookTest, AHookThatUnhooksItselfWhileRunningStillPassesOnToTheNext) {
    g_calls.clear();
    SetWindowsHook(WH_MSGFILTER, Lower);
    SetWindowsHook(WH_MSGFILTER, Upper);
    SetWindowsHook(WH_MSGFILTER, Leaving);
    MSG m;
    CallMsgFilter(&m, MSGF_DIALOGBOX);
    EXPECT_EQ(g_calls, "XUL");
    g_calls.clear();
    CallMsgFilter(&m, MSGF_DIALOGBOX);  // and it is gone afterwards
    EXPECT_EQ(g_calls, "UL");
    EXPECT_FALSE(UnhookWindowsHook(WH_MSGFILTER, Leaving));
}

}  // namespace
}  // namespace zanto::test
