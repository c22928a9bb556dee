// The text helpers of KERNEL and USER over CP932 text, wsprintf, and the DOS names of the
// Windows and system folders.
//
// Case rules are those of the Japanese system code page as far as this layer models them:
// only the ASCII letters have cases. Double-byte characters (a lead byte 0x81-0x9F or
// 0xE0-0xFC and the byte after it) are always taken as one unit, so a trail byte that looks
// like a letter or a backslash is never changed or split off; half-width katakana (0xA1-0xDF)
// are single bytes without case.
#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/ascii.h"
#include "common/cp932.h"
#include "win16/kernel.h"

namespace win16 {
namespace {

constexpr std::string_view kWindowsDir = "C:\\WINDOWS";
constexpr std::string_view kSystemDir = "C:\\WINDOWS\\SYSTEM";

// wsprintf writes at most this many bytes, the terminating zero included.
constexpr std::size_t kFormatLimit = 1024;

std::string_view TextOrEmpty(LPCSTR text) { return text ? std::string_view(text) : ""; }

bool IsLeadAt(std::string_view text, std::size_t i) {
    return win16::IsCp932Lead(static_cast<std::uint8_t>(text[i])) && i + 1 < text.size();
}

// The length of the character at `i`: two bytes for a lead byte with a trail behind it.
std::size_t CharLength(std::string_view text, std::size_t i) { return IsLeadAt(text, i) ? 2 : 1; }

// A pointer whose high word is zero carries one character in its low byte (as in
// AnsiUpper((LPSTR)(BYTE)c)); no host address is that low.
bool IsCharInPointer(LPSTR text) { return reinterpret_cast<std::uintptr_t>(text) <= 0xFFFF; }

template <class Change>
LPSTR ChangeCase(LPSTR text, Change change, char (*changeOne)(char)) {
    if (IsCharInPointer(text)) {
        const char c = static_cast<char>(reinterpret_cast<std::uintptr_t>(text) & 0xFF);
        return reinterpret_cast<LPSTR>(
            static_cast<std::uintptr_t>(static_cast<std::uint8_t>(changeOne(c))));
    }
    change(std::span<char>(text, std::strlen(text)));
    return text;
}

UINT CopyDirName(std::string_view name, LPSTR buffer, UINT size) {
    if (buffer == nullptr || size <= name.size()) return static_cast<UINT>(name.size() + 1);
    std::memcpy(buffer, name.data(), name.size());
    buffer[name.size()] = '\0';
    return static_cast<UINT>(name.size());
}

// The output of wsprintf: bytes up to the limit, the rest dropped.
class FormatOutput {
public:
    explicit FormatOutput(LPSTR buffer) : buffer_(buffer) {}
    void put(char c) {
        if (length_ + 1 < kFormatLimit) buffer_[length_++] = c;
    }
    void put(std::string_view text) {
        for (char c : text) put(c);
    }
    void pad(char c, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) put(c);
    }
    SHORT finish() {
        buffer_[length_] = '\0';
        return static_cast<SHORT>(length_);
    }

private:
    LPSTR buffer_;
    std::size_t length_ = 0;
};

struct Conversion {
    bool left = false;
    bool zero = false;
    std::size_t width = 0;
    std::optional<std::size_t> precision;
    bool isLong = false;
};

// Puts `body` (with `sign` before it) in a field of the conversion's width.
void PutField(FormatOutput& out, const Conversion& conv, std::string_view sign,
              std::string_view body, bool zeroPadAllowed) {
    const std::size_t length = sign.size() + body.size();
    const std::size_t fill = conv.width > length ? conv.width - length : 0;
    if (conv.left) {
        out.put(sign);
        out.put(body);
        out.pad(' ', fill);
    } else if (conv.zero && zeroPadAllowed) {
        out.put(sign);
        out.pad('0', fill);
        out.put(body);
    } else {
        out.pad(' ', fill);
        out.put(sign);
        out.put(body);
    }
}

void PutNumber(FormatOutput& out, const Conversion& conv, std::uint32_t magnitude,
               bool negative, unsigned base, bool upper) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char text[16];
    std::size_t length = 0;
    do {
        text[sizeof text - 1 - length++] = digits[magnitude % base];
        magnitude /= base;
    } while (magnitude != 0);
    std::string body(text + sizeof text - length, length);
    if (conv.precision && *conv.precision > body.size()) {
        body.insert(0, *conv.precision - body.size(), '0');
    }
    PutField(out, conv, negative ? "-" : "", body, !conv.precision);
}

// The bytes of `text` that %s shows: all of them, or as many whole characters as fit in the
// precision.
std::string_view TextForPrecision(std::string_view text, const Conversion& conv) {
    if (!conv.precision) return text;
    std::size_t length = 0;
    while (length < text.size()) {
        const std::size_t next = length + CharLength(text, length);
        if (next > *conv.precision) break;
        length = next;
    }
    return text.substr(0, length);
}

std::size_t ReadCount(std::string_view format, std::size_t& i) {
    std::size_t value = 0;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
        // Far past the output limit; any more digits change nothing.
        value = std::min<std::size_t>(value * 10 + static_cast<std::size_t>(format[i] - '0'),
                                      kFormatLimit);
        ++i;
    }
    return value;
}

}  // namespace

SHORT lstrlen(LPCSTR text) { return static_cast<SHORT>(TextOrEmpty(text).size()); }

