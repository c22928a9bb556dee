// libarchive, loaded when a pack is imported. The saver itself never reads an archive, and
// linking the library would load it (with the compression, XML and Unicode libraries it pulls
// in) into every run: seven more libraries to load and relocate; measured, run mode under Xvfb
// at 1920 x 1080 shows its first car about 2 ms later (1.04 times) after 2 ms more CPU, and peaks
// at 21.7 MiB against 20.3.
#pragma once

#include <archive.h>
#include <archive_entry.h>

#include <optional>
#include <string>

namespace zanto::app {

// The functions of libarchive that the import uses, under their own names less "archive_".
struct ArchiveLibrary {
    decltype(&archive_read_new) read_new;
    decltype(&archive_read_support_format_lha) read_support_format_lha;
    decltype(&archive_read_support_format_zip) read_support_format_zip;
    decltype(&archive_read_set_options) read_set_options;
    decltype(&archive_read_open_filename) read_open_filename;
    decltype(&archive_read_next_header) read_next_header;
    decltype(&archive_read_data) read_data;
    decltype(&archive_read_free) read_free;
    decltype(&archive_error_string) error_string;
    decltype(&archive_entry_filetype) entry_filetype;
    decltype(&archive_entry_pathname_w) entry_pathname_w;
    decltype(&archive_entry_hardlink) entry_hardlink;
};

// The library, loaded at the first call and kept; null (with `error`) when it cannot be loaded
// or lacks one of the functions.
const ArchiveLibrary* LoadArchiveLibrary(std::string* error);

// Loads `soname` and binds the functions above (LoadArchiveLibrary's work, for libarchive.so.13);
// nothing, with `error` saying in one line what was missing, when it cannot be loaded or lacks
// one of them. A library loaded is kept to the end of the program.
std::optional<ArchiveLibrary> OpenArchiveLibrary(const char* soname, std::string* error);

}  // namespace zanto::app
