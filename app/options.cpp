/*
 * Turns the program's arguments into one Options value, refuses options that cannot go together,
 * and supplies the help text, the hack-mode window and the default drive C: folder. ParseOptions
 * reads the arguments one by one, joins the leftover words into the command line, and then checks
 * the options against each other, since they may come in any order. Window ids stay text through
 * that pass; HackWindow turns them into numbers afterwards through ParseWindowId. A failure comes
 * back as an empty optional, with a message in the caller's string when one was passed.
 */
#include "app/options.h"

#include <charconv>
#include <cstdlib>

#include "host/scale.h"
#include "saver/public.h"

namespace zanto::app {
namespace {

// Accepts the text only when std::from_chars consumes all of it, so "12ms", " 12" and "+12" fail,
// as does a number beyond 32 bits. After a failure *value is not to be used: it may be untouched,
// or hold the 12 of "12ms".
bool ParseNumber(std::string_view text, std::uint32_t* value) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *value);
    return ec == std::errc() && end == text.data() + text.size();
}

// A number of the saver's settings, as its settings dialog reads one: unsigned decimal digits
// of at most 65535.
bool ParseSetting(std::string_view text, std::optional<std::uint16_t>* setting) {
    std::uint32_t number;
    // The range is tested before the cast, which would otherwise wrap 65536 to 0. On failure the
    // setting keeps what it had.
    if (!ParseNumber(text, &number) || number > 65535) return false;
    *setting = static_cast<std::uint16_t>(number);
    return true;
}

// "WxH" with both sides from 1 to 32767, the range of Win16 coordinates.
bool ParseScreen(std::string_view text, int* width, int* height) {
    // Cuts at the first lower-case 'x'. In "640x480x2" the second side is then "480x2", which
    // ParseNumber refuses.
    auto x = text.find('x');
    std::uint32_t w, h;
    // The npos test has to come first: npos + 1 wraps to 0, so "640" without an 'x' would
    // otherwise be read as both sides. w and h have no initial value and are compared only after
    // both parses succeeded.
    if (x == std::string_view::npos || !ParseNumber(text.substr(0, x), &w) ||
        !ParseNumber(text.substr(x + 1), &h) || w == 0 || h == 0 || w > 32767 || h > 32767)
        return false;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

}  // namespace

// As the saver reads its command line (its ASCII letters are the same in UTF-8 and CP932).
bool IsRunCommand(std::string_view line) { return zanto::CommandMode(std::string(line).c_str()) == zanto::MODE_RUN; }

