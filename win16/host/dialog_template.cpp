/*
 * Serializes a dialog description into the packed byte form of a 16-bit dialog template.
 * BuildDialogTemplate writes the header, the optional font and then the items in order through a
 * Writer, which appends bytes with no padding between fields. Order and widths are the format
 * itself, so a field moved or widened shifts everything after it.
 */
#include "host/dialog_template.h"

#include <cassert>

#include "win16/user.h"

namespace win16::host {
namespace {

class Writer {
public:
    void byte(BYTE b) { out_.push_back(b); }
    // Low byte first: 0x1234 is stored as 34 12.
    void word(WORD w) {
        byte(static_cast<BYTE>(w & 0xFF));
        byte(static_cast<BYTE>(w >> 8));
    }
    void dword(DWORD d) {
        word(static_cast<WORD>(d & 0xFFFF));
        word(static_cast<WORD>(d >> 16));
    }
    void text(std::string_view s) {
        for (char c : s) byte(static_cast<BYTE>(c));
        byte(0);
    }
    std::vector<unsigned char> take() { return std::move(out_); }

private:
    std::vector<unsigned char> out_;
};

}  // namespace

std::string DialogOrdinal(WORD id) {
    // Three bytes even when some are zero: id 5 gives FF 05 00.
    return {static_cast<char>(0xFF), static_cast<char>(id & 0xFF), static_cast<char>(id >> 8)};
}

std::vector<unsigned char> BuildDialogTemplate(const DialogSpec& layout) {
    // The item count is stored in a single byte.
    assert(layout.items.size() <= 255);
    Writer w;
    w.dword(layout.style);
    w.byte(static_cast<BYTE>(layout.items.size()));
    w.word(static_cast<WORD>(layout.x));
    w.word(static_cast<WORD>(layout.y));
    w.word(static_cast<WORD>(layout.cx));
    w.word(static_cast<WORD>(layout.cy));
    w.byte(0);  // no menu
    w.byte(0);  // the dialog class
    w.text(layout.caption);
    // The style bit tells a reader that these two fields are present, so they are written only
    // with it.
    if (layout.style & DS_SETFONT) {
        w.word(layout.pointSize);
        w.text(layout.face);
    }
    for (const DialogItemSpec& item : layout.items) {
        w.word(static_cast<WORD>(item.x));
        w.word(static_cast<WORD>(item.y));
        w.word(static_cast<WORD>(item.cx));
        w.word(static_cast<WORD>(item.cy));
        w.word(item.id);
        w.dword(item.style);
        w.byte(item.classByte);
        // An ordinal from DialogOrdinal is copied without a terminator; a closing zero would be
        // read as the next field.
        if (item.text.size() == 3 && static_cast<BYTE>(item.text[0]) == 0xFF) {
            for (char c : item.text) w.byte(static_cast<BYTE>(c));
        } else {
            w.text(item.text);
        }
        w.byte(0);  // no extra data
    }
    return w.take();
}

}  // namespace win16::host
