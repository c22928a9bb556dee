// The pixel scale a run is shown at: --scale for one run, else the Scale entry of the saver's
// own section of control.ini, which the host program reads and never writes, else auto.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string_view>

namespace zanto::app {

// The key of the setting in the saver's section ("ScreenSaver.Zanto", its string 1007).
inline constexpr std::string_view kScaleSection = "ScreenSaver.Zanto";
inline constexpr std::string_view kScaleKey = "Scale";

// The Scale setting of control.ini in the Windows folder of the drive C: at `driveC` (found by
// the layer's rules, whatever its letter case): 1 to 8, or win16::host::kAutoScale for "auto".
// Nothing when there is no file, section or key, or the file cannot be read (the saver's own
// reads of it tell why); a value that is neither is said in one line on `err` and counts as none.
std::optional<int> ProfileScale(const std::filesystem::path& driveC, std::ostream& err);

// The scale of a run: `option` (--scale) when given, else the setting, else auto.
int ChosenScale(std::optional<int> option, const std::filesystem::path& driveC, std::ostream& err);

}  // namespace zanto::app