// Case-blind in ASCII byte order after upper-casing single-byte characters; double-byte
// characters compare as units, exactly.
SHORT lstrcmpi(LPCSTR a, LPCSTR b) {
    return static_cast<SHORT>(win16::Cp932CompareIgnoringAsciiCase(TextOrEmpty(a), TextOrEmpty(b)));
}

// In byte order, as unsigned bytes (a double-byte character is its lead byte, then its trail).
SHORT lstrcmp(LPCSTR a, LPCSTR b) {
    const int order = TextOrEmpty(a).compare(TextOrEmpty(b));
    return static_cast<SHORT>(order < 0 ? -1 : order > 0 ? 1 : 0);
}

LPSTR lstrcpy(LPSTR destination, LPCSTR source) {
    if (destination == nullptr) return nullptr;
    const std::string_view text = TextOrEmpty(source);
    std::memmove(destination, text.data(), text.size());
    destination[text.size()] = '\0';
    return destination;
}

LPSTR lstrcat(LPSTR destination, LPCSTR source) {
    if (destination == nullptr) return nullptr;
    lstrcpy(destination + std::strlen(destination), source);
    return destination;
}

LPSTR AnsiUpper(LPSTR text) {
    return ChangeCase(text, [](std::span<char> span) { win16::Cp932AsciiUpper(span); },
                      AsciiUpper);
}

LPSTR AnsiLower(LPSTR text) {
    return ChangeCase(text, [](std::span<char> span) { win16::Cp932AsciiLower(span); },
                      AsciiLower);
}

BOOL IsDBCSLeadByte(BYTE c) { return win16::IsCp932Lead(c) ? TRUE : FALSE; }

// Never steps over the terminating zero, also not after a lead byte that ends the text.
LPSTR AnsiNext(LPCSTR current) {
    if (current == nullptr || *current == '\0') return const_cast<LPSTR>(current);
    const bool dbcs = win16::IsCp932Lead(static_cast<std::uint8_t>(current[0])) &&
                      current[1] != '\0';
    return const_cast<LPSTR>(current + (dbcs ? 2 : 1));
}

// Walks from the start, as trail bytes cannot be told from lead bytes looking backwards.
LPSTR AnsiPrev(LPCSTR start, LPCSTR current) {
    if (start == nullptr || current <= start) return const_cast<LPSTR>(start);
    LPCSTR previous = start;
    for (LPCSTR p = start; p < current && *p != '\0'; p = AnsiNext(p)) previous = p;
    return const_cast<LPSTR>(previous);
}

// Win16 widths: %d %i %u %x %X %c take an int of which the low 16 bits count (signed for %d
// and %i); the l forms take 32 bits. A conversion not known here is copied as it stands,
// "%" and all; text padded with the zero flag still gets blanks.
SHORT wsprintf(LPSTR buffer, LPCSTR formatText, ...) {
    if (buffer == nullptr) return 0;
    FormatOutput out(buffer);
    const std::string_view format = TextOrEmpty(formatText);
    va_list args;
    va_start(args, formatText);
    std::size_t i = 0;
    while (i < format.size()) {
        if (format[i] != '%') {
            out.put(format[i++]);
            continue;
        }
        const std::size_t start = i++;
        Conversion conv;
        for (; i < format.size() && (format[i] == '-' || format[i] == '0'); ++i) {
            (format[i] == '-' ? conv.left : conv.zero) = true;
        }
        conv.width = ReadCount(format, i);
        if (i < format.size() && format[i] == '.') {
            ++i;
            conv.precision = ReadCount(format, i);
        }
        if (i < format.size() && format[i] == 'l') {
            conv.isLong = true;
            ++i;
        }
        if (i >= format.size()) {
            out.put(format.substr(start));
            break;
        }
        switch (const char type = format[i++]) {
            case 'd':
            case 'i': {
                const std::int32_t value = conv.isLong
                                               ? va_arg(args, std::int32_t)
                                               : static_cast<std::int16_t>(va_arg(args, int));
                const std::uint32_t magnitude =
                    value < 0 ? 0u - static_cast<std::uint32_t>(value)
                              : static_cast<std::uint32_t>(value);
                PutNumber(out, conv, magnitude, value < 0, 10, false);
                break;
            }
            case 'u':
            case 'x':
            case 'X': {
                const std::uint32_t value = conv.isLong
                                                ? va_arg(args, std::uint32_t)
                                                : static_cast<std::uint16_t>(va_arg(args, int));
                PutNumber(out, conv, value, false, type == 'u' ? 10 : 16, type == 'X');
                break;
            }
            case 'c': {
                const char c = static_cast<char>(va_arg(args, int));
                PutField(out, conv, "", std::string_view(&c, 1), false);
                break;
            }
            case 's': {
                const char* text = va_arg(args, const char*);
                PutField(out, conv, "", TextForPrecision(text ? text : "(null)", conv), false);
                break;
            }
            case '%':
                out.put('%');
                break;
            default:
                out.put(format.substr(start, i - start));
                break;
        }
    }
    va_end(args);
    return out.finish();
}

UINT GetWindowsDirectory(LPSTR buffer, UINT size) { return CopyDirName(kWindowsDir, buffer, size); }

UINT GetSystemDirectory(LPSTR buffer, UINT size) { return CopyDirName(kSystemDir, buffer, size); }

}  // namespace win16
