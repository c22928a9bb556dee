// A session of the layer for the host program's tools (--import, --check), which read and write
// the saver's files by the saver's own rules without running it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace zanto::app {

// Starts a headless session on the drive C: at `driveC` (made if missing) and loads the saver
// module as WinMain would find it: the instance, the section name szAppName and the names of
// GetIniEntries. False, with `error`, when drive C: cannot be set up.
bool StartToolSession(const std::filesystem::path& driveC, std::string* error);
void EndToolSession();

// UTF-8 for the CP932 text of the saver and its files.
std::string Utf8(std::string_view cp932);

}  // namespace zanto::app
