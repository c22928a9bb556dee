// The LISTBOX and COMBOBOX classes of USER, as the dialog manager registers them.
#pragma once

#include <optional>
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

// The parts of the bar in `r` a press may land on.
enum class ScrollPart { None, LineUp, LineDown, PageUp, PageDown, Thumb };
ScrollPart ScrollBarPartAt(const RECT& r, ScrollInfo info, int y);

// Where a WM_VSCROLL code moves a scrolled control: a line, a page (the lines shown less one),
// the thumb's position `thumb`, the top or the bottom, held to 0 to `max`; nothing for
// SB_ENDSCROLL and unknown codes.
std::optional<int> ScrollPosition(ScrollInfo info, WPARAM code, int thumb);

// Follows a press on a control's scroll bar until the button comes up, as the platform's scroll
// bars do: an arrow or the track beside the thumb scrolls at the press and then, while the
// button stays down with the pointer on that part, again after a first delay and from then on
// at a steady rate (a timer of the owner's); the thumb follows the pointer. Every step reaches
// the scrolled window as WM_VSCROLL, and the press ends with SB_ENDSCROLL. The owner holds the
// capture, hands on its mouse moves, timer messages and the release, and gives the bar's
// ScrollInfo as it stands at each.
class ScrollBarTracker {
public:
    static constexpr UINT kTimer = 0x7E5C;       // the owner's timer id while an arrow is held
    static constexpr UINT kFirstDelay = 200;     // ms from the press to the first repeat
    static constexpr UINT kRepeatInterval = 50;  // ms between the repeats after it

    // A press at `y` on the bar `bar` (in the client coordinates of the pointer's messages);
    // false, and nothing tracked, when it is on no part that scrolls.
    bool press(HWND owner, HWND scrolled, const RECT& bar, ScrollInfo info, int y);
    void move(ScrollInfo info, int y);
    // A WM_TIMER of the owner; true when it was the tracker's.
    bool timer(UINT id, ScrollInfo info);
    void release();
    bool tracking() const { return part_ != ScrollPart::None; }

private:
    void send(WPARAM code, int thumb = 0) const;

    HWND owner_;
    HWND scrolled_;
    RECT bar_;
    ScrollPart part_ = ScrollPart::None;
    int y_ = 0;         // where the pointer is
    int grab_ = 0;      // Thumb: the pointer's offset from the thumb's top
    int thumbPos_ = 0;  // Thumb: the position dragged to
    bool repeating_ = false;
};

// Compares CP932 texts as the platform's list boxes sort them: ASCII letters without regard to
// case, everything else by its bytes.
int CompareItemText(std::string_view a, std::string_view b);

}  // namespace win16::user
