#include "host/virtual_keys.h"

#include <array>
#include <utility>

#include "win16/vk.h"

namespace win16::host {
namespace {

using P = KeyPlace;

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
constexpr std::pair<KeyPlace, std::uint16_t> kByPosition[] = {
    {P::Return, VK_RETURN},       {P::Escape, VK_ESCAPE},       {P::Backspace, VK_BACK},
    {P::Tab, VK_TAB},             {P::Space, VK_SPACE},         {P::CapsLock, VK_CAPITAL},
    {P::PrintScreen, VK_SNAPSHOT}, {P::ScrollLock, VK_SCROLL},  {P::Insert, VK_INSERT},
    {P::Delete, VK_DELETE},       {P::Home, VK_HOME},           {P::End, VK_END},
    {P::PageUp, VK_PRIOR},        {P::PageDown, VK_NEXT},       {P::Left, VK_LEFT},
    {P::Right, VK_RIGHT},         {P::Up, VK_UP},               {P::Down, VK_DOWN},
    {P::NumLock, VK_NUMLOCK},     {P::KpDivide, VK_DIVIDE},     {P::KpMultiply, VK_MULTIPLY},
    {P::KpMinus, VK_SUBTRACT},    {P::KpPlus, VK_ADD},          {P::KpEnter, VK_RETURN},
    {P::KpComma, VK_SEPARATOR},   {P::LeftShift, VK_SHIFT},     {P::RightShift, VK_SHIFT},
    {P::LeftCtrl, VK_CONTROL},    {P::RightCtrl, VK_CONTROL},   {P::LeftAlt, VK_MENU},
    {P::RightAlt, VK_MENU},       {P::Help, VK_HELP},           {P::Select, VK_SELECT},
    {P::Execute, VK_EXECUTE},     {P::Clear, VK_CLEAR},         {P::Cancel, VK_CANCEL},
    // The keys of the Japanese keyboard that a US keyboard does not have.
    {P::International1, VK_OEM_102}, {P::International2, VK_KANA}, {P::International3, VK_OEM_5},
    {P::International4, VK_CONVERT}, {P::International5, VK_NONCONVERT}, {P::Lang1, VK_KANA},
    {P::Lang3, VK_KANA},          {P::Lang4, VK_KANA},          {P::Lang5, VK_KANJI},
};

// Keys of later keyboards, with the codes those keyboards' drivers gave them.
constexpr std::pair<KeyPlace, std::uint16_t> kLaterKeys[] = {
    {P::LeftGui, 0x5B},          {P::RightGui, 0x5C},        {P::Application, 0x5D},
    {P::Menu, 0x5D},             {P::Sleep, 0x5F},           {P::BrowserBack, 0xA6},
    {P::BrowserForward, 0xA7},   {P::BrowserRefresh, 0xA8},  {P::BrowserStop, 0xA9},
    {P::BrowserSearch, 0xAA},    {P::BrowserBookmarks, 0xAB}, {P::BrowserHome, 0xAC},
    {P::Mute, 0xAD},             {P::AudioMute, 0xAD},       {P::VolumeDown, 0xAE},
    {P::VolumeUp, 0xAF},         {P::MediaNext, 0xB0},       {P::MediaPrevious, 0xB1},
    {P::MediaStop, 0xB2},        {P::MediaPlay, 0xB3},       {P::Mail, 0xB4},
    {P::MediaSelect, 0xB5},      {P::Computer, 0xB6},        {P::Calculator, 0xB7},
};

// Punctuation, known by the character the layout puts on the key.
constexpr std::pair<char32_t, std::uint16_t> kByCharacter[] = {
    {U':', VK_OEM_1},    {U';', VK_OEM_PLUS},   {U',', VK_OEM_COMMA}, {U'-', VK_OEM_MINUS},
    {U'.', VK_OEM_PERIOD}, {U'/', VK_OEM_2},    {U'@', VK_OEM_3},     {U'[', VK_OEM_4},
    {U'\\', VK_OEM_5},   {U'\u00A5' /* yen sign */, VK_OEM_5},        {U']', VK_OEM_6},
    {U'^', VK_OEM_7},    {U'_', VK_OEM_102},
    // Keys of a US layout where the Japanese one has another character.
    {U'=', VK_OEM_PLUS}, {U'`', VK_OEM_3},      {U'\'', VK_OEM_7},    {U'"', VK_OEM_7},
};

int Offset(KeyPlace place, KeyPlace first) { return static_cast<int>(place) - static_cast<int>(first); }
bool Within(KeyPlace place, KeyPlace first, KeyPlace last) {
    return place >= first && place <= last;
}

// The keypad: digits with Num Lock on (and no Shift, which the platform lets reverse it),
// the cursor keys otherwise.
std::uint16_t KeypadKey(KeyPlace place, bool digits) {
    constexpr std::array<std::uint16_t, 10> kCursor{VK_INSERT, VK_END,  VK_DOWN, VK_NEXT,
                                                     VK_LEFT,   VK_CLEAR, VK_RIGHT, VK_HOME,
                                                     VK_UP,     VK_PRIOR};
    if (place == P::KpPeriod) return digits ? VK_DECIMAL : VK_DELETE;
    // The keypad is numbered 1..9 then 0.
    const int digit = place == P::Kp0 ? 0 : Offset(place, P::Kp1) + 1;
    return digits ? static_cast<std::uint16_t>(VK_NUMPAD0 + digit) : kCursor[digit];
}

}  // namespace

std::uint16_t VirtualKeyOf(const HostKey& key) {
    const KeyPlace place = key.place;
    if (Within(place, P::Kp1, P::Kp0) || place == P::KpPeriod)
        return KeypadKey(place, key.numLock && !key.shift);
    if (place == P::Pause) return key.ctrl ? VK_CANCEL : VK_PAUSE;
    if (Within(place, P::F1, P::F12)) return static_cast<std::uint16_t>(VK_F1 + Offset(place, P::F1));
    if (Within(place, P::F13, P::F24)) return static_cast<std::uint16_t>(VK_F12 + 1 + Offset(place, P::F13));
    // The top row gives digits on every layout the platform had, even where its keys print
    // other characters first (AZERTY).
    if (Within(place, P::Digit1, P::Digit0))
        return place == P::Digit0 ? '0' : static_cast<std::uint16_t>('1' + Offset(place, P::Digit1));
    for (const auto& [p, vk] : kByPosition)
        if (p == place) return vk;

    if (key.character >= U'a' && key.character <= U'z') return static_cast<std::uint16_t>('A' + (key.character - U'a'));
    if (key.character >= U'A' && key.character <= U'Z') return static_cast<std::uint16_t>(key.character);
    // A key that the host knows only by its character (a virtual keyboard's).
    if (key.character >= U'0' && key.character <= U'9') return static_cast<std::uint16_t>(key.character);
    if (key.character == U' ') return VK_SPACE;
    for (const auto& [c, vk] : kByCharacter)
        if (c == key.character) return vk;
    // A layout without Latin letters: the letter of the key's place.
    if (Within(place, P::A, P::Z)) return static_cast<std::uint16_t>('A' + Offset(place, P::A));
    for (const auto& [p, vk] : kLaterKeys)
        if (p == place) return vk;
    return kVirtualKeyOther;
}

}  // namespace win16::host
