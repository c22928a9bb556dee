// The host program's options: `zanto [HOST OPTIONS] [COMMAND LINE]`. Host options begin with
// "--" and are taken out; the remaining arguments, joined with single blanks, are the command
// line handed to WinMain as it stands.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zanto::app {

struct Options {
    std::optional<std::string> backend;  // "sdl" or "headless"; none: choose by the display
    bool window = false;
    int screenWidth = 640;
    int screenHeight = 480;
    std::optional<std::filesystem::path> root;
    std::optional<std::filesystem::path> script;
    std::optional<std::uint32_t> runFor;
    std::optional<std::filesystem::path> snapshot;
    std::optional<std::filesystem::path> trace;
    bool help = false;
    bool version = false;
    std::string commandLine;  // UTF-8, as typed
};

// Parses the arguments after the program name; nothing (with `error` set) for a bad option.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error);

std::string HelpText();

// The host folder of drive C: when no --root is given: ${XDG_DATA_HOME:-~/.local/share}/zanto/drive_c.
std::filesystem::path DefaultDriveC();

}  // namespace zanto::app
