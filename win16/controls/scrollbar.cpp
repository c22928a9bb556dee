// The vertical scroll bar that the list box, the combo box's dropped list and the help window
// draw inside their client areas: its look, its parts, and a press followed until the button
// comes up (arrows that repeat while held, a thumb that follows the pointer).
#include "controls/scrollbar.h"

#include <algorithm>

#include "controls/control.h"

namespace win16::controls {
namespace {

struct Track {
    int top = 0;     // the first pixel below the upper arrow
    int travel = 0;  // how far the thumb's top can move
};

// The thumb's room on the bar; nothing when the bar is too short for a thumb or has nothing
// to scroll.
std::optional<Track> TrackOf(const RECT& r, ScrollInfo info) {
    int w = r.right - r.left;
    int track = (r.bottom - r.top) - 2 * w;
    if (info.max <= 0 || track <= w) return std::nullopt;
    return Track{r.top + w, track - w};
}

int ThumbTop(const Track& t, ScrollInfo info) {
    return t.top + t.travel * std::clamp(info.pos, 0, info.max) / info.max;
}

}  // namespace

void DrawScrollBar(HDC dc, const RECT& r, ScrollInfo info, bool enabled) {
    Fill(dc, r, kButtonHighlight);
    Outline(dc, r, kWindowFrame);
    int w = r.right - r.left;
    RECT up = Rc(r.left, r.top, r.right, r.top + w);
    RECT down = Rc(r.left, r.bottom - w, r.right, r.bottom);
    COLORREF arrowColor = enabled ? kWindowText : kGrayText;
    for (const RECT* b : {&up, &down}) {
        RECT face = Rc(b->left + 1, b->top + 1, b->right - 1, b->bottom - 1);
        Fill(dc, face, kButtonFace);
        Bevel(dc, face, 1, kButtonHighlight, kButtonShadow);
        Outline(dc, *b, kWindowFrame);
        // A small triangle, pointing up for the upper button and down for the lower.
        int cx = (b->left + b->right) / 2, cy = (b->top + b->bottom) / 2;
        for (int k = 0; k < 4; ++k) {
            int y = b == &up ? cy - 2 + k : cy + 1 - k;
            Fill(dc, Rc(cx - k, y, cx + k + 1, y + 1), arrowColor);
        }
    }
    std::optional<Track> track = TrackOf(r, info);
    if (!enabled || !track) return;
    int thumbTop = ThumbTop(*track, info);
    RECT thumb = Rc(r.left + 1, thumbTop, r.right - 1, thumbTop + w);
    Fill(dc, thumb, kButtonFace);
    Bevel(dc, thumb, 1, kButtonHighlight, kButtonShadow);
    Outline(dc, Rc(r.left, thumbTop - 1, r.right, thumbTop + w + 1), kWindowFrame);
}

ScrollPart ScrollBarPartAt(const RECT& r, ScrollInfo info, int y) {
    int w = r.right - r.left;
    if (y < r.top || y >= r.bottom) return ScrollPart::None;
    if (y < r.top + w) return ScrollPart::LineUp;
    if (y >= r.bottom - w) return ScrollPart::LineDown;
    std::optional<Track> track = TrackOf(r, info);
    if (!track) return ScrollPart::None;
    int thumbTop = ThumbTop(*track, info);
    if (y < thumbTop) return ScrollPart::PageUp;
    if (y >= thumbTop + w) return ScrollPart::PageDown;
    return ScrollPart::Thumb;
}

std::optional<int> ScrollPosition(ScrollInfo info, WPARAM code, int thumb) {
    int page = std::max(1, info.page - 1);
    int to = info.pos;
    switch (code) {
        case SB_LINEUP: to = info.pos - 1; break;
        case SB_LINEDOWN: to = info.pos + 1; break;
        case SB_PAGEUP: to = info.pos - page; break;
        case SB_PAGEDOWN: to = info.pos + page; break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: to = thumb; break;
        case SB_TOP: to = 0; break;
        case SB_BOTTOM: to = info.max; break;
        default: return std::nullopt;
    }
    return std::clamp(to, 0, std::max(0, info.max));
}

namespace {

WPARAM CodeOf(ScrollPart part) {
    switch (part) {
        case ScrollPart::LineUp: return SB_LINEUP;
        case ScrollPart::LineDown: return SB_LINEDOWN;
        case ScrollPart::PageUp: return SB_PAGEUP;
        case ScrollPart::PageDown: return SB_PAGEDOWN;
        default: return SB_ENDSCROLL;
    }
}

}  // namespace

void ScrollBarTracker::send(WPARAM code, int thumb) const {
    SendMessage(scrolled_, WM_VSCROLL, code, MAKELONG(static_cast<WORD>(thumb), 0));
}

bool ScrollBarTracker::press(HWND owner, HWND scrolled, const RECT& bar, ScrollInfo info, int y) {
    if (tracking()) release();
    ScrollPart part = ScrollBarPartAt(bar, info, y);
    if (part == ScrollPart::None) return false;
    owner_ = owner;
    scrolled_ = scrolled;
    bar_ = bar;
    part_ = part;
    y_ = y;
    repeating_ = false;
    if (part == ScrollPart::Thumb) {
        std::optional<Track> track = TrackOf(bar, info);
        grab_ = track ? y - ThumbTop(*track, info) : 0;
        thumbPos_ = info.pos;
        return true;
    }
    send(CodeOf(part));
    SetTimer(owner_, kTimer, kFirstDelay, nullptr);
    return true;
}

void ScrollBarTracker::move(ScrollInfo info, int y) {
    if (!tracking()) return;
    y_ = y;
    if (part_ != ScrollPart::Thumb) return;
    std::optional<Track> track = TrackOf(bar_, info);
    if (!track) return;
    // The thumb's top goes where the pointer puts it, and the position is the nearest one
    // whose thumb sits there.
    int offset = std::clamp(y - grab_ - track->top, 0, track->travel);
    int pos = (offset * info.max + track->travel / 2) / track->travel;
    if (pos == thumbPos_) return;
    thumbPos_ = pos;
    send(SB_THUMBTRACK, pos);
}

bool ScrollBarTracker::timer(UINT id, ScrollInfo info) {
    if (id != kTimer || !tracking() || part_ == ScrollPart::Thumb) return false;
    if (!repeating_) {
        repeating_ = true;
        SetTimer(owner_, kTimer, kRepeatInterval, nullptr);
    }
    // Off the part pressed (the pointer moved away, or the thumb came up to it), the bar waits.
    if (ScrollBarPartAt(bar_, info, y_) == part_) send(CodeOf(part_));
    return true;
}

void ScrollBarTracker::release() {
    if (!tracking()) return;
    ScrollPart part = part_;
    part_ = ScrollPart::None;
    if (part == ScrollPart::Thumb)
        send(SB_THUMBPOSITION, thumbPos_);
    else
        KillTimer(owner_, kTimer);
    send(SB_ENDSCROLL);
}

}  // namespace win16::controls
