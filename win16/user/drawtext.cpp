// DrawText: CP932 text laid out in a rectangle, with line breaks, word wrapping, tabs and the
// mnemonic markers of control texts.
#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "gdi/dc.h"
#include "gdi/glyphs.h"
#include "user/mnemonic.h"
#include "win16/gdi.h"
#include "win16/user.h"

namespace win16::user {
namespace {

using gdi::Cp932Char;

constexpr int kTabStop = 8 * gdi::kHalfWidth;
constexpr int kUnderlineRow = gdi::kAscent + 1;  // the bottom row of the cell, under the baseline

// What the text shows: characters, line breaks and tabs.
struct Item {
    enum class Kind { Char, Break, Tab } kind = Kind::Char;
    std::string_view bytes;  // Char: the character's bytes
    Cp932Char c;
    bool underline = false;

    bool blank() const { return kind == Kind::Char && bytes == " "; }
};

struct Reading {
    bool ampersands = true;   // '&' marks a mnemonic (0x1E and 0x1F always do)
    bool lineBreaks = true;   // CR and LF break lines
    bool tabs = false;        // a tab moves to the next stop
};

// The items of a text, with its markers taken out.
std::vector<Item> Read(std::string_view text, Reading how) {
    std::vector<Item> items;
    bool underlineNext = false;  // after a single '&'
    bool marked = false;         // between 0x1E and 0x1F
    for (std::size_t pos = 0; pos < text.size();) {
        const char b = text[pos];
        if (how.lineBreaks && (b == '\r' || b == '\n')) {
            items.push_back({Item::Kind::Break, {}, {}, false});
            pos += (b == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ? 2 : 1;
            continue;
        }
        if (how.tabs && b == '\t') {
            items.push_back({Item::Kind::Tab, {}, {}, false});
            ++pos;
            continue;
        }
        if (how.ampersands && b == '&') {
            if (!underlineNext && !(pos + 1 < text.size() && text[pos + 1] == '&')) {
                underlineNext = true;
                ++pos;
            } else {  // "&&": one plain ampersand
                underlineNext = false;
                items.push_back({Item::Kind::Char, text.substr(pos, 1), gdi::CharAt(text, pos), false});
                pos += 2;
            }
            continue;
        }
        if (b == '\x1E') {
            marked = true;
            ++pos;
            continue;
        }
        if (b == '\x1F') {
            marked = false;
            ++pos;
            if (pos < text.size()) pos += gdi::CharAt(text, pos).bytes;  // the katakana mnemonic
            continue;
        }
        const Cp932Char c = gdi::CharAt(text, pos);
        if (c.incomplete) break;
        items.push_back({Item::Kind::Char, text.substr(pos, c.bytes), c, underlineNext || marked});
        underlineNext = false;
        pos += c.bytes;
    }
    return items;
}

// A line ready to draw: items and where each starts, from the line's left end.
struct Line {
    struct Placed {
        const Item* item;
        int x;
    };
    std::vector<Placed> items;
    int width = 0;
};

int Advance(const Item& item, int x) {
    if (item.kind == Item::Kind::Tab) return (x / kTabStop + 1) * kTabStop - x;
    return item.c.width();
}

// Lays a run of items without breaks out as one line.
Line Place(std::span<const Item> items) {
    Line line;
    int x = 0;
    for (const Item& item : items) {
        line.items.push_back({&item, x});
        x += Advance(item, x);
    }
    line.width = x;
    return line;
}

// Whether a line may break before items[j] (j > 0): after a blank, or beside a double-byte
// character.
bool MayBreakBefore(std::span<const Item> items, std::size_t j) {
    const Item& before = items[j - 1];
    const Item& after = items[j];
    return before.blank() || before.kind == Item::Kind::Tab || before.c.doubleByte() ||
           (after.kind == Item::Kind::Char && after.c.doubleByte());
}

// Breaks a run of items without hard breaks into lines no wider than `width` where it can.
void Wrap(std::span<const Item> items, int width, std::vector<Line>& lines) {
    std::size_t start = 0;
    while (true) {
        std::size_t breakAt = 0;  // the last place to break, 0 for none yet
        std::size_t end = items.size();
        int x = 0;
        for (std::size_t k = start; k < items.size(); ++k) {
            if (k > start && MayBreakBefore(items, k)) breakAt = k;
            const Item& item = items[k];
            const int w = Advance(item, x);
            // Blanks may hang past the edge; anything else that does not fit starts a new line.
            if (x + w > width && k > start && !item.blank()) {
                end = breakAt > start ? breakAt : k;
                break;
            }
            x += w;
        }
        std::size_t last = end;
        if (end < items.size())
            while (last > start && items[last - 1].blank()) --last;  // blanks at a break vanish
        lines.push_back(Place(items.subspan(start, last - start)));
        if (end >= items.size()) return;
        start = end;
        while (start < items.size() && items[start].blank()) ++start;
        if (start >= items.size()) return;
    }
}

std::vector<Line> Lay(const std::vector<Item>& items, bool wordBreak, int width) {
    std::vector<Line> lines;
    std::span<const Item> all(items);
    std::size_t begin = 0;
    for (std::size_t i = 0; i <= items.size(); ++i) {
        if (i < items.size() && items[i].kind != Item::Kind::Break) continue;
        std::span<const Item> run = all.subspan(begin, i - begin);
        if (wordBreak && !run.empty())
            Wrap(run, width, lines);
        else
            lines.push_back(Place(run));
        begin = i + 1;
    }
    return lines;
}

// Draws one line with its left end at (x, y).
void DrawLine(HDC dc, const Line& line, int x, int y, const RECT& rect, bool clip) {
    std::string bytes;
    std::vector<SHORT> dx;
    int first = -1;
    for (std::size_t i = 0; i < line.items.size(); ++i) {
        const Line::Placed& p = line.items[i];
        if (p.item->kind != Item::Kind::Char) continue;
        if (first < 0) first = p.x;
        // Each character moves on to the next one, over any tab between them.
        int next = p.x + p.item->c.width();
        for (std::size_t j = i + 1; j < line.items.size(); ++j)
            if (line.items[j].item->kind == Item::Kind::Char) {
                next = line.items[j].x;
                break;
            }
        bytes.append(p.item->bytes);
        dx.push_back(static_cast<SHORT>(next - p.x));
        if (p.item->c.doubleByte()) dx.push_back(0);
    }
    if (first >= 0) {
        // DrawText places the text's cells itself, whatever the context's alignment.
        const UINT align = SetTextAlign(dc, TA_LEFT | TA_TOP);
        ExtTextOut(dc, static_cast<SHORT>(x + first), static_cast<SHORT>(y), clip ? ETO_CLIPPED : 0, &rect,
                   bytes.data(), static_cast<UINT>(bytes.size()), dx.data());
        SetTextAlign(dc, align);
    }
    const COLORREF ink = GetTextColor(dc);
    for (const Line::Placed& p : line.items) {
        if (!p.item->underline) continue;
        Rect under{x + p.x, y + kUnderlineRow, x + p.x + p.item->c.width(), y + kUnderlineRow + 1};
        if (clip) under = Intersect(under, {rect.left, rect.top, rect.right, rect.bottom});
        if (!under.empty()) gdi::FillSolid(dc, under, ink);
    }
}

}  // namespace

std::optional<char> MnemonicOf(std::string_view text) {
    for (const Item& item : Read(text, {true, false, false})) {
        if (!item.underline) continue;
        if (item.c.doubleByte()) return std::nullopt;
        const char c = item.bytes[0];
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return std::nullopt;
}

}  // namespace win16::user

namespace win16 {

SHORT DrawText(HDC dc, LPCSTR text, SHORT count, LPRECT rect, UINT format) {
    if (!gdi::FindDC(dc) || !rect) return 0;
    std::string_view bytes;
    if (text) bytes = count < 0 ? std::string_view(text) : std::string_view(text, static_cast<std::size_t>(count));
    const bool single = format & DT_SINGLELINE;
    const std::vector<user::Item> items =
        user::Read(bytes, {!(format & DT_NOPREFIX), !single, (format & DT_EXPANDTABS) != 0});
    const std::vector<user::Line> lines =
        user::Lay(items, (format & DT_WORDBREAK) && !single, rect->right - rect->left);

    int top = rect->top;
    if (single && (format & DT_VCENTER))
        top += (rect->bottom - rect->top - gdi::kCellHeight) / 2;
    else if (single && (format & DT_BOTTOM))
        top = rect->bottom - gdi::kCellHeight;
    const int height = static_cast<int>(lines.size()) * gdi::kCellHeight;

    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const user::Line& line : lines) widest = std::max(widest, line.width);
        rect->right = static_cast<SHORT>(rect->left + widest);
        rect->bottom = static_cast<SHORT>(rect->top + height);
        return static_cast<SHORT>(height);
    }
    int y = top;
    for (const user::Line& line : lines) {
        int x = rect->left;
        if (format & DT_CENTER)
            x += (rect->right - rect->left - line.width) / 2;
        else if (format & DT_RIGHT)
            x = rect->right - line.width;
        user::DrawLine(dc, line, x, y, *rect, !(format & DT_NOCLIP));
        y += gdi::kCellHeight;
    }
    return static_cast<SHORT>(top - rect->top + height);
}

}  // namespace win16