// Works on a local Options that is returned only when every check passes, so a caller never sees a
// half-filled one.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error) {
    Options options;
    std::vector<std::string> words;
    // Lets each error be a single return statement; std::nullopt converts to the empty result. A
    // null `error` just drops the message.
    auto fail = [&](const std::string& message) {
        if (error) *error = message;
        return std::nullopt;
    };
    // Some branches advance i themselves to take the next argument as their value, each after
    // checking that there is one.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The single-dash forms that screen lockers pass; every other single-dash word (such
        // as -s) belongs to the command line.
        if (arg == "-root") {
            options.hackRoot = true;
            continue;
        }
        if (arg == "-window-id") {
            if (i + 1 == args.size()) return fail("-window-id takes a window: -window-id ID");
            // The next argument is taken whatever it looks like, even if it starts with "--".
            // Whether it is a window id is decided in HackWindow.
            options.windowId = args[++i];
            continue;
        }
        // Handled ahead of the general "--" branch, because this option also has a single-dash
        // form and may take its value from the next argument.
        if (arg == "-display" || arg == "--display" || arg.rfind("--display=", 0) == 0) {
            // "--display" has 9 characters, so a longer argument is the '=' form, and substr(10)
            // skips "--display=": "--display=:0" gives ":0".
            const bool inWord = arg.size() > 9;
            if (!inWord && i + 1 == args.size()) return fail(arg + " takes an X display: -display HOST:N");
            options.display = inWord ? arg.substr(10) : args[++i];
            if (options.display->empty()) return fail("-display takes an X display: -display HOST:N");
            continue;
        }
        // rfind with position 0 can match only at the start, so this asks whether the argument
        // begins with "--". Words are kept in their order for the command line.
        if (arg.rfind("--", 0) != 0) {
            words.push_back(arg);
            continue;
        }
        std::string name = arg.substr(2), value;
        bool hasValue = false;
        // Only the first '=' separates, so "--root=a=b" has the value "a=b". hasValue tells
        // "--root=" from "--root", which both leave the value empty.
        if (auto eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            hasValue = true;
        }
        // False for both "--script" and "--script=", so one test covers the missing and the empty
        // value.
        auto needValue = [&]() { return hasValue && !value.empty(); };
        // The options that take no value also require !hasValue; "--help=x" therefore matches no
        // branch and ends as an unknown option. Help does not stop the parsing, so a bad option
        // after it is still an error.
        if (name == "help" && !hasValue) {
            options.help = true;
        } else if (name == "version" && !hasValue) {
            options.version = true;
        } else if (name == "window" && !hasValue) {
            options.window = true;
        } else if (name == "backend") {
            // A missing value is the empty string here, which matches none of the three and is
            // refused too.
            if (value != "sdl" && value != "wayland" && value != "headless")
                return fail("--backend takes wayland, sdl or headless, not \"" + value + "\"");
            options.backend = value;
        } else if (name == "screen") {
            if (!ParseScreen(value, &options.screenWidth, &options.screenHeight))
                return fail("--screen takes WIDTHxHEIGHT, as 640x480, not \"" + value + "\"");
        } else if (name == "root" && !hasValue) {
            // This branch must stay ahead of the next one, which takes the same name with a value.
            // "--root=" gets there and is refused instead of turning on hack mode.
            options.hackRoot = true;
        } else if (name == "root") {
            if (!needValue()) return fail("--root=DIR takes a folder (--root alone is hack mode)");
            options.root = value;
        } else if (name == "window-id") {
            if (!hasValue) {
                if (i + 1 == args.size()) return fail("--window-id takes a window: --window-id=ID");
                value = args[++i];
            }
            options.windowId = value;
        } else if (name == "script") {
            if (!needValue()) return fail("--script takes a file: --script=FILE");
            options.script = value;
        } else if (name == "run-for") {
            std::uint32_t ms;
            if (!ParseNumber(value, &ms)) return fail("--run-for takes milliseconds, not \"" + value + "\"");
            // 0 is accepted and still counts as given, since later checks ask whether the optional
            // holds a value.
            options.runFor = ms;
        } else if (name == "snapshot") {
            if (!needValue()) return fail("--snapshot takes a file: --snapshot=FILE.png");
            options.snapshot = value;
        } else if (name == "scale") {
            options.scale = win16::host::ParseScale(value);
            // An empty result from ParseScale means the text was refused, so it must not be left
            // in the options, where it would read as "not given".
            if (!options.scale) return fail("--scale takes 1 to 8 or auto, not \"" + value + "\"");
        } else if (name == "trace") {
            if (!needValue()) return fail("--trace takes a file: --trace=FILE");
            options.trace = value;
        } else if (name == "import") {
            if (!hasValue) {
                if (i + 1 == args.size()) return fail("--import takes an archive or a folder: --import pack.lzh");
                value = args[++i];
            }
            // Catches "--import=" as well as an empty argument following "--import".
            if (value.empty()) return fail("--import takes an archive or a folder: --import pack.lzh");
            options.importFrom = value;
        } else if (name == "select") {
            // Set with or without a name; selectName stays empty for a bare "--select", while
            // "--select=" is an error.
            options.select = true;
            if (hasValue) {
                if (value.empty()) return fail("--select=NAME takes the name of a formation file of the pack");
                options.selectName = value;
            }
        } else if (name == "replace" && !hasValue) {
            options.replace = true;
        } else if (name == "check") {
            // A formation is taken here only after '='. In "--check FILE" the file is an ordinary
            // word, and is picked up from the command line after the loop.
            options.check = true;
            if (hasValue) {
                if (value.empty()) return fail("--check=FORMATION takes a formation file");
                options.checkFormation = value;
            }
        } else if (name == "tick" || name == "speed" || name == "units") {
            SaverSettings& s = options.settings;
            // The three settings share one parser and one message; the pointer picks the field
            // that receives the number.
            auto* setting = name == "tick" ? &s.tick : name == "speed" ? &s.speed : &s.units;
            if (!ParseSetting(value, setting))
                return fail("--" + name + " takes a whole number from 0 to 65535, not \"" + value + "\"");
        } else if (name == "sound") {
            if (value != "on" && value != "off") return fail("--sound takes on or off, not \"" + value + "\"");
            options.settings.sound = value == "on";
        } else if (name == "formation") {
            // Tests hasValue rather than needValue, because an empty value has a meaning here.
            // "--formation=" stores an empty string, which SaverSettings::any() still counts as
            // given.
            if (!hasValue) return fail("--formation takes a formation file: --formation=PATH (empty: the built-in one)");
            options.settings.formation = value;
        } else {
            return fail("unknown option " + arg + " (see --help)");
        }
    }
    for (std::size_t i = 0; i < words.size(); ++i) {
        // Puts a blank before each word but the first. The borders between arguments are lost: "a
        // b" as one argument and as two give the same line.
        if (i) options.commandLine += ' ';
        options.commandLine += words[i];
    }
    if (options.importFrom || options.check) {
        if (options.importFrom && options.check) return fail("--import and --check are separate steps: give one");
        if (options.hackMode() || options.backend || options.window || options.script || options.runFor ||
            options.snapshot || options.trace || options.scale)
            return fail(std::string(options.check ? "--check" : "--import") +
                        " runs no saver: it takes only --root=DIR" + (options.check ? "" : ", --select and --replace"));
        if (options.importFrom && !options.commandLine.empty())
            return fail("--import takes one archive or folder, not also \"" + options.commandLine + "\"");
        // Since the words are already joined, a file name with single blanks arrives whole even
        // unquoted: --check MY CARS gives "MY CARS".
        if (options.check && !options.commandLine.empty()) {
            if (options.checkFormation) return fail("--check takes one formation file");
            options.checkFormation = options.commandLine;
        }
    }
    if ((options.select || options.replace) && !options.importFrom)
        return fail(std::string(options.select ? "--select" : "--replace") + " goes with --import");
    if (options.hackMode()) {
        // The locker shows the saver and owns input and locking: only run mode makes sense.
        if (options.backend == "headless" || options.backend == "wayland")
            return fail("hack mode (--root, --window-id) draws into an X window: not with --backend=" + *options.backend);
        if (options.window) return fail("hack mode (--root, --window-id) draws into a given window: not with --window");
        // Has to happen before the run-mode test below and before the settings check: "--root
        // --tick=50" is valid only because the command line is "/s" by then.
        if (options.commandLine.empty()) options.commandLine = "/s";
        if (!IsRunCommand(options.commandLine))
            return fail("hack mode (--root, --window-id) runs the saver: its command line is /s or nothing, not \"" +
                        options.commandLine + "\"");
    }
    // An empty command line outside hack mode means configure mode, so "--tick=50" alone is
    // refused while "--tick=50 /s" passes.
    if (options.settings.any() && (options.importFrom || options.check || !IsRunCommand(options.commandLine)))
        return fail("the saver's settings (--tick, --speed, --units, --sound, --formation) are for one run: "
                    "not with " + std::string(options.importFrom ? "--import" : options.check ? "--check" : "configure mode") +
                    ", which " + (options.importFrom || options.check ? "runs no saver" : "edits control.ini itself"));
    return options;
}

