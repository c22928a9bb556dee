// Menus as far as the platform's programs use them here: the system menu of a window, with its
// items enabled or grayed by the program, and shown as a pop-up below the window's system-menu
// box when the user opens it.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/ascii.h"
#include "common/handle_table.h"
#include "host/reset.h"
#include "common/cp932.h"
#include "user/draw.h"
#include "user/window.h"
#include "win16/vk.h"

namespace win16::user {
namespace {

struct MenuItem {
    WORD id = 0;  // 0 for a separator
    UINT flags = 0;
    std::string text;  // CP932
};

struct Menu {
    std::vector<MenuItem> items;
};

struct State {
    HandleTable<HMENU, Menu, 0x0100, 4> menus;
};

State& MenuState() {
    static State state;
    return state;
}

host::ResetHook reset([] { MenuState() = State(); });

MenuItem Item(WORD id, const char* utf8, bool grayed = false) {
    return {id, grayed ? MF_GRAYED : MF_ENABLED, win16::Utf8ToCp932(utf8).value_or("")};
}

// The default system menu of a window of that style: what the window can do with itself.
std::vector<MenuItem> DefaultItems(DWORD style) {
    std::vector<MenuItem> items;
    bool sizable = (style & WS_THICKFRAME) != 0;
    bool popup = (style & WS_POPUP) != 0;
    // WS_MINIMIZEBOX and WS_MAXIMIZEBOX share their bits with WS_GROUP and WS_TABSTOP.
    bool minimize = !popup && (style & 0x00020000);
    bool maximize = !popup && (style & 0x00010000);
    if (sizable || minimize || maximize) items.push_back(Item(SC_RESTORE, "元のサイズに戻す(&R)", true));
    items.push_back(Item(SC_MOVE, "移動(&M)"));
    if (sizable) items.push_back(Item(SC_SIZE, "サイズ変更(&S)"));
    if (minimize) items.push_back(Item(SC_MINIMIZE, "アイコン化(&N)"));
    if (maximize) items.push_back(Item(SC_MAXIMIZE, "最大化(&X)"));
    items.push_back({0, MF_SEPARATOR, {}});
    items.push_back(Item(SC_CLOSE, "クローズ(&C)\tAlt+F4"));
    items.push_back({0, MF_SEPARATOR, {}});
    // There is no task list to switch with: the item is there, grayed.
    items.push_back(Item(SC_TASKLIST, "タスク リスト(&W)...\tCtrl+Esc", true));
    return items;
}

MenuItem* FindItem(HMENU menu, UINT item, UINT flags) {
    Menu* m = MenuState().menus.get(menu);
    if (!m) return nullptr;
    if (flags & MF_BYPOSITION) return item < m->items.size() ? &m->items[item] : nullptr;
    for (MenuItem& i : m->items)
        if (!(i.flags & MF_SEPARATOR) && i.id == item) return &i;
    return nullptr;
}

// ---- The menu on the screen -------------------------------------------------------------------

constexpr const char* kPopupClass = "#32768";
constexpr int kItemHeight = 20;
constexpr int kSeparatorHeight = 8;
constexpr int kBottomSpace = 4;   // below the last item, above the border
constexpr int kCheckSpace = 16;   // left of the text, where a check mark would go
constexpr int kRightSpace = 16;
constexpr int kAcceleratorGap = 24;

// The pop-up's own state: the items it shows and the one highlighted.
struct PopupState : WindowData {
    std::vector<MenuItem> items;
    int hot = -1;
};

PopupState* PopupOf(HWND popup) {
    Window* w = Find(popup);
    return w ? dynamic_cast<PopupState*>(w->data.get()) : nullptr;
}

bool Selectable(const MenuItem& item) { return !(item.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)); }

// An item's text before and after its tab: the name, and the key that does the same.
std::pair<std::string, std::string> Parts(const std::string& text) {
    auto tab = text.find('\t');
    if (tab == std::string::npos) return {text, {}};
    return {text.substr(0, tab), text.substr(tab + 1)};
}

std::string WithoutMarks(std::string text) {
    std::erase(text, '&');
    return text;
}

int ItemTop(const PopupState& s, int index) {
    int y = 0;
    for (int i = 0; i < index; ++i) y += (s.items[i].flags & MF_SEPARATOR) ? kSeparatorHeight : kItemHeight;
    return y;
}

// The item at a height of the pop-up's client area; -1 for none.
int ItemAt(const PopupState& s, int y) {
    for (int i = 0, top = 0; i < static_cast<int>(s.items.size()); ++i) {
        int height = (s.items[i].flags & MF_SEPARATOR) ? kSeparatorHeight : kItemHeight;
        if (y >= top && y < top + height) return i;
        top += height;
    }
    return -1;
}

// The next selectable item after `from` going `step` (1 or -1), round the end.
int NextSelectable(const PopupState& s, int from, int step) {
    const int n = static_cast<int>(s.items.size());
    for (int k = 1; k <= n; ++k) {
        int i = ((from + step * k) % n + n) % n;
        if (from < 0 && step < 0 && k == 1) i = n - 1;
        if (Selectable(s.items[i])) return i;
    }
    return -1;
}

// The item whose mnemonic is `c` (an ASCII letter or digit, either case); -1 for none.
int ItemWithMnemonic(const PopupState& s, char c) {
    for (int i = 0; i < static_cast<int>(s.items.size()); ++i) {
        const std::string& text = s.items[i].text;
        for (std::size_t k = 0; k + 1 < text.size(); ++k) {
            if (win16::IsCp932Lead(static_cast<std::uint8_t>(text[k]))) {
                ++k;
                continue;
            }
            if (text[k] == '&' && AsciiUpper(text[k + 1]) == AsciiUpper(c)) return i;
        }
    }
    return -1;
}

void PaintPopup(HWND popup) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(popup, &ps);
    PopupState* s = PopupOf(popup);
    if (dc && s) {
        RECT client = ClientRc(popup);
        Fill(dc, client, kWindowColor);
        for (int i = 0; i < static_cast<int>(s->items.size()); ++i) {
            const MenuItem& item = s->items[i];
            const int top = ItemTop(*s, i);
            if (item.flags & MF_SEPARATOR) {
                Fill(dc, Rc(client.left, top + kSeparatorHeight / 2 - 1, client.right, top + kSeparatorHeight / 2),
                     kWindowFrame);
                continue;
            }
            const bool hot = i == s->hot && Selectable(item);
            RECT row = Rc(client.left, top, client.right, top + kItemHeight);
            if (hot) Fill(dc, row, kHighlight);
            const COLORREF color = !Selectable(item) ? kGrayText : hot ? kHighlightText : kWindowText;
            auto [name, key] = Parts(item.text);
            const UINT format = DT_SINGLELINE | DT_VCENTER;
            Label(dc, name, Rc(row.left + kCheckSpace, row.top, row.right - kRightSpace, row.bottom), format | DT_LEFT, color);
            if (!key.empty())
                Label(dc, key, Rc(row.left + kCheckSpace, row.top, row.right - kRightSpace, row.bottom),
                      format | DT_RIGHT | DT_NOPREFIX, color);
        }
    }
    EndPaint(popup, &ps);
}

