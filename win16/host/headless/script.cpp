/*
 * Reads an input script and turns it into timed entries in delivery order. LoadScript checks and
 * reads the file, then hands the text to ParseScript, which cuts it into lines for ParseLine and
 * ParseAction. These draw words from one shared LineCursor, so the order of their calls is the
 * order of the words on the line. An empty problem string is what tells a skipped line from a bad
 * one, so a failing step has to fill it. The first bad line ends the parse and no entries come
 * back.
 */
#include "host/headless/script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>

#include "win16/utf8.h"

namespace win16::host::headless {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

constexpr int kMaxWheelNotches = 100;

// The words of one line, taken from the left.
class LineCursor {
public:
    // Holds a view only: the words handed out point into the line's text, which must outlive them.
    explicit LineCursor(std::string_view text) : rest_(text) {}

    // Stops at the blank after the word without taking it, which restAfterOneBlank depends on. A
    // returned word is never empty.
    std::optional<std::string_view> word() {
        skipBlanks();
        if (rest_.empty()) return std::nullopt;
        const auto end = std::ranges::find_if(rest_, IsBlank);
        const std::string_view taken(rest_.begin(), end);
        rest_.remove_prefix(taken.size());
        return taken;
    }

    // Skips blanks as it looks, so trailing blanks on a line are accepted. Calling it before
    // restAfterOneBlank would lose blanks that belong to the text.
    bool atEnd() {
        skipBlanks();
        return rest_.empty();
    }

    // What follows the current position, after exactly one blank (if there is one).
    std::string_view restAfterOneBlank() const {
        // For "100 type  hi" with two blanks the cursor stands right after "type", one blank is
        // dropped and the result is " hi".
        if (!rest_.empty() && IsBlank(rest_.front())) return rest_.substr(1);
        return {};
    }

private:
    void skipBlanks() {
        while (!rest_.empty() && IsBlank(rest_.front())) rest_.remove_prefix(1);
    }

