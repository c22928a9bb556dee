// Dialog templates as a module's resources hold them (RT_DIALOG, the 16-bit layout), built from
// a description. The module keeps the bytes alive and lists them as a ResourceEntry of type
// RT_DIALOG (5) with a numbered name in its ModuleDefinition.
//
// Layout, little-endian: DWORD style, BYTE item count, WORD x, y, cx, cy, the menu name, the
// class name and the caption (each a zero-terminated text; a menu may be 0xFF + WORD ordinal),
// with DS_SETFONT a WORD point size and a face name; then per item WORD x, y, cx, cy, WORD id,
// DWORD style, the class (one byte 0x80-0x85 or a zero-terminated name), the text (zero-
// terminated, or 0xFF + WORD ordinal) and a BYTE count of extra bytes that follow.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "win16/types.h"

namespace win16::host {

// The class bytes of the predefined control classes.
constexpr BYTE kItemButton = 0x80;
constexpr BYTE kItemEdit = 0x81;
constexpr BYTE kItemStatic = 0x82;
constexpr BYTE kItemListBox = 0x83;
constexpr BYTE kItemScrollBar = 0x84;
constexpr BYTE kItemComboBox = 0x85;

struct DialogItemSpec {
    SHORT x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    WORD id = 0;                         // -1 (0xFFFF) for controls nobody asks for
    DWORD style = 0;                     // WS_CHILD and WS_VISIBLE are the caller's to give
    BYTE classByte = kItemStatic;
    // CP932 bytes; a resource number instead (an icon's) is given as 0xFF and the number's two
    // bytes, low first, which are written as they are: DialogOrdinal makes them.
    std::string_view text;
};

// The text of an item that names resource `id` by number (an SS_ICON static's icon).
std::string DialogOrdinal(WORD id);

struct DialogSpec {
    DWORD style = 0;  // with DS_SETFONT the point size and face are written
    SHORT x = 0, y = 0, cx = 0, cy = 0;
    std::string_view caption;  // CP932 bytes
    WORD pointSize = 0;
    std::string_view face;
    std::vector<DialogItemSpec> items;  // template order, which is the tab order
};

// The template's bytes. At most 255 items; texts must hold no zero byte.
std::vector<unsigned char> BuildDialogTemplate(const DialogSpec& layout);

}  // namespace win16::host