LRESULT CALLBACK PopupProc(HWND popup, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            PaintPopup(popup);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_MOUSEACTIVATE:
            return 3;  // MA_NOACTIVATE: the window whose menu it is stays active
        default:
            return DefWindowProc(popup, message, wParam, lParam);
    }
}

void SetHot(HWND popup, PopupState& s, int index) {
    if (index == s.hot) return;
    s.hot = index;
    InvalidateRect(popup, nullptr, TRUE);
}

}  // namespace

WORD TrackSystemMenu(HWND window, bool keyboard) {
    Window* w = Find(window);
    if (!w || w->isChild()) return 0;
    const CaptionParts parts = CaptionOf(*w);
    HMENU menu = GetSystemMenu(window, FALSE);
    Menu* m = MenuState().menus.get(menu);
    if (!m || m->items.empty()) return 0;

    WNDCLASS wc;
    wc.lpfnWndProc = PopupProc;
    wc.lpszClassName = kPopupClass;
    RegisterClass(&wc);  // once a session; later calls find it there

    auto state = std::make_unique<PopupState>();
    state->items = m->items;
    int textWidth = 0, keyWidth = 0, height = 0;
    for (const MenuItem& item : state->items) {
        height += (item.flags & MF_SEPARATOR) ? kSeparatorHeight : kItemHeight;
        auto [name, key] = Parts(item.text);
        textWidth = std::max<int>(textWidth, TextSize(WithoutMarks(name)).cx);
        keyWidth = std::max<int>(keyWidth, TextSize(key).cx);
    }
    const int width = kCheckSpace + textWidth + (keyWidth ? kAcceleratorGap + keyWidth : 0) + kRightSpace + 2;
    // Below the system-menu box, or below the window's top-left corner when it has none.
    const int x = parts.systemMenu.empty() ? w->rect.left : parts.systemMenu.left;
    const int y = parts.systemMenu.empty() ? w->rect.top : parts.systemMenu.bottom + 1;
    HWND popup = CreateWindowEx(0, kPopupClass, "", WS_POPUP | WS_BORDER, static_cast<SHORT>(x), static_cast<SHORT>(y),
                                static_cast<SHORT>(width), static_cast<SHORT>(height + kBottomSpace + 2), window, HMENU(),
                                w->instance, nullptr);
    Window* p = Find(popup);
    if (!p) return 0;
    p->data = std::move(state);
    PopupState* s = PopupOf(popup);
    if (keyboard) s->hot = NextSelectable(*s, -1, 1);
    SetWindowPos(popup, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    SetCapture(popup);

    WORD chosen = 0;
    auto choose = [&](int index) -> bool {  // whether the menu is done
        if (index < 0 || !Selectable(s->items[index])) return false;
        chosen = s->items[index].id;
        return true;
    };
    for (bool done = false; !done;) {
        MSG msg;
        if (!GetMessage(&msg, HWND(), 0, 0)) {
            PostQuitMessage(static_cast<SHORT>(msg.wParam));  // for the loops outside
            break;
        }
        if (!(s = PopupOf(popup)) || !IsWindow(window)) break;
        if (CallMsgFilter(&msg, MSGF_MENU)) continue;
        // The client point of a mouse message, which the capture sends to the pop-up.
        const POINT at{static_cast<SHORT>(LOWORD(static_cast<DWORD>(msg.lParam))),
                       static_cast<SHORT>(HIWORD(static_cast<DWORD>(msg.lParam)))};
        const RECT client = ClientRc(popup);
        const bool inside = msg.hwnd == popup && at.x >= client.left && at.x < client.right && at.y >= client.top &&
                            at.y < client.bottom;
        switch (msg.message) {
            case WM_KEYDOWN:
            case WM_SYSKEYDOWN:
                switch (msg.wParam) {
                    case VK_UP: SetHot(popup, *s, NextSelectable(*s, s->hot, -1)); break;
                    case VK_DOWN: SetHot(popup, *s, NextSelectable(*s, s->hot, 1)); break;
                    case VK_RETURN: done = choose(s->hot) || s->hot < 0; break;
                    case VK_ESCAPE:
                    case VK_MENU:
                    case VK_F10: done = true; break;
                    default: TranslateMessage(&msg); break;  // a letter: its WM_CHAR comes next
                }
                break;
            case WM_CHAR:
            case WM_SYSCHAR: {
                const int index = msg.wParam < 0x80 ? ItemWithMnemonic(*s, static_cast<char>(msg.wParam)) : -1;
                if (index < 0) MessageBeep(0);
                else done = choose(index);
                break;
            }
            case WM_KEYUP:
            case WM_SYSKEYUP:
                break;
            case WM_MOUSEMOVE:
                SetHot(popup, *s, inside ? ItemAt(*s, at.y) : -1);
                break;
            case WM_LBUTTONDOWN:
            case WM_RBUTTONDOWN:
            case WM_MBUTTONDOWN:
                // A press outside leaves the menu; on an item it chooses it (a separator or a
                // grayed item keeps the menu open).
                done = !inside || choose(ItemAt(*s, at.y));
                break;
            case WM_LBUTTONUP:
            case WM_RBUTTONUP:
            case WM_MBUTTONUP:
            case WM_LBUTTONDBLCLK:
                break;
            default:
                DispatchMessage(&msg);
                break;
        }
        // The activation went elsewhere (another window, another program): the menu closes.
        if (GetActiveWindow() != window) done = true;
    }
    if (GetCapture() == popup) ReleaseCapture();
    if (IsWindow(popup)) DestroyWindow(popup);
    return chosen;
}

namespace {
constexpr int kMoveStep = 8;  // pixels an arrow key moves a window
}  // namespace

void TrackKeyboardMove(HWND window) {
    Window* w = Find(window);
    if (!w || w->isChild()) return;
    const Rect start = w->rect;
    auto moveTo = [&](int x, int y) {
        SetWindowPos(window, HWND(), static_cast<SHORT>(x), static_cast<SHORT>(y), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    };
    for (bool done = false; !done;) {
        MSG msg;
        if (!GetMessage(&msg, HWND(), 0, 0)) {
            PostQuitMessage(static_cast<SHORT>(msg.wParam));  // for the loops outside
            break;
        }
        if (!(w = Find(window))) break;
        if (CallMsgFilter(&msg, MSGF_MENU)) continue;
        switch (msg.message) {
            case WM_KEYDOWN:
            case WM_SYSKEYDOWN:
                switch (msg.wParam) {
                    case VK_LEFT: moveTo(w->rect.left - kMoveStep, w->rect.top); break;
                    case VK_RIGHT: moveTo(w->rect.left + kMoveStep, w->rect.top); break;
                    case VK_UP: moveTo(w->rect.left, w->rect.top - kMoveStep); break;
                    case VK_DOWN: moveTo(w->rect.left, w->rect.top + kMoveStep); break;
                    case VK_RETURN: done = true; break;
                    case VK_ESCAPE:
                        moveTo(start.left, start.top);  // put back
                        done = true;
                        break;
                    default: break;
                }
                break;
            case WM_KEYUP:
            case WM_SYSKEYUP:
            case WM_CHAR:
            case WM_SYSCHAR:
                break;  // keys are the move's while it lasts
            case WM_LBUTTONDOWN:
            case WM_RBUTTONDOWN:
                done = true;  // a click ends it where it is
                break;
            default:
                DispatchMessage(&msg);
                break;
        }
        if (GetActiveWindow() != window) done = true;
    }
}

void DestroySystemMenu(Window& w) {
    if (w.systemMenu) MenuState().menus.take(w.systemMenu);
    w.systemMenu = HMENU();
}

bool SystemCommandEnabled(Window& w, WORD command) {
    if (!w.systemMenu) return true;
    MenuItem* item = FindItem(w.systemMenu, command, MF_BYCOMMAND);
    return !item || !(item->flags & (MF_GRAYED | MF_DISABLED));
}

}  // namespace win16::user

namespace win16 {

HMENU GetSystemMenu(HWND window, BOOL revert) {
    user::Window* w = user::Find(window);
    if (!w) return HMENU();
    if (revert) {
        user::DestroySystemMenu(*w);
        return HMENU();
    }
    if (!w->systemMenu) {
        auto menu = std::make_unique<user::Menu>();
        menu->items = user::DefaultItems(w->style);
        w->systemMenu = user::MenuState().menus.add(std::move(menu));
    }
    return w->systemMenu;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    user::MenuItem* i = user::FindItem(menu, item, flags);
    if (!i) return -1;
    UINT previous = i->flags & (MF_GRAYED | MF_DISABLED);
    i->flags = (i->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return static_cast<BOOL>(previous);
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    user::MenuItem* i = user::FindItem(menu, item, flags);
    return i ? i->flags : 0xFFFF;
}

}  // namespace win16