    std::string_view rest_;
};


template <typename Number>
std::optional<Number> ParseWholeNumber(std::string_view word) {
    Number value{};
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars stops quietly at the first character it can't use, so "12px" would read as 12
    // without the check on the end. A leading '+' is refused too, and a value too large for Number
    // sets ec.
    if (ec != std::errc{} || end != word.data() + word.size()) return std::nullopt;
    return value;
}

std::optional<std::uint32_t> ParseTime(std::string_view word, std::string* problem) {
    if (word.starts_with('-')) {
        *problem = "negative time '" + std::string(word) + "'";
        return std::nullopt;
    }
    // With the digits checked first, a failure of the conversion below can only mean overflow:
    // "12x" is a bad time, while 4294967296 is out of range.
    const auto digits = std::ranges::all_of(word, [](char c) { return c >= '0' && c <= '9'; });
    if (!digits) {
        *problem = "bad time '" + std::string(word) + "'";
        return std::nullopt;
    }
    const std::optional<std::uint32_t> time = ParseWholeNumber<std::uint32_t>(word);
    if (!time) *problem = "time '" + std::string(word) + "' is out of range";
    return time;
}

// Takes two words, X then Y. They are fetched in separate statements because the order of the
// calls decides which is which.
std::optional<Point> ParsePoint(LineCursor& line, Size screen, std::string* problem) {
    const std::optional<std::string_view> xWord = line.word();
    const std::optional<std::string_view> yWord = line.word();
    if (!xWord || !yWord) {
        *problem = "missing coordinates (X Y)";
        return std::nullopt;
    }
    const std::optional<int> x = ParseWholeNumber<int>(*xWord);
    const std::optional<int> y = ParseWholeNumber<int>(*yWord);
    if (!x || !y) {
        *problem = "bad coordinate '" + std::string(x ? *yWord : *xWord) + "'";
        return std::nullopt;
    }
    // The far edges are outside: on a 640x480 screen (639, 479) is the last point accepted.
    if (*x < 0 || *y < 0 || *x >= screen.width || *y >= screen.height) {
        *problem = "point (" + std::to_string(*x) + ", " + std::to_string(*y) + ") is off the " +
                   std::to_string(screen.width) + "x" + std::to_string(screen.height) + " screen";
        return std::nullopt;
    }
    return Point{*x, *y};
}

// Case matters here and for event names, unlike in key names: "Left" is unknown.
std::optional<MouseButton> ParseButton(std::string_view word) {
    if (word == "left") return MouseButton::Left;
    if (word == "right") return MouseButton::Right;
    if (word == "middle") return MouseButton::Middle;
    return std::nullopt;
}

// The action of one line after its time; `event` is the word naming it.
std::optional<ScriptAction> ParseAction(std::string_view event, LineCursor& line, Size screen,
                                        std::string* problem) {
    if (event == "type") {
        // The text is taken as it stands, blanks included, so no end-of-line check.
        const std::string_view text = line.restAfterOneBlank();
        if (text.empty()) {
            *problem = "missing text to type";
            return std::nullopt;
        }
        if (!IsUtf8(text)) {
            *problem = "text to type is not valid UTF-8";
            return std::nullopt;
        }
        return TypeText{std::string(text)};
    }

    // The events below take a fixed number of words and leave the line to the shared end-of-line
    // check at the bottom.
    std::optional<ScriptAction> action;
    if (event == "key") {
        const std::optional<std::string_view> name = line.word();
        if (!name) {
            *problem = "missing key name";
            return std::nullopt;
        }
        // ParseKeyChord writes its message straight into problem, so there is nothing to add on
        // failure.
        std::optional<KeyChord> chord = ParseKeyChord(*name, problem);
        if (!chord) return std::nullopt;
        action = std::move(*chord);
    } else if (event == "move") {
        const std::optional<Point> point = ParsePoint(line, screen, problem);
        if (!point) return std::nullopt;
        action = MoveTo{*point};
    } else if (event == "click") {
        const std::optional<std::string_view> word = line.word();
        const std::optional<MouseButton> button = word ? ParseButton(*word) : std::nullopt;
        if (!button) {
            *problem = word ? "unknown button '" + std::string(*word) + "' (left, right or middle)"
                            : "missing button (left, right or middle)";
            return std::nullopt;
        }
        const std::optional<Point> point = ParsePoint(line, screen, problem);
        if (!point) return std::nullopt;
        action = Click{*button, *point};
    } else if (event == "wheel") {
        const std::optional<std::string_view> word = line.word();
        if (!word) {
            *problem = "missing notches (N X Y)";
            return std::nullopt;
        }
        const std::optional<int> notches = ParseWholeNumber<int>(*word);
        // Zero is refused as a turn that goes nowhere; the sign gives the direction, so both
        // bounds are tested.
        if (!notches || *notches == 0 || *notches < -kMaxWheelNotches || *notches > kMaxWheelNotches) {
            *problem = "bad notches '" + std::string(*word) + "' (1 to " + std::to_string(kMaxWheelNotches) +
                       ", negative towards the user)";
            return std::nullopt;
        }
        const std::optional<Point> point = ParsePoint(line, screen, problem);
        if (!point) return std::nullopt;
        action = TurnWheel{*notches, *point};
    } else if (event == "deactivate") {
        action = LoseFocus{};
    } else if (event == "snapshot") {
        // The name is a single word, so a path with a blank in it ends up as unexpected text.
        const std::optional<std::string_view> file = line.word();
        if (!file) {
            *problem = "missing snapshot file name";
            return std::nullopt;
        }
        action = Snapshot{std::filesystem::path(*file)};
    } else if (event == "quit") {
        action = QuitSession{};
    } else {
        *problem = "unknown event '" + std::string(event) + "'";
        return std::nullopt;
    }

    // atEnd returning false guarantees another word, which is why the result of word() is
    // dereferenced unchecked in the message.
    if (!line.atEnd()) {
        *problem = "unexpected text after the " + std::string(event) + " event: '" +
                   std::string(*line.word()) + "'";
        return std::nullopt;
    }
    return action;
}

// One line: nothing for a blank or comment line, an entry, or a problem.
std::optional<ScriptEntry> ParseLine(std::string_view text, int number, Size screen,
                                     std::string* problem) {
    LineCursor line(text);
    const std::optional<std::string_view> timeWord = line.word();
    // Returns with problem still empty, which ParseScript takes as a line to skip. A '#' counts
    // only at the start of the first word; after an event it is ordinary text.
    if (!timeWord || timeWord->starts_with('#')) return std::nullopt;

    const std::optional<std::uint32_t> time = ParseTime(*timeWord, problem);
    if (!time) return std::nullopt;
    const std::optional<std::string_view> event = line.word();
    if (!event) {
        *problem = "missing event after the time";
        return std::nullopt;
    }
    std::optional<ScriptAction> action = ParseAction(*event, line, screen, problem);
    if (!action) return std::nullopt;
    return ScriptEntry{*time, number, std::move(*action)};
}

}  // namespace

