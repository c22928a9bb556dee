/*
 * Keeps a list's items in a vector beside the index of the chosen one, which changes to the
 * contents adjust so that it goes on naming the same item. An index of -1 stands for no choice.
 * Sorted adding and prefix searches share one comparison, so both ignore ASCII case alike. Typed
 * characters become one-byte prefix searches from the choice, while key movement only computes an
 * index and leaves the choice as it was.
 */
#include "controls/item_list.h"

#include <algorithm>

#include "common/cp932.h"
#include "win16/kernel.h"
#include "win16/vk.h"

namespace win16::controls {

int CompareItemText(std::string_view a, std::string_view b) { return Cp932CompareIgnoringAsciiCase(a, b); }

bool ItemList::select(int index) {
    if (!valid(index)) index = -1;
    // Out of range has become -1 by now, so clearing a choice that is already none reports no
    // change.
    if (index == selected_) return false;
    selected_ = index;
    return true;
}

int ItemList::add(std::string_view text, bool sorted) {
    auto at = items_.end();
    if (sorted)
        at = std::upper_bound(items_.begin(), items_.end(), text, [](std::string_view t, const Item& i) {
            return CompareItemText(t, i.text) < 0;
        });
    at = items_.insert(at, Item{std::string(text), {}});
    int index = static_cast<int>(at - items_.begin());
    // With 2 chosen, an item put at 2 makes it 3; -1 lies below every index and stays.
    if (selected_ >= index) ++selected_;
    return index;
}

int ItemList::insert(int index, std::string_view text) {
    if (index > count()) return -1;
    if (index < 0) index = count();
    items_.insert(items_.begin() + index, Item{std::string(text), {}});
    if (selected_ >= index) ++selected_;
    return index;
}

bool ItemList::erase(int index) {
    if (!valid(index)) return false;
    items_.erase(items_.begin() + index);
    if (selected_ == index) selected_ = -1;
    else if (selected_ > index) --selected_;
    return true;
}

void ItemList::clear() {
    items_.clear();
    selected_ = -1;
}

int ItemList::find(int after, std::string_view prefix) const {
    int n = count();
    if (n == 0) return -1;
    int start = (after < 0 || after >= n) ? 0 : after + 1;
    for (int k = 0; k < n; ++k) {
        // With 5 items and `after` 3 the order is 4, 0, 1, 2, 3, so the item at `after` is tried
        // last.
        int i = (start + k) % n;
        const std::string& t = at(i).text;
        if (t.size() >= prefix.size() && CompareItemText(std::string_view(t).substr(0, prefix.size()), prefix) == 0)
            return i;
    }
    return -1;
}

int ItemList::findTyped(WPARAM character) const {
    if (character <= 0x20 || IsDBCSLeadByte(static_cast<BYTE>(character))) return -1;
    char c = static_cast<char>(character);
    return find(selected_, std::string_view(&c, 1));
}

std::optional<int> ItemList::moved(WPARAM vk, int page) const {
    int n = count();
    if (n == 0) return std::nullopt;
    int to = selected_;
    switch (vk) {
        case VK_UP:
        case VK_LEFT: to = selected_ < 0 ? 0 : selected_ - 1; break;
        case VK_DOWN:
        case VK_RIGHT: to = selected_ + 1; break;
        case VK_PRIOR: to = selected_ < 0 ? 0 : selected_ - page; break;
        case VK_NEXT: to = selected_ + page; break;
        case VK_HOME: to = 0; break;
        case VK_END: to = n - 1; break;
        default: return std::nullopt;
    }
    // With 10 items, 8 chosen and a page of 5, Page Down gives 13, held to 9.
    return std::clamp(to, 0, n - 1);
}

LRESULT ItemList::text(int index, LPARAM buffer, bool copy) const {
    if (!valid(index)) return LB_ERR;
    const std::string& t = at(index).text;
    if (copy) {
        auto* out = static_cast<char*>(LParamToPtr(buffer));
        if (!out) return LB_ERR;
        // The buffer must have room for the text and one byte more.
        std::copy(t.begin(), t.end(), out);
        out[t.size()] = 0;
    }
    return static_cast<LRESULT>(t.size());
}

LRESULT ItemList::data(int index) const { return valid(index) ? static_cast<LRESULT>(at(index).data.value()) : LB_ERR; }

LRESULT ItemList::setData(int index, LPARAM value) {
    if (!valid(index)) return LB_ERR;
    return at(index).data.set(value) ? 0 : LB_ERRSPACE;
}

}  // namespace win16::controls
