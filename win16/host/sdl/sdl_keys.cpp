#include "host/sdl/sdl_keys.h"

#include <SDL.h>

#include <array>
#include <utility>

#include "win16/vk.h"

namespace win16::host::sdl {
namespace {

// The OEM codes of the Japanese 106 keyboard driver, named as the platform names them. They are
// given by the character on the key: ':' is OEM_1 and ';' OEM_PLUS there, unlike the US driver.
constexpr std::uint16_t VK_OEM_1 = 0xBA;       // :*
constexpr std::uint16_t VK_OEM_PLUS = 0xBB;    // ;+
constexpr std::uint16_t VK_OEM_COMMA = 0xBC;   // ,<
constexpr std::uint16_t VK_OEM_MINUS = 0xBD;   // -=
constexpr std::uint16_t VK_OEM_PERIOD = 0xBE;  // .>
constexpr std::uint16_t VK_OEM_2 = 0xBF;       // /?
constexpr std::uint16_t VK_OEM_3 = 0xC0;       // @`
constexpr std::uint16_t VK_OEM_4 = 0xDB;       // [{
constexpr std::uint16_t VK_OEM_5 = 0xDC;       // yen |
constexpr std::uint16_t VK_OEM_6 = 0xDD;       // ]}
constexpr std::uint16_t VK_OEM_7 = 0xDE;       // ^~
constexpr std::uint16_t VK_OEM_102 = 0xE2;     // \_ (the "ro" key)

// Keys known by their place on the keyboard, whatever the layout prints on them.
constexpr std::pair<SDL_Scancode, std::uint16_t> kByPosition[] = {
    {SDL_SCANCODE_RETURN, VK_RETURN},       {SDL_SCANCODE_ESCAPE, VK_ESCAPE},
    {SDL_SCANCODE_BACKSPACE, VK_BACK},      {SDL_SCANCODE_TAB, VK_TAB},
    {SDL_SCANCODE_SPACE, VK_SPACE},         {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL},
    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT}, {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL},
    {SDL_SCANCODE_INSERT, VK_INSERT},       {SDL_SCANCODE_DELETE, VK_DELETE},
    {SDL_SCANCODE_HOME, VK_HOME},           {SDL_SCANCODE_END, VK_END},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR},        {SDL_SCANCODE_PAGEDOWN, VK_NEXT},
    {SDL_SCANCODE_LEFT, VK_LEFT},           {SDL_SCANCODE_RIGHT, VK_RIGHT},
    {SDL_SCANCODE_UP, VK_UP},               {SDL_SCANCODE_DOWN, VK_DOWN},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK}, {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY}, {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT},
    {SDL_SCANCODE_KP_PLUS, VK_ADD},         {SDL_SCANCODE_KP_ENTER, VK_RETURN},
    {SDL_SCANCODE_KP_COMMA, VK_SEPARATOR},  {SDL_SCANCODE_LSHIFT, VK_SHIFT},
    {SDL_SCANCODE_RSHIFT, VK_SHIFT},        {SDL_SCANCODE_LCTRL, VK_CONTROL},
    {SDL_SCANCODE_RCTRL, VK_CONTROL},       {SDL_SCANCODE_LALT, VK_MENU},
    {SDL_SCANCODE_RALT, VK_MENU},           {SDL_SCANCODE_HELP, VK_HELP},
    {SDL_SCANCODE_SELECT, VK_SELECT},       {SDL_SCANCODE_EXECUTE, VK_EXECUTE},
    {SDL_SCANCODE_CLEAR, VK_CLEAR},         {SDL_SCANCODE_CANCEL, VK_CANCEL},
    // The keys of the Japanese keyboard that a US keyboard does not have.
    {SDL_SCANCODE_INTERNATIONAL1, VK_OEM_102}, {SDL_SCANCODE_INTERNATIONAL2, VK_KANA},
    {SDL_SCANCODE_INTERNATIONAL3, VK_OEM_5}, {SDL_SCANCODE_INTERNATIONAL4, VK_CONVERT},
    {SDL_SCANCODE_INTERNATIONAL5, VK_NONCONVERT}, {SDL_SCANCODE_LANG1, VK_KANA},
    {SDL_SCANCODE_LANG3, VK_KANA},          {SDL_SCANCODE_LANG4, VK_KANA},
    {SDL_SCANCODE_LANG5, VK_KANJI},
};

