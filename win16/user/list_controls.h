// The LISTBOX and COMBOBOX classes of USER, as the dialog manager registers them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kernel/farptr.h"
#include "win16/gdi.h"
#include "win16/listbox.h"

namespace win16::user {

LRESULT CALLBACK ListBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ComboBoxProc(HWND, UINT, WPARAM, LPARAM);

// The items of a list (a list box's, or a combo box's): CP932 texts with a 32-bit value each,
// which keeps the selector of a far pointer while the item holds it.
class ItemList {
public:
    struct Item {
        std::string text;
        kernel::KeptLong data;
    };

    int count() const { return static_cast<int>(items_.size()); }
    bool valid(int index) const { return index >= 0 && index < count(); }
    const Item& at(int index) const { return items_[static_cast<std::size_t>(index)]; }
    Item& at(int index) { return items_[static_cast<std::size_t>(index)]; }

    // Adds in order (sorted: after the equal items already there) or at the end; the index.
    int add(std::string_view text, bool sorted);
    // Inserts at `index` (-1 or past the end: at the end); the index, or -1 when out of range.
    int insert(int index, std::string_view text);
    bool erase(int index);
    void clear() { items_.clear(); }
    // The first item after `after` (wrapping round) that begins with `prefix`, ASCII case
    // ignored; -1 for none.
    int find(int after, std::string_view prefix) const;

private:
    std::vector<Item> items_;
};

// The height of a list's line: one line of the system font.
constexpr int kListItemHeight = 16;

// A vertical scroll bar drawn inside a control's client area (the layer's windows have no
// scroll bars of their own): arrows at both ends, the thumb at `pos` of 0 to `max`.
constexpr int kScrollBarWidth = 17;
struct ScrollInfo {
    int pos = 0;
    int max = 0;   // the largest pos
    int page = 1;  // lines shown at once
};
void DrawScrollBar(HDC dc, const RECT& r, ScrollInfo info, bool enabled);
// How many lines a click at `y` on the bar in `r` scrolls: -1 / 1 on the arrows, a page less
// one above or below the thumb, 0 on the thumb.
int ScrollBarHit(const RECT& r, ScrollInfo info, int y);

// Compares CP932 texts as the platform's list boxes sort them: ASCII letters without regard to
// case, everything else by its bytes.
int CompareItemText(std::string_view a, std::string_view b);

}  // namespace win16::user
