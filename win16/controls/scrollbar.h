// The vertical scroll bar that the list box, the combo box's dropped list and the help window
// draw inside their client areas (the layer's windows have no scroll bars of their own).
#pragma once

#include <optional>

#include "win16/gdi.h"
#include "win16/user.h"

namespace win16::controls {

// Arrows at both ends, the thumb at `pos` of 0 to `max`.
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

}  // namespace win16::controls