// Keys of later keyboards, with the codes those keyboards' drivers gave them.
constexpr std::pair<SDL_Scancode, std::uint16_t> kLaterKeys[] = {
    {SDL_SCANCODE_LGUI, 0x5B},           {SDL_SCANCODE_RGUI, 0x5C},
    {SDL_SCANCODE_APPLICATION, 0x5D},    {SDL_SCANCODE_MENU, 0x5D},
    {SDL_SCANCODE_SLEEP, 0x5F},          {SDL_SCANCODE_AC_BACK, 0xA6},
    {SDL_SCANCODE_AC_FORWARD, 0xA7},     {SDL_SCANCODE_AC_REFRESH, 0xA8},
    {SDL_SCANCODE_AC_STOP, 0xA9},        {SDL_SCANCODE_AC_SEARCH, 0xAA},
    {SDL_SCANCODE_AC_BOOKMARKS, 0xAB},   {SDL_SCANCODE_AC_HOME, 0xAC},
    {SDL_SCANCODE_MUTE, 0xAD},           {SDL_SCANCODE_AUDIOMUTE, 0xAD},
    {SDL_SCANCODE_VOLUMEDOWN, 0xAE},     {SDL_SCANCODE_VOLUMEUP, 0xAF},
    {SDL_SCANCODE_AUDIONEXT, 0xB0},      {SDL_SCANCODE_AUDIOPREV, 0xB1},
    {SDL_SCANCODE_AUDIOSTOP, 0xB2},      {SDL_SCANCODE_AUDIOPLAY, 0xB3},
    {SDL_SCANCODE_MAIL, 0xB4},           {SDL_SCANCODE_MEDIASELECT, 0xB5},
    {SDL_SCANCODE_COMPUTER, 0xB6},       {SDL_SCANCODE_CALCULATOR, 0xB7},
};

// Punctuation, known by the character the layout puts on the key.
constexpr std::pair<SDL_Keycode, std::uint16_t> kByCharacter[] = {
    {SDLK_COLON, VK_OEM_1},   {SDLK_SEMICOLON, VK_OEM_PLUS}, {SDLK_COMMA, VK_OEM_COMMA},
    {SDLK_MINUS, VK_OEM_MINUS}, {SDLK_PERIOD, VK_OEM_PERIOD}, {SDLK_SLASH, VK_OEM_2},
    {SDLK_AT, VK_OEM_3},      {SDLK_LEFTBRACKET, VK_OEM_4}, {SDLK_BACKSLASH, VK_OEM_5},
    {0xA5 /* yen sign */, VK_OEM_5}, {SDLK_RIGHTBRACKET, VK_OEM_6}, {SDLK_CARET, VK_OEM_7},
    {SDLK_UNDERSCORE, VK_OEM_102},
    // Keys of a US layout where the Japanese one has another character.
    {SDLK_EQUALS, VK_OEM_PLUS}, {SDLK_BACKQUOTE, VK_OEM_3}, {SDLK_QUOTE, VK_OEM_7},
    {SDLK_QUOTEDBL, VK_OEM_7},
};

// The keypad: digits with Num Lock on (and no Shift, which the platform lets reverse it),
// the cursor keys otherwise.
std::uint16_t KeypadKey(SDL_Scancode code, bool digits) {
    constexpr std::array<std::uint16_t, 10> kCursor{VK_INSERT, VK_END,  VK_DOWN, VK_NEXT,
                                                     VK_LEFT,   VK_CLEAR, VK_RIGHT, VK_HOME,
                                                     VK_UP,     VK_PRIOR};
    if (code == SDL_SCANCODE_KP_PERIOD) return digits ? VK_DECIMAL : VK_DELETE;
    // SDL numbers the keypad 1..9 then 0.
    const int digit = code == SDL_SCANCODE_KP_0 ? 0 : code - SDL_SCANCODE_KP_1 + 1;
    return digits ? static_cast<std::uint16_t>(VK_NUMPAD0 + digit) : kCursor[digit];
}

}  // namespace

std::uint16_t VirtualKeyFor(const SDL_Keysym& key) {
    const SDL_Scancode code = key.scancode;
    if ((code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_0) || code == SDL_SCANCODE_KP_PERIOD)
        return KeypadKey(code, (key.mod & KMOD_NUM) && !(key.mod & KMOD_SHIFT));
    if (code == SDL_SCANCODE_PAUSE) return (key.mod & KMOD_CTRL) ? VK_CANCEL : VK_PAUSE;
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
        return static_cast<std::uint16_t>(VK_F1 + (code - SDL_SCANCODE_F1));
    if (code >= SDL_SCANCODE_F13 && code <= SDL_SCANCODE_F24)
        return static_cast<std::uint16_t>(VK_F12 + 1 + (code - SDL_SCANCODE_F13));
    // The top row gives digits on every layout the platform had, even where its keys print
    // other characters first (AZERTY).
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_0)
        return code == SDL_SCANCODE_0 ? '0' : static_cast<std::uint16_t>('1' + (code - SDL_SCANCODE_1));
    for (const auto& [scancode, vk] : kByPosition)
        if (scancode == code) return vk;

    if (key.sym >= SDLK_a && key.sym <= SDLK_z) return static_cast<std::uint16_t>('A' + (key.sym - SDLK_a));
    for (const auto& [keycode, vk] : kByCharacter)
        if (keycode == key.sym) return vk;
    // A layout without Latin letters: the letter of the key's place.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<std::uint16_t>('A' + (code - SDL_SCANCODE_A));
    for (const auto& [scancode, vk] : kLaterKeys)
        if (scancode == code) return vk;
    return kVirtualKeyOther;
}

}  // namespace win16::host::sdl
