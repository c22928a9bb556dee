// A watcher of the messages that go through USER, for tests that check the order of messages:
// one pointer, null unless a watcher is set, so the layer pays one test per message otherwise.
#pragma once

#include "win16/user.h"

namespace win16::user {

// How a message went: called at once (SendMessage), queued (PostMessage, and the characters
// that TranslateMessage posts), handed to its window by DispatchMessage, or taken by
// DefWindowProc.
enum class Traffic { Sent, Posted, Dispatched, Default };

class MessageWatcher {
public:
    virtual ~MessageWatcher() = default;
    virtual void seen(Traffic traffic, HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

// The watcher, or null; a session's end clears it.
inline MessageWatcher* g_messageWatcher = nullptr;

inline void Watch(Traffic traffic, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (g_messageWatcher) g_messageWatcher->seen(traffic, window, message, wParam, lParam);
}

}  // namespace win16::user
