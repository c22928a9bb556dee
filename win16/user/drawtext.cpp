// DrawText: CP932 text laid out in a rectangle, with line breaks, word wrapping, tabs and the
// mnemonic markers of control texts.
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/ascii.h"
#include "gdi/dc.h"
#include "gdi/glyphs.h"
#include "user/mnemonic.h"
#include "user/text_layout.h"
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
    bool wrapped = false;  // the word wrap broke the line before it here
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

// Japanese line breaking, by CP932 code: the characters no line may begin with (closing
// brackets, the marks 、 。 ， ． ・ ー ゛ ゜ ！ ？, the small kana, and their half-width forms) and
// those no line may end with (opening brackets).
constexpr std::uint16_t kNoLineStart[] = {
    0x8141, 0x8142, 0x8143, 0x8144, 0x816A, 0x8176, 0x8178, 0x817A,  // 、 。 ， ． ） 」 』 】
    0x8145, 0x815B, 0x814A, 0x814B, 0x8149, 0x8148,                  // ・ ー ゛ ゜ ！ ？
    0x829F, 0x82A1, 0x82A3, 0x82A5, 0x82A7, 0x82C1, 0x82E1, 0x82E3, 0x82E5, 0x82EC,  // ぁ … ゎ
    0x8340, 0x8342, 0x8344, 0x8346, 0x8348, 0x8362, 0x8383, 0x8385, 0x8387, 0x838E,  // ァ … ヮ
    0x8395, 0x8396,                                                  // ヵ ヶ
    0xA7, 0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF,            // ｧ … ｯ
    0xA4, 0xA1, 0xA3,                                                // ､ ｡ ｣
};
constexpr std::uint16_t kNoLineEnd[] = {0x8169, 0x8175, 0x8177, 0x8179, 0xA2};  // （ 「 『 【 ｢

bool OneOf(const Item& item, std::span<const std::uint16_t> codes) {
    return item.kind == Item::Kind::Char && std::ranges::find(codes, item.c.code) != codes.end();
}

// Whether a break before items[j] would begin a line with a character that may not begin one,
// or end a line with one that may not end one. Blanks at a break vanish, so the characters
// beyond them count.
bool KeptTogether(std::span<const Item> items, std::size_t j) {
    std::size_t next = j;
    while (next < items.size() && items[next].blank()) ++next;
    std::size_t last = j;
    while (last > 0 && items[last - 1].blank()) --last;
    return (next < items.size() && OneOf(items[next], kNoLineStart)) ||
           (last > 0 && OneOf(items[last - 1], kNoLineEnd));
}

// Whether a line may break before items[j] (j > 0): after a blank, or beside a double-byte
// character, where the rules of Japanese line breaking allow it.
bool MayBreakBefore(std::span<const Item> items, std::size_t j) {
    const Item& before = items[j - 1];
    const Item& after = items[j];
    if (KeptTogether(items, j)) return false;
    return before.blank() || before.kind == Item::Kind::Tab || before.c.doubleByte() ||
           (after.kind == Item::Kind::Char && after.c.doubleByte());
}

// Where a line that has no place to break is cut before items[k], the first that does not fit:
// there, or before the nearest item further left that may begin a line; at k when none may.
std::size_t ForcedBreak(std::span<const Item> items, std::size_t start, std::size_t k) {
    for (std::size_t at = k; at > start; --at)
        if (!KeptTogether(items, at)) return at;
    return k;
}

bool WordLetter(const Item& item) { return item.kind == Item::Kind::Char && !item.blank() && !item.c.doubleByte(); }

// Where the word that items[k] lies in goes on to: the next place a line may break, or the
// run's end.
std::size_t WordEnd(std::span<const Item> items, std::size_t k) {
    for (std::size_t j = k + 1; j < items.size(); ++j)
        if (MayBreakBefore(items, j)) return j;
    return items.size();
}

// Breaks a run of items without hard breaks into lines no wider than `width` where it can. A
// word of single-byte letters too wide for any line is not cut (unless told): it takes a line
// of its own, wider than `width`. Double-byte text has a place to break beside each character,
// and where the rules of Japanese line breaking leave none it is cut.
void Wrap(std::span<const Item> items, int width, LongWords longWords, std::vector<Line>& lines) {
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
                if (breakAt > start)
                    end = breakAt;
                else if (longWords == LongWords::Keep && WordLetter(items[k - 1]) && WordLetter(item))
                    end = WordEnd(items, k);
                else
                    end = ForcedBreak(items, start, k);
                break;
            }
            x += w;
        }
        std::size_t last = end;
        if (end < items.size())
            while (last > start && items[last - 1].blank()) --last;  // blanks at a break vanish
        lines.push_back(Place(items.subspan(start, last - start)));
        lines.back().wrapped = start > 0;
        if (end >= items.size()) return;
        start = end;
        while (start < items.size() && items[start].blank()) ++start;
        if (start >= items.size()) return;
    }
}

std::vector<Line> Lay(const std::vector<Item>& items, bool wordBreak, int width,
                      LongWords longWords = LongWords::Keep) {
    std::vector<Line> lines;
    std::span<const Item> all(items);
    std::size_t begin = 0;
    for (std::size_t i = 0; i <= items.size(); ++i) {
        if (i < items.size() && items[i].kind != Item::Kind::Break) continue;
        std::span<const Item> run = all.subspan(begin, i - begin);
        if (wordBreak && !run.empty())
            Wrap(run, width, longWords, lines);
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

Reading ReadingOf(UINT format) {
    return {!(format & DT_NOPREFIX), !(format & DT_SINGLELINE), (format & DT_EXPANDTABS) != 0};
}

bool Wraps(UINT format) { return (format & DT_WORDBREAK) && !(format & DT_SINGLELINE); }

}  // namespace

std::vector<TextLine> LayOutText(std::string_view text, int width, UINT format, LongWords longWords) {
    const std::vector<Item> items = Read(text, ReadingOf(format));
    std::vector<TextLine> out;
    for (const Line& line : Lay(items, Wraps(format), width, longWords)) {
        TextLine& shown = out.emplace_back();
        shown.width = line.width;
        shown.wrapped = line.wrapped;
        for (const Line::Placed& p : line.items)
            shown.bytes += p.item->kind == Item::Kind::Tab ? std::string_view("\t") : p.item->bytes;
    }
    return out;
}

std::optional<char> MnemonicOf(std::string_view text) {
    for (const Item& item : Read(text, {true, false, false})) {
        if (!item.underline) continue;
        if (item.c.doubleByte()) return std::nullopt;
        const char c = item.bytes[0];
        return AsciiUpper(c);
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
    const std::vector<user::Item> items = user::Read(bytes, user::ReadingOf(format));
    const std::vector<user::Line> lines = user::Lay(items, user::Wraps(format), rect->right - rect->left);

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
