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
    std::vector<std::size_t> running;     // positions of the hooks being called, innermost last
};

Hooks& H() {
    static Hooks hooks;
    return hooks;
}

host::ResetHook reset([] { H() = Hooks(); });

LRESULT CallFrom(std::size_t position, SHORT code, WPARAM wParam, LPARAM lParam) {
    Hooks& h = H();
    if (position >= h.chain.size()) return 0;
    h.running.push_back(position);
    LRESULT result = h.chain[position](code, wParam, lParam);
    h.running.pop_back();
    return result;
}

}  // namespace

HOOKPROC SetWindowsHook(SHORT type, HOOKPROC proc) {
    if (type != WH_MSGFILTER || !proc) return nullptr;
    auto& chain = H().chain;
    HOOKPROC next = chain.empty() ? nullptr : chain.front();
    chain.insert(chain.begin(), proc);
    for (std::size_t& p : H().running) ++p;
    return next;
}

BOOL UnhookWindowsHook(SHORT type, HOOKPROC proc) {
    if (type != WH_MSGFILTER) return FALSE;
    auto& chain = H().chain;
    auto it = std::find(chain.begin(), chain.end(), proc);
    if (it == chain.end()) return FALSE;
    std::size_t removed = static_cast<std::size_t>(it - chain.begin());
    chain.erase(it);
    for (std::size_t& p : H().running)
        if (p > removed) --p;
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
