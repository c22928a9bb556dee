// CP932 <-> UTF-8 through iconv. The two conversion descriptors are opened on first use and
// kept for the life of the process; a mutex keeps their shift state private to one call.
#include "common/cp932.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <stdexcept>

#include "common/ascii.h"

namespace win16 {
namespace {

class IconvHandle {
public:
    IconvHandle(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
        }
    }
    ~IconvHandle() { iconv_close(cd_); }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;

    // Converts as much of `in` as it can, appending to `out`. Returns 0 when all of `in` was
    // taken, else the errno that stopped it (EILSEQ or EINVAL), with `in` moved to that place.
    int convert(std::string_view& in, std::string& out) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // a fresh shift state
        char buffer[256];
        while (!in.empty()) {
            char* inPtr = const_cast<char*>(in.data());
            std::size_t inLeft = in.size();
            char* outPtr = buffer;
            std::size_t outLeft = sizeof buffer;
            const std::size_t result = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
            const int error = result == static_cast<std::size_t>(-1) ? errno : 0;
            out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
            in.remove_prefix(in.size() - inLeft);
            if (error != 0 && error != E2BIG) return error;
        }
        return 0;
    }

private:
    iconv_t cd_;
};

std::mutex& CodecMutex() {
    static std::mutex mutex;
    return mutex;
}

IconvHandle& ToUtf8() {
    static IconvHandle handle("UTF-8", "CP932");
    return handle;
}

IconvHandle& FromUtf8() {
    static IconvHandle handle("CP932", "UTF-8");
    return handle;
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

}  // namespace

std::string Cp932ToUtf8(std::string_view cp932) {
    std::string out;
    out.reserve(cp932.size());
    std::lock_guard lock(CodecMutex());
    while (!cp932.empty()) {
        if (ToUtf8().convert(cp932, out) == 0) break;
        // A byte that starts no character (or a lead byte without a usable trail) is replaced
        // on its own, so the byte after it gets its chance as the start of a character.
        out += kReplacement;
        cp932.remove_prefix(1);
    }
    return out;
}

std::optional<std::string> Utf8ToCp932(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::lock_guard lock(CodecMutex());
    if (FromUtf8().convert(utf8, out) != 0) return std::nullopt;
    return out;
}

std::string Cp932Text(std::string_view utf8) { return Utf8ToCp932(utf8).value_or(std::string()); }

namespace {

// Walks CP932 text a byte at a time and says which bytes are single-byte characters, whose
// case may change: not a lead byte, nor the byte after one.
class CaseWalk {
public:
    bool letterMayChange(char c) {
        if (trail_) {
            trail_ = false;
            return false;
        }
        trail_ = IsCp932Lead(static_cast<std::uint8_t>(c));
        return !trail_;
    }

private:
    bool trail_ = false;
};

template <class Change>
void ChangeAsciiCase(std::span<char> text, Change change) {
    CaseWalk walk;
    for (char& c : text)
        if (walk.letterMayChange(c)) c = change(c);
}

}  // namespace

void Cp932AsciiUpper(std::span<char> text) { ChangeAsciiCase(text, AsciiUpper); }

void Cp932AsciiLower(std::span<char> text) { ChangeAsciiCase(text, AsciiLower); }

std::string Cp932AsciiUpperCopy(std::string_view text) {
    std::string upper(text);
    Cp932AsciiUpper(upper);
    return upper;
}

std::string Cp932AsciiLowerCopy(std::string_view text) {
    std::string lower(text);
    Cp932AsciiLower(lower);
    return lower;
}

int Cp932CompareIgnoringAsciiCase(std::string_view a, std::string_view b) {
    CaseWalk walkA, walkB;
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<std::uint8_t>(walkA.letterMayChange(a[i]) ? AsciiUpper(a[i]) : a[i]);
        const auto y = static_cast<std::uint8_t>(walkB.letterMayChange(b[i]) ? AsciiUpper(b[i]) : b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool Cp932SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && Cp932CompareIgnoringAsciiCase(a, b) == 0;
}

}  // namespace win16
