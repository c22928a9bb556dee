// How DrawText lays CP932 text out in lines, for the windows that need to know where its lines
// fall (the help window) and for tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "win16/types.h"

namespace win16::user {

struct TextLine {
    std::string bytes;  // the line's CP932 bytes, mnemonic markers taken out
    int width = 0;      // pixels
    bool wrapped = false;  // it goes on from the line before, which the word wrap broke
    friend bool operator==(const TextLine&, const TextLine&) = default;
};

// The lines DrawText makes of `text` in a rectangle `width` pixels wide with `format` (of it,
// DT_WORDBREAK, DT_SINGLELINE, DT_NOPREFIX and DT_EXPANDTABS count). With DT_WORDBREAK a line
// breaks at a blank or beside a double-byte character, but never before a character that may
// not begin a line in Japanese (closing brackets, 、 。 and the other marks, small kana) nor after
// one that may not end it (opening brackets). A word of single-byte letters too wide for the
// line is not cut: its line is wider than `width`, unless `longWords` says to cut it where it
// stops fitting (for a view that reflows text to its own width and shows no more).
enum class LongWords { Keep, Cut };
std::vector<TextLine> LayOutText(std::string_view text, int width, UINT format, LongWords longWords = LongWords::Keep);

}  // namespace win16::user