std::optional<std::vector<ScriptEntry>> ParseScript(std::string_view text, std::string_view source,
                                                    Size screen, std::string* error) {
    std::vector<ScriptEntry> entries;
    int number = 0;
    while (!text.empty()) {
        // Skipped lines are counted too, so the number matches what an editor shows.
        ++number;
        // A last line without a newline gives npos, which the minimum turns into the rest of the
        // text.
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view lineText = text.substr(0, end);
        // Also removes the newline, capped because there may be none: "a\nb" loses 2 characters,
        // then 1, not 2. A newline at the very end starts no further line.
        text.remove_prefix(std::min(end + 1, text.size()));
        // For files with CRLF line ends; otherwise a type event would take the carriage return
        // into its text.
        if (lineText.ends_with('\r')) lineText.remove_suffix(1);

        std::string problem;
        std::optional<ScriptEntry> entry = ParseLine(lineText, number, screen, &problem);
        if (!problem.empty()) {
            if (error) *error = std::string(source) + ":" + std::to_string(number) + ": " + problem;
            return std::nullopt;
        }
        if (entry) entries.push_back(std::move(*entry));
    }
    // Stability matters: an unstable sort could put a snapshot before a key press written above it
    // for the same millisecond.
    std::ranges::stable_sort(entries, {}, &ScriptEntry::time);
    return entries;
}

std::optional<std::vector<ScriptEntry>> LoadScript(const std::filesystem::path& file, Size screen,
                                                   std::string* error) {
    auto fail = [&](const std::string& problem) -> std::optional<std::vector<ScriptEntry>> {
        if (error) *error = file.string() + ": " + problem;
        return std::nullopt;
    };
    // Opened without waiting (a FIFO would wait for a writer), then taken only as a regular file:
    // a FIFO or a device could hold the run up for ever or never end.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return fail(std::string("cannot open the script: ") + std::strerror(errno));
    // Declared after the check on fd, so it never closes -1, and it covers each return from here
    // on. The messages using errno are built before the close runs and could change it.
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    // Asks about the open descriptor, not the path, so the file examined is the one read even if
    // the name is changed to another file meanwhile.
    if (::fstat(fd, &info) != 0) return fail(std::string("cannot read the script: ") + std::strerror(errno));
    if (!S_ISREG(info.st_mode)) return fail("not a regular file, so not a script");
    const std::string tooLarge = "the script is larger than 1 MB (" + std::to_string(kMaxScriptBytes) + " bytes)";
    // Refuses a file already too large before the buffer is allocated; the size is only a first
    // look, and the count of bytes read decides.
    if (static_cast<std::uintmax_t>(info.st_size) > kMaxScriptBytes) return fail(tooLarge);
    // The file may grow while it is read: one byte past the bound is enough to know.
    std::string text(kMaxScriptBytes + 1, '\0');
    std::size_t length = 0;
    // read may deliver less than asked, so the loop goes on until end of file or a full buffer,
    // and a call interrupted by a signal is repeated.
    while (length < text.size()) {
        const ssize_t n = ::read(fd, text.data() + length, text.size() - length);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(std::string("cannot read the script: ") + std::strerror(errno));
        if (n == 0) break;
        length += static_cast<std::size_t>(n);
    }
    // The buffer holds 1048577 bytes: a script of exactly 1048576 passes, and one that fills the
    // buffer is too large.
    if (length > kMaxScriptBytes) return fail(tooLarge);
    // Cuts off the unused zero bytes, which would otherwise be parsed as script text.
    text.resize(length);
    return ParseScript(text, file.string(), screen, error);
}

}  // namespace win16::host::headless
