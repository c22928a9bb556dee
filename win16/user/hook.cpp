// The message-filter hook chain. The layer keeps the chain: DefHookProc passes a call on to the
// entry after the one that is running, so a hook removed meanwhile is skipped correctly.
#include <algorithm>
#include <vector>

#include "host/reset.h"
#include "win16/user.h"

namespace win16 {
namespace {

struct Hooks {
    std::vector<HOOKPROC> chain;          // head first
    // Positions of the hooks being called, innermost last; -1 stands before the head, where a
    // running hook that was removed leaves its successor next in line.
    std::vector<std::ptrdiff_t> running;
};

Hooks& H() {
    static Hooks hooks;
    return hooks;
}

host::ResetHook reset([] { H() = Hooks(); });

LRESULT CallFrom(std::ptrdiff_t position, SHORT code, WPARAM wParam, LPARAM lParam) {
    Hooks& h = H();
    if (position < 0 || static_cast<std::size_t>(position) >= h.chain.size()) return 0;
    h.running.push_back(position);
    LRESULT result = h.chain[static_cast<std::size_t>(position)](code, wParam, lParam);
    h.running.pop_back();
    return result;
}

}  // namespace

HOOKPROC SetWindowsHook(SHORT type, HOOKPROC proc) {
    if (type != WH_MSGFILTER || !proc) return nullptr;
    auto& chain = H().chain;
    HOOKPROC next = chain.empty() ? nullptr : chain.front();
    chain.insert(chain.begin(), proc);
    for (std::ptrdiff_t& p : H().running) ++p;
    return next;
}

BOOL UnhookWindowsHook(SHORT type, HOOKPROC proc) {
    if (type != WH_MSGFILTER) return FALSE;
    auto& chain = H().chain;
    auto it = std::find(chain.begin(), chain.end(), proc);
    if (it == chain.end()) return FALSE;
    std::ptrdiff_t removed = it - chain.begin();
    chain.erase(it);
    // Hooks below the removed one move up; a removed hook that is running passes on to the
    // hook that took its place.
    for (std::ptrdiff_t& p : H().running)
        if (p >= removed) --p;
    return TRUE;
}

LRESULT DefHookProc(SHORT code, WPARAM wParam, LPARAM lParam, HOOKPROC*) {
    const auto& running = H().running;
    if (running.empty()) return 0;
    return CallFrom(running.back() + 1, code, wParam, lParam);
}

BOOL CallMsgFilter(LPMSG message, SHORT code) {
    if (!message || H().chain.empty()) return FALSE;
    return CallFrom(0, code, 0, PtrToLParam(message)) ? TRUE : FALSE;
}

}  // namespace win16
