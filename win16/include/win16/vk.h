// Virtual-key codes of the keyboard messages.
#pragma once

#include "win16/types.h"

namespace win16 {

// Each code names a key or mouse button, not a character, and is typed WPARAM so that it compares
// with a key message's wParam without a conversion.
constexpr WPARAM VK_LBUTTON = 0x01;
constexpr WPARAM VK_RBUTTON = 0x02;
constexpr WPARAM VK_CANCEL = 0x03;
constexpr WPARAM VK_MBUTTON = 0x04;
constexpr WPARAM VK_BACK = 0x08;
constexpr WPARAM VK_TAB = 0x09;
constexpr WPARAM VK_CLEAR = 0x0C;
constexpr WPARAM VK_RETURN = 0x0D;
constexpr WPARAM VK_SHIFT = 0x10;
constexpr WPARAM VK_CONTROL = 0x11;
// The Alt key.
constexpr WPARAM VK_MENU = 0x12;
constexpr WPARAM VK_PAUSE = 0x13;
constexpr WPARAM VK_CAPITAL = 0x14;
constexpr WPARAM VK_KANA = 0x15;
constexpr WPARAM VK_KANJI = 0x19;
constexpr WPARAM VK_ESCAPE = 0x1B;
constexpr WPARAM VK_CONVERT = 0x1C;
constexpr WPARAM VK_NONCONVERT = 0x1D;
constexpr WPARAM VK_SPACE = 0x20;
// Page Up, with Page Down next. From here to VK_HELP the codes overlap ASCII punctuation, so they
// must not be tested against character messages: 0x25 is VK_LEFT as a key but '%' as a character.
constexpr WPARAM VK_PRIOR = 0x21;
constexpr WPARAM VK_NEXT = 0x22;
constexpr WPARAM VK_END = 0x23;
constexpr WPARAM VK_HOME = 0x24;
constexpr WPARAM VK_LEFT = 0x25;
constexpr WPARAM VK_UP = 0x26;
constexpr WPARAM VK_RIGHT = 0x27;
constexpr WPARAM VK_DOWN = 0x28;
constexpr WPARAM VK_SELECT = 0x29;
constexpr WPARAM VK_PRINT = 0x2A;
constexpr WPARAM VK_EXECUTE = 0x2B;
// The Print Screen key; VK_PRINT is a separate code.
constexpr WPARAM VK_SNAPSHOT = 0x2C;
constexpr WPARAM VK_INSERT = 0x2D;
constexpr WPARAM VK_DELETE = 0x2E;
constexpr WPARAM VK_HELP = 0x2F;
// '0'-'9' are 0x30-0x39 and 'A'-'Z' 0x41-0x5A, as their ASCII codes.
constexpr WPARAM VK_NUMPAD0 = 0x60;
// The keypad digits end just below this: digit n is VK_NUMPAD0 + n, so 9 gives 0x69.
constexpr WPARAM VK_MULTIPLY = 0x6A;
constexpr WPARAM VK_ADD = 0x6B;
constexpr WPARAM VK_SEPARATOR = 0x6C;
constexpr WPARAM VK_SUBTRACT = 0x6D;
constexpr WPARAM VK_DECIMAL = 0x6E;
constexpr WPARAM VK_DIVIDE = 0x6F;
// Function keys run without gaps: Fn is VK_F1 + n - 1, so F10 is 0x70 + 9 = 0x79.
constexpr WPARAM VK_F1 = 0x70;
constexpr WPARAM VK_F2 = 0x71;
constexpr WPARAM VK_F3 = 0x72;
constexpr WPARAM VK_F4 = 0x73;
constexpr WPARAM VK_F5 = 0x74;
constexpr WPARAM VK_F6 = 0x75;
constexpr WPARAM VK_F7 = 0x76;
constexpr WPARAM VK_F8 = 0x77;
constexpr WPARAM VK_F9 = 0x78;
constexpr WPARAM VK_F10 = 0x79;
constexpr WPARAM VK_F11 = 0x7A;
constexpr WPARAM VK_F12 = 0x7B;
constexpr WPARAM VK_NUMLOCK = 0x90;
constexpr WPARAM VK_SCROLL = 0x91;

}  // namespace win16
