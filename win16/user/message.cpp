// Messages: the posted queue, input from the host, WM_PAINT, timers, and the message loop's
// wait. GetMessage takes posted messages first, then input, then WM_PAINT, then WM_TIMER of due
// timers, and otherwise waits in the backend for the next input or due timer.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kernel/write_failures.h"
#include "host/platform.h"
#include "host/reset.h"
#include "common/cp932.h"
#include "user/message_watch.h"
#include "user/user.h"
#include "user/window.h"
#include "win16/kernel.h"
#include "win16/vk.h"
#include "win16/winnls.h"

namespace win16::user {
namespace {

constexpr std::size_t kQueueLimit = 1024;
// How far behind its cadence a timer may fall and still make up the ticks it missed: about one
// display refresh, so a frame shows at most the steps of two. Ticks that GetMessage put off to
// a later wake on purpose (a held tick) count as late only from that wake.
constexpr DWORD kCatchUpMs = 16;
// The longest display refresh a held tick is put off for: 20 Hz.
constexpr DWORD kLongestRefreshMs = 50;

struct Timer {
    HWND window;
    UINT id = 0;
    UINT elapse = 1;
    DWORD due = 0;
    TIMERPROC proc = nullptr;
    kernel::KeptLong procSelector;  // WM_TIMER carries the procedure as a far pointer
};

struct State {
    std::deque<MSG> posted;
    std::deque<MSG> input;
    std::vector<Timer> timers;
    UINT nextTimerId = 1;
    bool quit = false;
    SHORT exitCode = 0;
    bool endDone = false;
    std::vector<std::string> registered;
    MSG last;
    bool shift = false, ctrl = false, alt = false;
    // The window the key just pressed went to: the text a host gives for that key, as the next
    // event, goes there too, even when the key opened a window that took the focus.
    HWND keyTarget;
    WORD buttons = 0;  // MK_ flags of the mouse buttons held
    // The wake GetMessage last put a held tick off to: the ticks due by then are not late
    // before it.
    DWORD putOffTo = 0;
};

State& QueueState() {
    static State state;
    return state;
}

host::ResetHook reset([] {
    QueueState() = State();
    g_messageWatcher = nullptr;
});

constexpr WORD MK_LBUTTON = 0x0001;
constexpr WORD MK_RBUTTON = 0x0002;
constexpr WORD MK_SHIFT = 0x0004;
constexpr WORD MK_CONTROL = 0x0008;
constexpr WORD MK_MBUTTON = 0x0010;
constexpr WORD HTCLIENT = 1;

DWORD Now() { return host::CurrentBackend().now(); }

bool Matches(const MSG& m, HWND window, UINT first, UINT last) {
    if (window && m.hwnd != window) {
        // A filter window takes its children's messages too.
        Window* w = Find(m.hwnd);
        bool child = false;
        while (w && w->isChild()) {
            if (w->parent == window) {
                child = true;
                break;
            }
            w = Find(w->parent);
        }
        if (!child) return false;
    }
    if (first == 0 && last == 0) return true;
    return m.message >= first && m.message <= last;
}

MSG Make(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG m;
    m.hwnd = window;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = Now();
    host::Point p = host::CurrentBackend().cursorPos();
    m.pt = {static_cast<SHORT>(p.x), static_cast<SHORT>(p.y)};
    return m;
}

WORD KeyState() {
    State& q = QueueState();
    return static_cast<WORD>(q.buttons | (q.shift ? MK_SHIFT : 0) | (q.ctrl ? MK_CONTROL : 0));
}

HWND KeyTarget() {
    HWND focus = GetFocus();
    return focus ? focus : GetActiveWindow();
}

void QueueInput(const MSG& m) {
    if (QueueState().input.size() < kQueueLimit) QueueState().input.push_back(m);
}

// Whether the window, or a window it lies in, is disabled.
bool DisabledWithin(const Window* w) {
    for (; w; w = w->isChild() ? Find(w->parent) : nullptr)
        if (w->style & WS_DISABLED) return true;
    return false;
}

bool Inside(host::Point p, const Rect& r) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

void QueueMouse(UINT message, host::Point at) {
    // The window with the capture takes every mouse message, wherever the cursor is.
    HWND target = CaptureWindow();
    bool captured = static_cast<bool>(target);
    if (!captured) target = WindowFromPoint(at);
    Window* w = Find(target);
    if (!w) return;
    if (!captured && DisabledWithin(w)) return;  // a disabled window takes no mouse input
    if (!captured) SendMessage(target, WM_SETCURSOR, target.value(), MAKELONG(HTCLIENT, message));
    if (!(w = Find(target))) return;
    // On a top-level window's frame the mouse makes the non-client messages, with the part
    // hit and the screen point: DefWindowProc opens the system menu from its box.
    if (!captured && !w->isChild() && !Inside(at, w->client)) {
        const CaptionParts parts = CaptionOf(*w);
        const WPARAM hit = Inside(at, parts.systemMenu) ? HTSYSMENU : Inside(at, parts.caption) ? HTCAPTION : HTBORDER;
        QueueInput(Make(target, message - WM_MOUSEMOVE + WM_NCMOUSEMOVE, hit,
                        MAKELONG(static_cast<WORD>(at.x), static_cast<WORD>(at.y))));
        return;
    }
    LPARAM where = MAKELONG(static_cast<WORD>(at.x - w->client.left),
                            static_cast<WORD>(at.y - w->client.top));
    QueueInput(Make(target, message, KeyState(), where));
}

// The window a turn of the wheel at `at` scrolls: the window under the pointer, or the nearest
// window it lies in, that is a list box or has a vertical scroll bar; 0 when none is.
HWND WheelTarget(host::Point at) {
    for (Window* w = Find(WindowFromPoint(at)); w; w = w->isChild() ? Find(w->parent) : nullptr)
        if ((w->style & WS_VSCROLL) || (w->cls && lstrcmpi(w->cls->name.c_str(), "LISTBOX") == 0))
            return w->handle;
    return HWND();
}

constexpr int kWheelLines = 3;  // lines a notch of the wheel scrolls

void Translate(const host::InputEvent& e);

// The bytes of the UTF-8 character at `at` (1 for a byte that starts none).
std::size_t Utf8Length(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return std::min(length, text.size() - at);
}

// Win16 has no wheel: a notch scrolls the window under the pointer by lines, as its scroll bar's
// arrows would. Where nothing there scrolls, and for every sideways notch, the wheel is a press
// of the middle button, so a window that ends on any button (the saver's) ends on the wheel too.
void TranslateWheel(const host::InputEvent& e) {
    if (e.wheel == 0 && e.sideways == 0) return;
    HWND target = e.wheel != 0 ? WheelTarget(e.position) : HWND();
    if (!target) {
        host::InputEvent press = e;
        press.button = host::MouseButton::Middle;
        for (auto kind : {host::InputEvent::Kind::ButtonDown, host::InputEvent::Kind::ButtonUp}) {
            press.kind = kind;
            Translate(press);
        }
        return;
    }
    if (DisabledWithin(Find(target))) return;
    const WPARAM code = e.wheel > 0 ? SB_LINEUP : SB_LINEDOWN;
    // A spin of many notches at once scrolls as far as the queue has room for.
    const long lines = std::min<long>(kWheelLines * std::labs(e.wheel), static_cast<long>(kQueueLimit) - 1);
    for (long i = 0; i < lines && QueueState().input.size() + 1 < kQueueLimit; ++i)
        QueueInput(Make(target, WM_VSCROLL, code, 0));
    QueueInput(Make(target, WM_VSCROLL, SB_ENDSCROLL, 0));
}

// Turns one host event into Win16 input messages (or acts on it at once).
void Translate(const host::InputEvent& e) {
    State& q = QueueState();
    using Kind = host::InputEvent::Kind;
    const HWND keyTarget = std::exchange(q.keyTarget, HWND());
    switch (e.kind) {
        case Kind::KeyDown:
        case Kind::KeyUp: {
            bool down = e.kind == Kind::KeyDown;
            q.shift = e.shift;
            q.ctrl = e.ctrl;
            q.alt = e.alt;
            if (e.vk == VK_SHIFT) q.shift = down;
            if (e.vk == VK_CONTROL) q.ctrl = down;
            if (e.vk == VK_MENU) q.alt = down;
            // The window switching keys are commands to the active window, never keys:
            // Alt+Tab and Alt+Esc (with Shift: backwards) and Ctrl+Esc for the task list.
            if ((e.vk == VK_TAB || e.vk == VK_ESCAPE) && (q.alt != q.ctrl)) {
                if (down)
                    if (HWND active = GetActiveWindow()) {
                        WPARAM command = q.ctrl ? SC_TASKLIST : q.shift ? SC_PREVWINDOW : SC_NEXTWINDOW;
                        if (q.alt || e.vk == VK_ESCAPE) PostMessage(active, WM_SYSCOMMAND, command, 0);
                    }
                if (q.alt || e.vk == VK_ESCAPE) break;
            }
            // Alt held, or Alt itself or F10, make system keys.
            bool system = (q.alt && !q.ctrl) || e.vk == VK_MENU || e.vk == VK_F10;
            UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
            DWORD flags = 1;  // repeat count
            if (q.alt) flags |= 1u << 29;
            if (!down) flags |= (1u << 30) | (1u << 31);
            QueueInput(Make(KeyTarget(), message, e.vk, static_cast<LPARAM>(flags)));
            if (down) q.keyTarget = KeyTarget();
            break;
        }
        case Kind::Text: {
            // With Alt held the key is a system key; TranslateMessage makes its WM_SYSCHAR.
            if (q.alt && !q.ctrl) break;
            // Character by character: one that CP932 cannot hold is refused with a beep, as a
            // field refuses any character it cannot take, and the others still come. A double-
            // byte character is two WM_CHARs, lead byte first.
            for (std::size_t at = 0; at < e.text.size();) {
                const std::size_t length = Utf8Length(e.text, at);
                const std::optional<std::string> character = win16::Utf8ToCp932(e.text.substr(at, length));
                at += length;
                if (!character || character->empty()) {
                    MessageBeep(0);
                    continue;
                }
                const HWND target = IsWindow(keyTarget) ? keyTarget : KeyTarget();
                for (unsigned char c : *character) QueueInput(Make(target, WM_CHAR, c, 1));
            }
            break;
        }
        case Kind::MouseMove:
            QueueMouse(WM_MOUSEMOVE, e.position);
            break;
        case Kind::ButtonDown:
        case Kind::ButtonUp: {
            bool down = e.kind == Kind::ButtonDown;
            WORD flag = e.button == host::MouseButton::Left ? MK_LBUTTON
                        : e.button == host::MouseButton::Right ? MK_RBUTTON : MK_MBUTTON;
            UINT message = e.button == host::MouseButton::Left ? WM_LBUTTONDOWN
                           : e.button == host::MouseButton::Right ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
            if (!down) message += 1;
            // A press in an inactive top-level window activates it first, unless a window has
            // the capture and so takes the press (a combo box's dropped list stays open).
            if (down && !CaptureWindow()) {
                Window* top = TopLevelOf(Find(WindowFromPoint(e.position)));
                if (top && top->handle != GetActiveWindow() && !(top->style & WS_DISABLED))
                    SetActiveWindow(top->handle);
            }
            QueueMouse(message, e.position);
            q.buttons = down ? (q.buttons | flag) : (q.buttons & ~flag);
            break;
        }
        case Kind::Wheel:
            TranslateWheel(e);
            break;
        case Kind::Activate:
            HostActivated();
            if (e.window) ActivateFromHost(HWND(e.window));
            break;
        case Kind::Deactivate:
            // A window that refuses the deactivation keeps the host's focus too.
            if (HostDeactivated()) host::CurrentBackend().activationKept();
            break;
        case Kind::Moved:
            if (e.window) MoveFromHost(HWND(e.window), e.position);
            break;
        case Kind::CloseRequest:
            if (e.window)
                CloseFromHost(HWND(e.window));
            else if (HWND active = GetActiveWindow())
                PostMessage(active, WM_SYSCOMMAND, SC_CLOSE, 0);
            else if (!TopLevelWindows().empty())
                PostMessage(TopLevelWindows().front(), WM_SYSCOMMAND, SC_CLOSE, 0);
            break;
        case Kind::Quit:
            host::RequestEnd();
            break;
    }
}

std::optional<MSG> TakeFrom(std::deque<MSG>& queue, HWND window, UINT first, UINT last, bool remove) {
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (!Matches(*it, window, first, last)) continue;
        MSG m = *it;
        // A typed character leaves no copy in the queue's memory.
        if (remove) {
            *it = MSG{};
            queue.erase(it);
        }
        return m;
    }
    return std::nullopt;
}

std::optional<MSG> PaintMessage(HWND window, UINT first, UINT last) {
    if ((first || last) && (WM_PAINT < first || WM_PAINT > last)) return std::nullopt;
    std::optional<MSG> found;
    std::vector<Window*> stack;
    for (HWND h : TopLevelWindows())
        if (Window* w = Find(h)) stack.push_back(w);
    std::reverse(stack.begin(), stack.end());
    while (!stack.empty() && !found) {
        Window* w = stack.back();
        stack.pop_back();
        if (!w->update.empty() && IsShown(*w)) {
            MSG m = Make(w->handle, WM_PAINT, 0, 0);
            if (Matches(m, window, 0, 0)) found = m;
        }
        for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
            if (Window* c = Find(*it)) stack.push_back(c);
    }
    return found;
}

std::optional<MSG> TimerMessage(HWND window, UINT first, UINT last, bool remove) {
    if ((first || last) && (WM_TIMER < first || WM_TIMER > last)) return std::nullopt;
    DWORD now = Now();
    Timer* best = nullptr;
    for (Timer& t : QueueState().timers) {
        if (t.due > now) continue;
        if (window && t.window != window) continue;
        if (!best || t.due < best->due) best = &t;
    }
    if (!best) return std::nullopt;
    MSG m = Make(best->window, WM_TIMER, static_cast<WPARAM>(best->id), best->procSelector.value());
    if (remove) {
        // Fixed cadence while on time, and while late by less than kCatchUpMs: the ticks that
        // a wake a little late (the host's waits are in whole milliseconds) or a slow step
        // missed come one by one, each its own WM_TIMER. A timer further behind restarts from
        // now, so a stall is not made up in a burst. Ticks GetMessage put off to a later wake
        // are late only from that wake on.
        DWORD next = best->due + best->elapse;
        const DWORD lateFrom = std::max(next, QueueState().putOffTo);
        best->due = lateFrom > now || now - lateFrom < kCatchUpMs ? next : now + best->elapse;
    }
    return m;
}

// The first time a timer of `window` falls due; with `after`, the first time after it, a timer
// due by then counting with the tick after that.
std::optional<DWORD> NextTimerDue(HWND window, std::optional<DWORD> after = std::nullopt) {
    std::optional<DWORD> due;
    for (const Timer& t : QueueState().timers) {
        if (window && t.window != window) continue;
        const DWORD next = after && t.due <= *after ? t.due + t.elapse : t.due;
        if (!due || next < *due) due = next;
    }
    return due;
}

// Runs the end of the session once: every window is destroyed, so the module's teardown runs.
void EndIfRequested() {
    State& q = QueueState();
    if (q.endDone || !host::EndRequested()) return;
    q.endDone = true;
    host::RunBeforeEnd();
    DestroyAllWindows();
}

// Whether a timer that `window` takes is due now.
bool TimerDue(HWND window, UINT first, UINT last) {
    if ((first || last) && (WM_TIMER < first || WM_TIMER > last)) return false;
    const std::optional<DWORD> due = NextTimerDue(window);
    return due && *due <= Now();
}

std::optional<MSG> Next(HWND window, UINT first, UINT last, bool remove, bool wait) {
    State& q = QueueState();
    host::Backend& backend = host::CurrentBackend();
    // The host was just asked and had nothing: the wait below ended at its deadline.
    bool asked = false;
    for (;;) {
        EndIfRequested();
        if (auto m = TakeFrom(q.posted, window, first, last, remove)) return m;
        if (q.quit || (q.endDone && TopLevelWindows().empty())) {
            MSG m = Make(HWND(), WM_QUIT, static_cast<WPARAM>(q.exitCode), 0);
            if (remove) q.quit = false;
            return m;
        }
        // Input that is already here comes before painting and timers; what does not match
        // the filter waits. The host is asked only when something else would be handed out
        // now (the wait below asks it anyway), and not again straight after a wait.
        bool polled = false;
        if (q.input.empty() && !asked &&
            (!wait || PaintMessage(window, first, last) || TimerDue(window, first, last)))
            if (auto e = backend.waitEvent(Now())) {
                Translate(*e);
                polled = true;
            }
        asked = false;
        if (auto m = TakeFrom(q.input, window, first, last, remove)) return m;
        if (polled) continue;  // handling the event may have posted something
        PaintFrames();
        if (auto m = PaintMessage(window, first, last)) return m;
        if (auto m = TimerMessage(window, first, last, remove)) return m;
        if (!wait) return std::nullopt;

        ReportTopLevels();
        backend.present();
        std::optional<DWORD> deadline = NextTimerDue(window);
        // A tick whose drawing the display would not show before a later refresh is taken on
        // the wake of that refresh, with every tick due by then (they are handed out in turn,
        // each on its cadence), and is shown as that wake's frame: a timer faster than the
        // refresh wakes the host once per frame, its frames one refresh apart, and every step
        // still comes. A host that cannot tell when its refresh comes has the tick taken with
        // the tick after it when that comes within about a refresh.
        if (deadline && backend.presentHeldAt(*deadline)) {
            if (auto refresh = backend.nextRefreshAt(*deadline); refresh && *refresh - *deadline < kLongestRefreshMs)
                deadline = std::max<DWORD>(*deadline, *refresh);
            else if (auto later = NextTimerDue(window, *deadline); later && *later - *deadline < kCatchUpMs)
                deadline = *later;
            q.putOffTo = *deadline;
        }
        if (auto end = host::EndTime(); end && !q.endDone)
            deadline = deadline ? std::min<DWORD>(*deadline, *end) : *end;
        if (auto e = backend.waitEvent(deadline))
            Translate(*e);
        else
            asked = true;
    }
}

}  // namespace

