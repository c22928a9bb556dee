// Win16 virtual-key codes for the keys of a host's keyboard, whichever host reads them.
//
// A host names a key by its place on the keyboard (KeyPlace: the USB HID keyboard usage, which
// SDL's scancodes and the hardware share, and codes of its own for the media and browser keys
// that page lacks) and by the character its layout gives it (the unshifted keysym as Unicode).
// Some keys are known by place (Return, the keypad, the top row's digits), punctuation by its
// character, letters by either: see VirtualKeyOf.
#pragma once

#include <cstdint>

namespace win16::host {

enum class KeyPlace : std::uint16_t {
    Unknown = 0,
    A = 4, Z = 29,  // the letters in order
    Digit1 = 30, Digit0 = 39,  // the top row, 1 to 9 then 0
    Return = 40, Escape, Backspace, Tab, Space,
    CapsLock = 57,
    F1 = 58, F12 = 69,
    PrintScreen = 70, ScrollLock, Pause, Insert, Home, PageUp, Delete, End, PageDown,
    Right, Left, Down, Up,
    NumLock = 83, KpDivide, KpMultiply, KpMinus, KpPlus, KpEnter,
    Kp1 = 89, Kp0 = 98, KpPeriod = 99,  // the keypad's digits, 1 to 9 then 0
    NonUsBackslash = 100, Application = 101,
    F13 = 104, F24 = 115,
    Execute = 116, Help, Menu, Select,
    Mute = 127, VolumeUp, VolumeDown,
    KpComma = 133,
    International1 = 135, International2, International3, International4, International5,
    Lang1 = 144, Lang2, Lang3, Lang4, Lang5,
    Cancel = 155, Clear = 156,
    LeftCtrl = 224, LeftShift, LeftAlt, LeftGui, RightCtrl, RightShift, RightAlt, RightGui,
    // Keys of the consumer page, numbered after the keyboard page as SDL numbers them.
    MediaNext = 258, MediaPrevious, MediaStop, MediaPlay, AudioMute, MediaSelect, Browser, Mail,
    Calculator, Computer, BrowserSearch, BrowserHome, BrowserBack, BrowserForward, BrowserStop,
    BrowserRefresh, BrowserBookmarks,
    Sleep = 282,
};

// A key as the host read it.
struct HostKey {
    KeyPlace place = KeyPlace::Unknown;
    // The character the layout gives the key without Shift (Unicode; 0 for none).
    char32_t character = 0;
    bool numLock = false;
    bool shift = false;
    bool ctrl = false;
};

// The virtual-key code a Japanese 106 keyboard gives for `key` on the platform. Keys that
// keyboard does not have get the codes later keyboards gave them (the Windows keys 0x5B and
// 0x5C, the application key 0x5D, the media and browser keys 0xA6 to 0xB7, F13 to F24 0x7C to
// 0x87), and any other key, even one the host cannot name, kVirtualKeyOther: every key press
// reaches the module as one, and a saver ends on any key.
std::uint16_t VirtualKeyOf(const HostKey& key);

// The code of a key that has none of its own.
constexpr std::uint16_t kVirtualKeyOther = 0xFF;

}  // namespace win16::host
