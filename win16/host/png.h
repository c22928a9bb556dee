// PNG files of the Win16 screen: snapshots of the headless host, and reading them back in tests.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "host/backend.h"

namespace win16::host {

// Writes `fb` to `file` as an 8-bit RGB PNG without interlacing and without a time chunk, so
// the same pixels always give the same bytes. The file is written under a temporary name in
// its folder and renamed into place, so a reader sees the old file or the whole new one.
// Returns false and sets `error` (when given) if the frame is empty or the file cannot be written.
bool WritePng(const Framebuffer& fb, const std::filesystem::path& file, std::string* error);

// Reads any 8-bit or 16-bit PNG (palette, grey, RGB, with or without alpha) as 0x00RRGGBB
// pixels; alpha is dropped. Returns nothing and sets `error` when the file is missing or broken.
std::optional<Framebuffer> ReadPng(const std::filesystem::path& file, std::string* error);

}  // namespace win16::host
