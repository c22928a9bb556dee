/*
 * Turns the evdev code of a key, with or without its xkbcommon symbol, into a KeyPlace.
 * PlaceOfEvdevKey goes by the code alone: ranges of consecutive codes are mapped by arithmetic,
 * the rest by the constant tables. PlaceOfKey looks at the symbol first and falls back on
 * PlaceOfEvdevKey, then uses TypesCharacters to drop a place that contradicts the character typed.
 * Nothing is kept between calls, so the modifier state counts only through the symbol the caller
 * passes.
 */
#include "host/wayland/wayland_keys.h"

#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon.h>

#include <utility>

namespace win16::host::wayland {
namespace {

using P = KeyPlace;

// Searched last by PlaceOfEvdevKey, so it holds only keys that the digit, function key, letter and
// keypad steps do not take. Two codes may share a place, as KEY_KPCOMMA and KEY_KPJPCOMMA do.
constexpr std::pair<std::uint32_t, KeyPlace> kPlaces[] = {
    {KEY_ESC, P::Escape},          {KEY_BACKSPACE, P::Backspace}, {KEY_TAB, P::Tab},
    {KEY_ENTER, P::Return},        {KEY_SPACE, P::Space},         {KEY_CAPSLOCK, P::CapsLock},
    {KEY_LEFTCTRL, P::LeftCtrl},   {KEY_RIGHTCTRL, P::RightCtrl}, {KEY_LEFTSHIFT, P::LeftShift},
    {KEY_RIGHTSHIFT, P::RightShift}, {KEY_LEFTALT, P::LeftAlt},   {KEY_RIGHTALT, P::RightAlt},
    {KEY_LEFTMETA, P::LeftGui},    {KEY_RIGHTMETA, P::RightGui},  {KEY_COMPOSE, P::Application},
    {KEY_MENU, P::Menu},           {KEY_SYSRQ, P::PrintScreen},   {KEY_SCROLLLOCK, P::ScrollLock},
    {KEY_PAUSE, P::Pause},         {KEY_INSERT, P::Insert},       {KEY_HOME, P::Home},
    {KEY_PAGEUP, P::PageUp},       {KEY_DELETE, P::Delete},       {KEY_END, P::End},
    {KEY_PAGEDOWN, P::PageDown},   {KEY_RIGHT, P::Right},         {KEY_LEFT, P::Left},
    {KEY_DOWN, P::Down},           {KEY_UP, P::Up},               {KEY_NUMLOCK, P::NumLock},
    {KEY_KPSLASH, P::KpDivide},    {KEY_KPASTERISK, P::KpMultiply}, {KEY_KPMINUS, P::KpMinus},
    {KEY_KPPLUS, P::KpPlus},       {KEY_KPENTER, P::KpEnter},     {KEY_KPDOT, P::KpPeriod},
    {KEY_KPCOMMA, P::KpComma},     {KEY_KPJPCOMMA, P::KpComma},   {KEY_102ND, P::NonUsBackslash},
    {KEY_HELP, P::Help},           {KEY_SELECT, P::Select},       {KEY_CANCEL, P::Cancel},
    // The keys of the Japanese keyboard.
    {KEY_RO, P::International1},   {KEY_KATAKANAHIRAGANA, P::International2},
    {KEY_YEN, P::International3},  {KEY_HENKAN, P::International4}, {KEY_MUHENKAN, P::International5},
    {KEY_HANGEUL, P::Lang1},       {KEY_HANJA, P::Lang2},         {KEY_KATAKANA, P::Lang3},
    {KEY_HIRAGANA, P::Lang4},      {KEY_ZENKAKUHANKAKU, P::Lang5},
    // Media and browser keys.
    {KEY_MUTE, P::Mute},           {KEY_VOLUMEUP, P::VolumeUp},   {KEY_VOLUMEDOWN, P::VolumeDown},
    {KEY_NEXTSONG, P::MediaNext},  {KEY_PREVIOUSSONG, P::MediaPrevious}, {KEY_STOPCD, P::MediaStop},
    {KEY_PLAYPAUSE, P::MediaPlay}, {KEY_MEDIA, P::MediaSelect},   {KEY_WWW, P::Browser},
    {KEY_MAIL, P::Mail},           {KEY_CALC, P::Calculator},     {KEY_COMPUTER, P::Computer},
    {KEY_SEARCH, P::BrowserSearch}, {KEY_HOMEPAGE, P::BrowserHome}, {KEY_BACK, P::BrowserBack},
    {KEY_FORWARD, P::BrowserForward}, {KEY_STOP, P::BrowserStop}, {KEY_REFRESH, P::BrowserRefresh},
    {KEY_BOOKMARKS, P::BrowserBookmarks}, {KEY_SLEEP, P::Sleep},
};

// The letters in the order of the rows, as evdev numbers them.
constexpr std::pair<std::uint32_t, char> kLetters[] = {
    {KEY_Q, 'Q'}, {KEY_W, 'W'}, {KEY_E, 'E'}, {KEY_R, 'R'}, {KEY_T, 'T'}, {KEY_Y, 'Y'}, {KEY_U, 'U'},
    {KEY_I, 'I'}, {KEY_O, 'O'}, {KEY_P, 'P'}, {KEY_A, 'A'}, {KEY_S, 'S'}, {KEY_D, 'D'}, {KEY_F, 'F'},
    {KEY_G, 'G'}, {KEY_H, 'H'}, {KEY_J, 'J'}, {KEY_K, 'K'}, {KEY_L, 'L'}, {KEY_Z, 'Z'}, {KEY_X, 'X'},
    {KEY_C, 'C'}, {KEY_V, 'V'}, {KEY_B, 'B'}, {KEY_N, 'N'}, {KEY_M, 'M'},
};

// The keypad's digits 1 to 9 then 0.
constexpr std::uint32_t kKeypad[] = {KEY_KP1, KEY_KP2, KEY_KP3, KEY_KP4, KEY_KP5,
                                     KEY_KP6, KEY_KP7, KEY_KP8, KEY_KP9, KEY_KP0};

// Named keys by their symbol.
constexpr std::pair<xkb_keysym_t, KeyPlace> kNamed[] = {
    {XKB_KEY_Escape, P::Escape},     {XKB_KEY_Return, P::Return},       {XKB_KEY_Tab, P::Tab},
    {XKB_KEY_ISO_Left_Tab, P::Tab},  {XKB_KEY_BackSpace, P::Backspace}, {XKB_KEY_Delete, P::Delete},
    {XKB_KEY_Insert, P::Insert},     {XKB_KEY_Home, P::Home},           {XKB_KEY_End, P::End},
    {XKB_KEY_Prior, P::PageUp},      {XKB_KEY_Next, P::PageDown},       {XKB_KEY_Left, P::Left},
    {XKB_KEY_Right, P::Right},       {XKB_KEY_Up, P::Up},               {XKB_KEY_Down, P::Down},
    {XKB_KEY_Shift_L, P::LeftShift}, {XKB_KEY_Shift_R, P::RightShift},  {XKB_KEY_Control_L, P::LeftCtrl},
    {XKB_KEY_Control_R, P::RightCtrl}, {XKB_KEY_Alt_L, P::LeftAlt},     {XKB_KEY_Alt_R, P::RightAlt},
    {XKB_KEY_Caps_Lock, P::CapsLock}, {XKB_KEY_Num_Lock, P::NumLock},   {XKB_KEY_Scroll_Lock, P::ScrollLock},
    {XKB_KEY_Pause, P::Pause},       {XKB_KEY_Print, P::PrintScreen},   {XKB_KEY_Menu, P::Application},
    {XKB_KEY_Super_L, P::LeftGui},   {XKB_KEY_Super_R, P::RightGui},    {XKB_KEY_KP_Enter, P::KpEnter},
};

// Whether `place` is a key of a character (a letter, a digit, the space, punctuation, which
// the table leaves Unknown, or the keypad).
bool TypesCharacters(KeyPlace place) {
    const int p = static_cast<int>(place);
    // The range tests rely on the order of KeyPlace: the letters and digits must lie between A and
    // Digit0, the keypad between KpDivide and KpPeriod. A place moved out of its range would lose
    // its characters in PlaceOfKey.
    return place == P::Unknown || (p >= static_cast<int>(P::A) && p <= static_cast<int>(P::Digit0)) ||
           place == P::Space || (p >= static_cast<int>(P::KpDivide) && p <= static_cast<int>(P::KpPeriod)) ||
           place == P::KpComma || place == P::NonUsBackslash || place == P::International1 ||
           place == P::International3;
}

// Callers keep `n` inside a run that KeyPlace numbers consecutively (Digit1 to Digit0, F1 to F12,
// F13 to F24, A to Z, Kp1 to Kp0); the result is not checked.
KeyPlace Plus(KeyPlace first, int n) { return static_cast<KeyPlace>(static_cast<int>(first) + n); }

}  // namespace

KeyPlace PlaceOfEvdevKey(std::uint32_t code) {
    // The top row: KEY_1 to KEY_0 in order, as the places are.
    if (code >= KEY_1 && code <= KEY_0) return Plus(P::Digit1, static_cast<int>(code - KEY_1));
    if (code >= KEY_F1 && code <= KEY_F10) return Plus(P::F1, static_cast<int>(code - KEY_F1));
    // These two codes do not follow KEY_F10, so their offsets from F1 are written out: KEY_F11
    // gives F1 + 10.
    if (code == KEY_F11 || code == KEY_F12) return Plus(P::F1, code == KEY_F11 ? 10 : 11);
    if (code >= KEY_F13 && code <= KEY_F24) return Plus(P::F13, static_cast<int>(code - KEY_F13));
    // Codes follow the keyboard's rows but places the alphabet, so the offset comes from the
    // letter: KEY_Q gives 'Q' - 'A' = 16, the place A + 16.
    for (const auto& [key, letter] : kLetters)
        if (key == code) return Plus(P::A, letter - 'A');
    // The index is the offset from Kp1: KEY_KP1 gives 0 and KEY_KP0, last in the table, gives 9.
    for (int i = 0; i < 10; ++i)
        if (kKeypad[i] == code) return Plus(P::Kp1, i);
    for (const auto& [key, place] : kPlaces)
        if (key == code) return place;
    return P::Unknown;
}

KeyPlace PlaceOfKey(std::uint32_t code, std::uint32_t keysym) {
    // Symbols are tried before the code so that a remapped key acts as what it now is: Caps Lock
    // mapped to Escape gives Escape.
    if (keysym >= XKB_KEY_F1 && keysym <= XKB_KEY_F12) return Plus(P::F1, static_cast<int>(keysym - XKB_KEY_F1));
    if (keysym >= XKB_KEY_F13 && keysym <= XKB_KEY_F24) return Plus(P::F13, static_cast<int>(keysym - XKB_KEY_F13));
    for (const auto& [sym, place] : kNamed)
        if (sym == keysym) return place;
    // Reached by symbols that name no listed key, such as ISO_Level3_Shift on the right Alt key,
    // which keeps RightAlt through its code.
    const KeyPlace place = PlaceOfEvdevKey(code);
    // Zero for a symbol without a character, which then passes the test below and keeps the code's
    // place.
    const char32_t character = xkb_keysym_to_utf32(keysym);
    // Control characters (below 0x20, and 0x7F) do not count as typed. An 'a' (0x61) on KEY_ESC
    // gives Unknown instead of Escape, while an 'a' on KEY_Q, as on AZERTY, stays at the place Q.
    if (character >= 0x20 && character != 0x7F && !TypesCharacters(place)) return P::Unknown;
    return place;
}

}  // namespace win16::host::wayland