void KillWindowTimers(HWND window) {
    std::erase_if(QueueState().timers, [&](const Timer& t) { return t.window == window; });
}

void DropPostedMessages(HWND window) {
    std::erase_if(QueueState().posted, [&](const MSG& m) { return m.hwnd == window; });
    std::erase_if(QueueState().input, [&](const MSG& m) { return m.hwnd == window; });
}

}  // namespace win16::user

namespace win16 {

using user::Find;
using user::QueueState;

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    user::Window* w = Find(window);
    if (!w || !w->proc) return 0;
    user::Watch(user::Traffic::Sent, window, message, wParam, lParam);
    return w->proc(window, message, wParam, lParam);
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window && !Find(window)) return FALSE;
    if (QueueState().posted.size() >= user::kQueueLimit) return FALSE;
    QueueState().posted.push_back(user::Make(window, message, wParam, lParam));
    user::Watch(user::Traffic::Posted, window, message, wParam, lParam);
    return TRUE;
}

void PostQuitMessage(SHORT exitCode) {
    QueueState().quit = true;
    QueueState().exitCode = exitCode;
}

BOOL GetMessage(LPMSG message, HWND window, UINT first, UINT last) {
    // Profile writes that failed since the module last asked are told before it goes on.
    kernel::TellFailedWrites();
    MSG m = *user::Next(window, first, last, true, true);
    QueueState().last = m;
    if (message) *message = m;
    return m.message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessage(LPMSG message, HWND window, UINT first, UINT last, UINT remove) {
    kernel::TellFailedWrites();
    auto m = user::Next(window, first, last, remove & PM_REMOVE, false);
    if (!m) return FALSE;
    if (remove & PM_REMOVE) QueueState().last = *m;
    if (message) *message = *m;
    return TRUE;
}

namespace user {
namespace {

// The character a printable key types on the Japanese 106 keyboard, or -1.
int KeyCharacter(WPARAM vk, bool shift) {
    if (vk >= 'A' && vk <= 'Z') return shift ? vk : vk + ('a' - 'A');
    if (vk >= '0' && vk <= '9') {
        static constexpr char kShifted[] = "\0!\"#$%&'()";
        if (!shift) return vk;
        return vk == '0' ? -1 : kShifted[vk - '0'];
    }
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return '0' + (vk - VK_NUMPAD0);
    struct Key {
        WPARAM vk;
        char plain, shifted;
    };
    static constexpr Key kKeys[] = {
        {VK_SPACE, ' ', ' '}, {VK_MULTIPLY, '*', '*'}, {VK_ADD, '+', '+'},
        {VK_SUBTRACT, '-', '-'}, {VK_DECIMAL, '.', '.'}, {VK_DIVIDE, '/', '/'},
        {0xBA, ':', '*'}, {0xBB, ';', '+'}, {0xBC, ',', '<'}, {0xBD, '-', '='},
        {0xBE, '.', '>'}, {0xBF, '/', '?'}, {0xC0, '@', '`'}, {0xDB, '[', '{'},
        {0xDC, '\\', '|'}, {0xDD, ']', '}'}, {0xDE, '^', '~'}, {0xE2, '\\', '_'},
    };
    for (const Key& k : kKeys)
        if (k.vk == vk) return shift ? k.shifted : k.plain;
    return -1;
}

}  // namespace
}  // namespace user

// Typed characters arrive from the host's text input as WM_CHAR while the input method is on,
// and always from a host that types the user's layout (Backend::typesText). The keys whose
// characters the host does not type (Enter, Backspace, Tab, Esc, and Ctrl with a letter) are
// made here; so are the printable keys' characters while the input method is off on a host that
// does not type them (by the Japanese 106 keyboard), and the WM_SYSCHAR of Alt with a letter or
// digit.
BOOL TranslateMessage(const MSG* message) {
    if (!message || (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN))
        return FALSE;
    WPARAM vk = message->wParam;
    bool system = message->message == WM_SYSKEYDOWN;
    int c = -1;
    if (vk == VK_RETURN || vk == VK_BACK || vk == VK_TAB || vk == VK_ESCAPE) c = vk;
    else if (QueueState().ctrl && !system && vk >= 'A' && vk <= 'Z') c = vk - 'A' + 1;
    else if (system && ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')))
        c = user::KeyCharacter(vk, QueueState().shift);
    else if (!system && !QueueState().ctrl && !WINNLSGetEnableStatus(HWND()) &&
             !host::CurrentBackend().typesText())
        c = user::KeyCharacter(vk, QueueState().shift);
    if (c < 0) return FALSE;
    UINT charMessage = message->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    QueueState().posted.push_front(user::Make(message->hwnd, charMessage, static_cast<WPARAM>(c), message->lParam));
    user::Watch(user::Traffic::Posted, message->hwnd, charMessage, static_cast<WPARAM>(c), message->lParam);
    return TRUE;
}

SHORT GetKeyState(SHORT vk) {
    const user::State& q = QueueState();
    bool down = false;
    switch (vk) {
        case VK_SHIFT: down = q.shift; break;
        case VK_CONTROL: down = q.ctrl; break;
        case VK_MENU: down = q.alt; break;
        case VK_LBUTTON: down = (q.buttons & user::MK_LBUTTON) != 0; break;
        case VK_RBUTTON: down = (q.buttons & user::MK_RBUTTON) != 0; break;
        case VK_MBUTTON: down = (q.buttons & user::MK_MBUTTON) != 0; break;
        default: break;
    }
    return down ? static_cast<SHORT>(0x8000) : 0;
}

LRESULT DispatchMessage(const MSG* message) {
    if (!message) return 0;
    user::Watch(user::Traffic::Dispatched, message->hwnd, message->message, message->wParam,
                message->lParam);
    if (message->message == WM_TIMER && message->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(LParamToPtr(message->lParam));
        if (proc) proc(message->hwnd, WM_TIMER, message->wParam, GetTickCount());
        return 0;
    }
    LRESULT result = SendMessage(message->hwnd, message->message, message->wParam, message->lParam);
    // A window that does not validate its update area on WM_PAINT has it validated, so the
    // message does not come back at once.
    if (message->message == WM_PAINT)
        if (user::Window* w = Find(message->hwnd)) w->update.clear();
    return result;
}

UINT RegisterWindowMessage(LPCSTR name) {
    if (!name || !*name) return 0;
    auto& names = QueueState().registered;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (lstrcmpi(names[i].c_str(), name) == 0) return static_cast<UINT>(0xC000 + i);
    if (names.size() >= 0x3FFF) return 0;
    names.emplace_back(name);
    return static_cast<UINT>(0xC000 + names.size() - 1);
}

LONG GetMessageTime() { return static_cast<LONG>(QueueState().last.time); }

UINT SetTimer(HWND window, UINT id, UINT elapse, TIMERPROC proc) {
    if (window && !Find(window)) return 0;
    // The procedure's selector stays its own while the timer lives.
    kernel::KeptLong procSelector;
    if (proc && !procSelector.set(PtrToLParam(reinterpret_cast<const void*>(proc)))) return 0;
    user::State& q = QueueState();
    if (!window) {
        id = q.nextTimerId++;
        if (q.nextTimerId == 0) q.nextTimerId = 1;
    }
    UINT interval = std::max<UINT>(elapse, 1);
    DWORD due = user::Now() + interval;
    auto it = std::find_if(q.timers.begin(), q.timers.end(),
                           [&](const user::Timer& t) { return t.window == window && t.id == id; });
    user::Timer timer{window, id, interval, due, proc, std::move(procSelector)};
    if (it != q.timers.end())
        *it = std::move(timer);
    else
        q.timers.push_back(std::move(timer));
    host::Trace(host::TraceEvent::TimerSet, std::to_string(id) + " " + std::to_string(elapse));
    return id ? id : 1;
}

BOOL KillTimer(HWND window, UINT id) {
    auto& timers = QueueState().timers;
    auto it = std::find_if(timers.begin(), timers.end(),
                           [&](const user::Timer& t) { return t.window == window && t.id == id; });
    if (it == timers.end()) return FALSE;
    timers.erase(it);
    host::Trace(host::TraceEvent::TimerKill, std::to_string(id));
    return TRUE;
}

}  // namespace win16
