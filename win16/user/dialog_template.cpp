/*
 * Decodes a dialog template resource into a DialogTemplate: first the header, then one
 * TemplateItem per control. The Reader keeps a position that only moves forward, so fields must be
 * read in exactly the order the resource stores them. Its failure flag is never cleared, which
 * lets the parser read a run of fields and test once afterwards instead of after each read.
 */
#include "user/dialog_template.h"

#include "win16/user.h"

namespace win16::user {
namespace {

// Reads the template front to back; any read past the end marks it failed and gives zeros.
class Reader {
public:
    explicit Reader(std::span<const unsigned char> bytes) : bytes_(bytes) {}

    bool failed() const { return failed_; }

    BYTE byte() {
        // At the end the position stays put and zeros come back, so callers need no bounds checks
        // of their own.
        if (at_ >= bytes_.size()) {
            failed_ = true;
            return 0;
        }
        return bytes_[at_++];
    }
    WORD word() {
        // Two statements fix the order, low byte first; inside one expression the two calls could
        // run in either order. The bytes 34 12 give 0x1234.
        BYTE lo = byte();
        BYTE hi = byte();
        return static_cast<WORD>(lo | (hi << 8));
    }
    DWORD dword() {
        WORD lo = word();
        WORD hi = word();
        return static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16);
    }
    std::string text() {
        std::string s;
        for (;;) {
            BYTE c = byte();
            if (failed_ || c == 0) return s;
            s.push_back(static_cast<char>(c));
        }
    }
    // A text, or 0xFF followed by a resource number.
    std::string textOrOrdinal(WORD* ordinal) {
        // Peeks without consuming, since any other byte belongs to the text. At the end of the
        // data it falls through to text(), whose read records the failure.
        if (at_ < bytes_.size() && bytes_[at_] == 0xFF) {
            ++at_;
            *ordinal = word();
            return {};
        }
        return text();
    }

private:
    std::span<const unsigned char> bytes_;
    std::size_t at_ = 0;
    bool failed_ = false;
};

const char* PredefinedClass(BYTE b) {
    switch (b) {
        case 0x80: return "BUTTON";
        case 0x81: return "EDIT";
        case 0x82: return "STATIC";
        case 0x83: return "LISTBOX";
        case 0x84: return "SCROLLBAR";
        case 0x85: return "COMBOBOX";
        default: return nullptr;
    }
}

}  // namespace

std::optional<DialogTemplate> ParseDialogTemplate(std::span<const unsigned char> bytes) {
    Reader r(bytes);
    DialogTemplate t;
    t.style = r.dword();
    BYTE count = r.byte();
    t.x = static_cast<SHORT>(r.word());
    t.y = static_cast<SHORT>(r.word());
    t.cx = static_cast<SHORT>(r.word());
    t.cy = static_cast<SHORT>(r.word());
    t.menu = r.textOrOrdinal(&t.menuOrdinal);
    t.className = r.text();
    t.caption = r.text();
    if (t.style & DS_SETFONT) {
        t.pointSize = r.word();
        t.face = r.text();
    }
    // Tested before the count is used, so a header cut short never reaches the item loop.
    if (r.failed()) return std::nullopt;
    t.items.reserve(count);
    for (int i = 0; i < count; ++i) {
        TemplateItem item;
        item.x = static_cast<SHORT>(r.word());
        item.y = static_cast<SHORT>(r.word());
        item.cx = static_cast<SHORT>(r.word());
        item.cy = static_cast<SHORT>(r.word());
        item.id = r.word();
        item.style = r.dword();
        BYTE first = r.byte();
        // This byte is either a whole class or the first letter of a class name, so a name cannot
        // start with a byte of 0x80 or above. A failed read gives 0 and is refused below.
        if (first & 0x80) {
            const char* name = PredefinedClass(first);
            if (!name) return std::nullopt;
            item.className = name;
        } else if (first == 0) {
            return std::nullopt;  // an item must name its class
        } else {
            item.className.push_back(static_cast<char>(first));
            item.className += r.text();
        }
        item.text = r.textOrOrdinal(&item.textOrdinal);
        BYTE extra = r.byte();
        // The length is one byte, so even a truncated item adds at most 255 zeros before the check
        // below rejects it.
        for (int k = 0; k < extra; ++k) item.extra.push_back(r.byte());
        if (r.failed()) return std::nullopt;
        t.items.push_back(std::move(item));
    }
    return t;
}

}  // namespace win16::user