// Both inserted parts must end with a newline, or the blank line after them is lost. Limits and
// defaults are repeated here as plain text, such as 640x480 from Options and 65535 from
// ParseSetting, and must be changed along with the code.
std::string HelpText(std::string_view modeOptions, std::string_view packTools) {
    return "Usage: zanto [HOST OPTIONS] [COMMAND LINE]\n"
           "\n"
           "A formation of cars runs across a black screen, pass after pass, with a sound.\n"
           "The command line goes to the saver as it stands:\n"
           "  /s          run the saver (also -s, s, in any case)\n"
           "  /c          configure it, owned by the active window (also -c, c)\n"
           "  anything else, or nothing: configure it without an owner\n"
           "\n"
           "Host options:\n"
           "  --backend=wayland|sdl|headless\n"
           "                          where to run (default: wayland when WAYLAND_DISPLAY\n"
           "                          is set, else sdl (X11) when DISPLAY is, else headless)\n"
           "  --window                sdl: an 800 x 600 window instead of the full screen\n"
           "  --screen=WxH            headless: the screen size (default 640x480)\n"
           "  --root=DIR              the host folder of drive C: (a value: see --root below)\n"
           "                          (default ${XDG_DATA_HOME:-~/.local/share}/zanto/drive_c)\n"
           "  --script=FILE           headless: input events, one a line (TIME key NAME,\n"
           "                          TIME type TEXT, TIME move X Y, TIME click BUTTON X Y,\n"
           "                          TIME wheel N X Y (N notches, + away from you),\n"
           "                          TIME deactivate, TIME snapshot FILE.png, TIME quit;\n"
           "                          a regular file of at most 1 MB)\n"
           "  --run-for=MS            end after MS milliseconds (headless default 10000)\n"
           "  --snapshot=FILE.png     write the screen as a PNG at the end\n"
           "  --trace=FILE            write one line per platform event (to a file, or a\n"
           "                          character device such as /dev/stderr on a terminal)\n"
           "  --scale=N|auto          each pixel of the saver an N x N block (1 to 8), the\n"
           "                          screen the display divided by N; auto follows the\n"
           "                          desktop's scale (or 1 for each 1080 rows). Default:\n"
           "                          Scale= in control.ini's [ScreenSaver.Zanto], else auto;\n"
           "                          headless, --screen is the surface and script points\n"
           "                          are its pixels\n"
           + std::string(modeOptions) +
           "\n"
           "Formation packs (no saver runs; drive C: is --root's or the default):\n"
           + std::string(packTools) +
           "\n"
           "Hack mode, for xscreensaver and the lockers that speak its protocol (run mode in\n"
           "their window; they own input and locking, so no key or pointer reaches the saver).\n"
           "It is X11 only (xscreensaver is an X11 program): on Wayland, an idle daemon runs\n"
           "zanto /s instead (swayidle: timeout 300 'zanto /s'):\n"
           "  --root, -root           no value: draw into the window that $XSCREENSAVER_WINDOW\n"
           "                          names (hexadecimal 0x... or decimal), or on the\n"
           "                          screen's root window when it is not set\n"
           "  --window-id=ID          draw into window ID (also --window-id ID, -window-id ID)\n"
           "  -display HOST:N         the X display (also --display=HOST:N), as $DISPLAY\n"
           "SIGTERM ends a run at once (exit 0).\n"
           "\n"
           "The saver's settings for one run (run mode and hack mode; each one not given is\n"
           "control.ini's, and control.ini is left as it is):\n"
           "  --tick=MS               the tick interval in milliseconds, 0 to 65535\n"
           "  --speed=N               pixels the formation moves each tick, 0 to 65535\n"
           "  --units=N               how many times the formation's unit runs, 0 to 65535\n"
           "  --sound=on|off          the sound at each pass\n"
           "  --formation=PATH        the formation file (a DOS path, or a host path with\n"
           "                          '/'); empty: the built-in formation\n"
           "\n"
           "Exit codes: 0 after a run, 1 after configure mode, 2 for a bad host option, no\n"
           "display, in hack mode no usable window, or a trace that could not be written.\n";
}

