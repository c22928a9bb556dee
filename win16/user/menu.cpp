// Menus as far as the platform's programs use them here: the system menu of a window, with its
// items enabled or grayed by the program.
#include <memory>
#include <string>
#include <vector>

#include "common/handle_table.h"
#include "host/reset.h"
#include "kernel/cp932.h"
#include "user/window.h"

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
    HandleTable<HMENU, Menu> menus{0x0100, 4};
};

State& M() {
    static State state;
    return state;
}

host::ResetHook reset([] { M() = State(); });

MenuItem Item(WORD id, const char* utf8, bool grayed = false) {
    return {id, grayed ? MF_GRAYED : MF_ENABLED, kernel::Utf8ToCp932(utf8).value_or("")};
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
    items.push_back(Item(SC_TASKLIST, "タスク リスト(&W)...\tCtrl+Esc"));
    return items;
}

MenuItem* FindItem(HMENU menu, UINT item, UINT flags) {
    Menu* m = M().menus.get(menu);
    if (!m) return nullptr;
    if (flags & MF_BYPOSITION) return item < m->items.size() ? &m->items[item] : nullptr;
    for (MenuItem& i : m->items)
        if (!(i.flags & MF_SEPARATOR) && i.id == item) return &i;
    return nullptr;
}

}  // namespace

void DestroySystemMenu(Window& w) {
    if (w.systemMenu) M().menus.take(w.systemMenu);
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
        w->systemMenu = user::M().menus.add(std::move(menu));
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
