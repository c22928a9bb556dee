// A log of the messages that go through USER, one line each, for tables of expected sequences:
// "sent popup WM_ACTIVATE 1 owner" is WM_ACTIVATE sent to the window named "popup" with wParam 1
// and the window named "owner" in the low word of lParam. Only windows given a name are logged
// (and messages for no window, which are named "-"); other windows show as "?".
#pragma once

#include <cstdio>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "user/message_watch.h"
#include "win16/windows.h"

namespace zanto::test {

class MessageLog final : public win16::user::MessageWatcher {
public:
    using Traffic = win16::user::Traffic;

    // Logs the kinds of traffic listed, from now until the log goes.
    explicit MessageLog(std::initializer_list<Traffic> traffic = {Traffic::Sent, Traffic::Posted,
                                                                  Traffic::Dispatched})
        : traffic_(traffic) {
        win16::user::g_messageWatcher = this;
    }
    ~MessageLog() override {
        if (win16::user::g_messageWatcher == this) win16::user::g_messageWatcher = nullptr;
    }
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    void name(win16::HWND window, std::string name) { names_[window.value()] = std::move(name); }
    // Names the next window created (the next to get WM_NCCREATE), so its creation is logged.
    void nameNext(std::string name) { next_ = std::move(name); }
    // Leaves these messages out of the log.
    void ignore(std::initializer_list<win16::UINT> messages) { ignored_.insert(messages); }
    // The lines logged so far, which the log then forgets.
    std::vector<std::string> take() { return std::exchange(lines_, {}); }

    void seen(Traffic traffic, win16::HWND window, win16::UINT message, win16::WPARAM wParam,
              win16::LPARAM lParam) override {
        if (message == win16::WM_NCCREATE && !next_.empty() && !names_.count(window.value()))
            names_[window.value()] = std::exchange(next_, {});
        if (!traffic_.count(traffic) || ignored_.count(message)) return;
        if (window && !names_.count(window.value())) return;
        std::string line = std::string(TrafficName(traffic)) + " " + windowName(window.value()) +
                           " " + MessageName(message) + arguments(message, wParam, lParam);
        lines_.push_back(std::move(line));
    }

private:
    static const char* TrafficName(Traffic traffic) {
        switch (traffic) {
            case Traffic::Sent: return "sent";
            case Traffic::Posted: return "posted";
            case Traffic::Dispatched: return "dispatched";
            case Traffic::Default: return "default";
        }
        return "?";
    }

    static std::string MessageName(win16::UINT message) {
        using namespace win16;
        static const std::map<UINT, const char*> kNames = {
            {WM_CREATE, "WM_CREATE"}, {WM_DESTROY, "WM_DESTROY"}, {WM_MOVE, "WM_MOVE"},
            {WM_SIZE, "WM_SIZE"}, {WM_ACTIVATE, "WM_ACTIVATE"}, {WM_SETFOCUS, "WM_SETFOCUS"},
            {WM_KILLFOCUS, "WM_KILLFOCUS"}, {WM_ENABLE, "WM_ENABLE"}, {WM_PAINT, "WM_PAINT"},
            {WM_CLOSE, "WM_CLOSE"}, {WM_QUIT, "WM_QUIT"}, {WM_ERASEBKGND, "WM_ERASEBKGND"},
            {WM_SHOWWINDOW, "WM_SHOWWINDOW"}, {WM_ACTIVATEAPP, "WM_ACTIVATEAPP"},
            {WM_SETCURSOR, "WM_SETCURSOR"}, {WM_NCCREATE, "WM_NCCREATE"},
            {WM_NCDESTROY, "WM_NCDESTROY"}, {WM_NCHITTEST, "WM_NCHITTEST"},
            {WM_NCPAINT, "WM_NCPAINT"}, {WM_NCACTIVATE, "WM_NCACTIVATE"},
            {WM_KEYDOWN, "WM_KEYDOWN"}, {WM_KEYUP, "WM_KEYUP"}, {WM_CHAR, "WM_CHAR"},
            {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"}, {WM_SYSKEYUP, "WM_SYSKEYUP"},
            {WM_SYSCHAR, "WM_SYSCHAR"}, {WM_INITDIALOG, "WM_INITDIALOG"},
            {WM_COMMAND, "WM_COMMAND"}, {WM_TIMER, "WM_TIMER"}, {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
            {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"}, {WM_LBUTTONUP, "WM_LBUTTONUP"},
            {WM_MBUTTONDOWN, "WM_MBUTTONDOWN"}, {WM_MBUTTONUP, "WM_MBUTTONUP"},
            {WM_VSCROLL, "WM_VSCROLL"}, {WM_CANCELMODE, "WM_CANCELMODE"},
        };
        if (auto it = kNames.find(message); it != kNames.end()) return it->second;
        if (message == WM_USER) return "WM_USER";
        if (message > WM_USER && message < WM_USER + 0x100)
            return "WM_USER+" + std::to_string(message - WM_USER);
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%04X", message);
        return hex;
    }

    std::string windowName(win16::WORD handle) const {
        if (!handle) return "-";
        auto it = names_.find(handle);
        return it == names_.end() ? "?" : it->second;
    }

    // The arguments worth reading of the messages whose arguments say something.
    std::string arguments(win16::UINT message, win16::WPARAM wParam, win16::LPARAM lParam) const {
        using namespace win16;
        const std::string w = " " + std::to_string(wParam);
        switch (message) {
            case WM_ACTIVATE:
                return w + " " + windowName(LOWORD(static_cast<DWORD>(lParam)));
            case WM_SETFOCUS:
            case WM_KILLFOCUS:
                return " " + windowName(wParam);
            case WM_SIZE:
            case WM_MOVE: {
                const std::string where = " " + std::to_string(static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam)))) +
                                          " " + std::to_string(static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam))));
                return message == WM_SIZE ? w + where : where;
            }
            case WM_NCACTIVATE:
            case WM_SHOWWINDOW:
            case WM_ACTIVATEAPP:
            case WM_ENABLE:
            case WM_TIMER:
            case WM_KEYDOWN:
            case WM_KEYUP:
            case WM_CHAR:
            case WM_QUIT:
            case WM_VSCROLL:
                return w;
            default:
                return message >= WM_USER ? w : "";
        }
    }

    std::set<Traffic> traffic_;
    std::set<win16::UINT> ignored_;
    std::map<win16::WORD, std::string> names_;
    std::vector<std::string> lines_;
    std::string next_;
};

}  // namespace zanto::test
