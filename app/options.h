// The host program's options: `zanto [HOST OPTIONS] [COMMAND LINE]`. Host options begin with
// "--" and are taken out; the remaining arguments, joined with single blanks, are the command
// line handed to WinMain as it stands.
//
// Hack mode, for xscreensaver and the lockers that speak its protocol: with --root (no value;
// also -root, as they pass it) the saver draws into the window named by $XSCREENSAVER_WINDOW,
// or on the screen's root window when that is not set, as every hack does; with --window-id=ID
// (also --window-id ID and -window-id ID) into that window. --root=DIR, with a value, is the
// drive-C: folder as ever.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zanto::app {

// The saver's own settings for one run, in place of control.ini's (app/saver_settings.h); each
// one not given is control.ini's. The numbers take what the settings dialog takes: an unsigned
// decimal number up to 65535.
struct SaverSettings {
    std::optional<std::uint16_t> tick;      // --tick=MS, the tick interval
    std::optional<std::uint16_t> speed;     // --speed=N, pixels per tick
    std::optional<std::uint16_t> units;     // --units=N, repetitions of the formation's unit
    std::optional<bool> sound;              // --sound=on|off
    std::optional<std::string> formation;   // --formation=PATH, as typed; empty: the built-in one
    bool any() const { return tick || speed || units || sound || formation; }
};

struct Options {
    std::optional<std::string> backend;  // "wayland", "sdl" or "headless"; none: choose by the display
    bool window = false;
    int screenWidth = 640;
    int screenHeight = 480;
    std::optional<std::filesystem::path> root;
    std::optional<std::filesystem::path> script;
    std::optional<std::uint32_t> runFor;
    std::optional<std::filesystem::path> snapshot;
    std::optional<std::filesystem::path> trace;
    // --scale=N|auto: 1 to 8, or win16::host::kAutoScale; none: control.ini's Scale setting.
    std::optional<int> scale;
    bool help = false;
    bool version = false;
    // Formation packs: --import ARCHIVE|FOLDER (with --select[=NAME] and --replace), and
    // --check [FORMATION], whose formation is the command line's words when there are any.
    std::optional<std::string> importFrom;
    bool select = false;
    std::optional<std::string> selectName;
    bool replace = false;
    bool check = false;
    std::optional<std::string> checkFormation;
    std::string commandLine;  // UTF-8, as typed; "/s" in hack mode when nothing was typed

    // Hack mode: --root or -root without a value (the window comes from $XSCREENSAVER_WINDOW)
    // or --window-id (the window is given, as it stands: see ParseWindowId).
    bool hackRoot = false;
    std::optional<std::string> windowId;
    bool hackMode() const { return hackRoot || windowId.has_value(); }
    // -display HOST:N (also --display HOST:N, --display=HOST:N), as every hack takes it: the X
    // display, in place of $DISPLAY.
    std::optional<std::string> display;

    // Run mode and hack mode only: configure mode edits control.ini itself.
    SaverSettings settings;
};

// The environment variable that names the window in hack mode with --root.
inline constexpr const char* kHackWindowVariable = "XSCREENSAVER_WINDOW";
// HackWindow's answer for the screen's root window (no window id is 0).
inline constexpr std::uint32_t kRootWindow = 0;

// Whether a command line runs the saver ("/s", "-s" or "s", in any case); any other configures it.
bool IsRunCommand(std::string_view line);

// Parses the arguments after the program name; nothing (with `error` set) for a bad option.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error);

// --help's text; `modeOptions` (the lines of the options that choose another mode than a run)
// ends the host options, `packTools` (the lines of the formation-pack tools) is their part.
std::string HelpText(std::string_view modeOptions, std::string_view packTools);

// An X window id as lockers write it: hexadecimal with 0x (or 0X), or decimal; nothing for
// anything else, for 0 and for values beyond 32 bits.
std::optional<std::uint32_t> ParseWindowId(std::string_view text);

// The window that hack mode draws into: --window-id's, else (with --root) the one that
// `variable` (the value of $XSCREENSAVER_WINDOW, null when it is not set) names, or
// kRootWindow when it is not set. Nothing, with `error` saying why, when the value names none.
std::optional<std::uint32_t> HackWindow(const Options& options, const char* variable, std::string* error);

// The host folder of drive C: when no --root is given: ${XDG_DATA_HOME:-~/.local/share}/zanto/drive_c.
std::filesystem::path DefaultDriveC();

}  // namespace zanto::app
