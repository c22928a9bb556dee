// The items of the LISTBOX and COMBOBOX classes, and what the two do alike with them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "user/controls.h"
#include "win16/listbox.h"

namespace win16::controls {

static_assert(LB_ERR == CB_ERR && LB_ERRSPACE == CB_ERRSPACE, "the two classes' lists answer alike");

// The height of a list's line: one line of the system font.
constexpr int kListItemHeight = 16;

// The items of a list (a list box's, or a combo box's) and the one chosen: CP932 texts with a
// 32-bit value each, which keeps the selector of a far pointer while the item holds it. The
// choice stays with its item as items come and go before it, and is none once its item goes.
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

    int selected() const { return selected_; }
    // Chooses `index` (one out of range: none); true when the choice changed.
    bool select(int index);

    // Adds in order (sorted: after the equal items already there) or at the end; the index.
    int add(std::string_view text, bool sorted);
    // Inserts at `index` (negative, or the count: at the end); the index, or -1, with nothing
    // inserted, past the end.
    int insert(int index, std::string_view text);
    bool erase(int index);
    void clear();

    // The first item after `after` (wrapping round) that begins with `prefix`, ASCII case
    // ignored; -1 for none.
    int find(int after, std::string_view prefix) const;
    // The item a typed character (WM_CHAR) jumps to: the next after the chosen one that begins
    // with it; -1 for none, and for a blank, a control character or a lead byte.
    int findTyped(WPARAM character) const;
    // Where a key moves the choice: the arrows by one, Page Up and Page Down by `page`, Home
    // and End to the ends, held to the list; nothing for other keys and in an empty list.
    std::optional<int> moved(WPARAM vk, int page) const;

    // An item's text for LB_GETTEXT and CB_GETLBTEXT (copied, with its zero, into the buffer
    // `buffer` points to when `copy`) and their ..TEXTLEN: its length in bytes, or LB_ERR
    // (CB_ERR) for an index out of range or no buffer.
    LRESULT text(int index, LPARAM buffer, bool copy) const;
    // An item's 32-bit value for LB_GETITEMDATA and CB_GETITEMDATA, or LB_ERR (CB_ERR) for an
    // index out of range; LB_SETITEMDATA and CB_SETITEMDATA: 0, LB_ERR for an index out of
    // range, or LB_ERRSPACE (CB_ERRSPACE) when the value names a far pointer whose selector can
    // no longer be kept.
    LRESULT data(int index) const;
    LRESULT setData(int index, LPARAM value);

private:
    std::vector<Item> items_;
    int selected_ = -1;
};

// Compares CP932 texts as the platform's list boxes sort them: ASCII letters without regard to
// case, everything else by its bytes.
int CompareItemText(std::string_view a, std::string_view b);

}  // namespace win16::controls
