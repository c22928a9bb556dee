// The input script of the headless host: one timed event a line.
//
//   TIME key NAME                  a key press, NAME as "RETURN", "alt+F4", "shift+TAB"
//   TIME type TEXT                 TEXT (UTF-8) is the rest of the line after one blank
//   TIME move X Y                  the cursor moves to (X, Y)
//   TIME click left|right|middle X Y
//   TIME wheel N X Y               the wheel turns N notches at (X, Y): N > 0 away from the
//                                  user (scrolls up), N < 0 towards; 1 to 100 either way
//   TIME deactivate                the host window loses the focus
//   TIME snapshot FILE.png         the backend writes the screen to FILE.png
//   TIME quit
//
// TIME is in milliseconds of virtual time. Blank lines and lines whose first non-blank is '#'
// are ignored. Lines may come in any order; events are delivered by time, and in the order of
// their lines when times are equal.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host/backend.h"
#include "host/headless/key_names.h"

namespace win16::host::headless {

struct TypeText {
    std::string text;
    friend bool operator==(const TypeText&, const TypeText&) = default;
};
struct MoveTo {
    Point position;
    friend bool operator==(const MoveTo&, const MoveTo&) = default;
};
struct Click {
    MouseButton button = MouseButton::Left;
    Point position;
    friend bool operator==(const Click&, const Click&) = default;
};
struct TurnWheel {
    int notches = 0;
    Point position;
    friend bool operator==(const TurnWheel&, const TurnWheel&) = default;
};
struct LoseFocus {
    friend bool operator==(const LoseFocus&, const LoseFocus&) = default;
};
struct Snapshot {
    std::filesystem::path file;
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};
struct QuitSession {
    friend bool operator==(const QuitSession&, const QuitSession&) = default;
};

using ScriptAction =
    std::variant<KeyChord, TypeText, MoveTo, Click, TurnWheel, LoseFocus, Snapshot, QuitSession>;

struct ScriptEntry {
    std::uint32_t time = 0;
    int line = 0;  // 1-based, for messages
    ScriptAction action;
};

// Parses a whole script. Points must lie on a screen of `screen`. Entries come back in delivery
// order. On a bad line, returns nothing and sets `error` to "SOURCE:LINE: what is wrong".
std::optional<std::vector<ScriptEntry>> ParseScript(std::string_view text, std::string_view source,
                                                    Size screen, std::string* error);

// The largest script LoadScript takes: 1 MB.
inline constexpr std::size_t kMaxScriptBytes = std::size_t{1} << 20;

// Reads and parses the script file `file`. A file that cannot be read, one that is not a
// regular file (a FIFO, a device, a folder) and one larger than kMaxScriptBytes are errors too.
std::optional<std::vector<ScriptEntry>> LoadScript(const std::filesystem::path& file, Size screen,
                                                   std::string* error);

}  // namespace win16::host::headless