std::optional<std::uint32_t> ParseWindowId(std::string_view text) {
    int base = 10;
    // std::from_chars does not accept a "0x" prefix in base 16, so it is cut off first: "0x1a"
    // becomes "1a" and gives 26. A bare "0x" is too short for this branch and fails as decimal, at
    // the 'x'.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    if (text.empty() || text[0] == '+' || text[0] == '-') return std::nullopt;
    std::uint32_t id = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id, base);
    // Refusing 0 keeps a typed id from being taken for kRootWindow, which has that value.
    if (ec != std::errc() || end != text.data() + text.size() || id == 0) return std::nullopt;
    return id;
}

std::optional<std::uint32_t> HackWindow(const Options& options, const char* variable, std::string* error) {
    auto fail = [&](const std::string& message) {
        if (error) *error = message;
        return std::nullopt;
    };
    // An explicit id wins over hackRoot and the variable. A bad one is an error and does not fall
    // back to them.
    if (options.windowId) {
        if (auto id = ParseWindowId(*options.windowId)) return id;
        return fail("--window-id takes a window id, 0x... or decimal, not \"" + *options.windowId + "\"");
    }
    if (!options.hackRoot) return fail("not in hack mode");
    // Only a null pointer selects the root window. A variable that is set but empty goes on to
    // ParseWindowId and is reported as an error.
    if (!variable) return kRootWindow;
    if (auto id = ParseWindowId(variable)) return id;
    return fail(std::string(kHackWindowVariable) + " names no window: \"" + variable + "\"");
}

std::filesystem::path DefaultDriveC() {
    std::filesystem::path base;
    // A relative or empty XDG_DATA_HOME is passed over in favour of HOME, and without a usable
    // HOME the system's temporary folder serves as the base.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".local" / "share";
    else
        base = std::filesystem::temp_directory_path();
    // Only composes the path and creates no folder. With HOME=/home/u and no XDG_DATA_HOME it is
    // /home/u/.local/share/zanto/drive_c.
    return base / "zanto" / "drive_c";
}

}  // namespace zanto::app
