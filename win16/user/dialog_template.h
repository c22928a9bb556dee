// Reading dialog templates (RT_DIALOG resources, the 16-bit layout that host/dialog_template.h
// writes).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "win16/types.h"

namespace win16::user {

struct TemplateItem {
    SHORT x = 0, y = 0, cx = 0, cy = 0;
    WORD id = 0;
    DWORD style = 0;
    std::string className;     // "BUTTON", "EDIT", ... for the predefined class bytes
    std::string text;          // CP932
    WORD textOrdinal = 0;      // nonzero: the text was 0xFF + this resource number
    std::vector<BYTE> extra;   // the creation data that follows the item
};

struct DialogTemplate {
    DWORD style = 0;
    SHORT x = 0, y = 0, cx = 0, cy = 0;
    std::string menu;
    WORD menuOrdinal = 0;
    std::string className;  // empty: the dialog class
    std::string caption;
    WORD pointSize = 0;
    std::string face;
    std::vector<TemplateItem> items;
};

// The template held in `bytes`, or nothing when it is cut short, names an unknown class byte or
// holds a text that runs past its end. Never reads outside `bytes`.
std::optional<DialogTemplate> ParseDialogTemplate(std::span<const unsigned char> bytes);

}  // namespace win16::user
