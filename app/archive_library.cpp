/*
 * Opens libarchive with dlopen and fills a table of function pointers, so that callers go through
 * the table instead of linking the library. OpenArchiveLibrary does the work for a given library
 * name: Bind looks up one function at a time, and the table is returned only when every lookup
 * succeeded. LoadArchiveLibrary does this once for a fixed name and gives the same table, or the
 * same error, at each later call.
 */
#include "app/archive_library.h"

#include <dlfcn.h>

#include <optional>

namespace zanto::app {
namespace {

// The library's ABI, as its SONAME names it (the same since libarchive 3.0).
constexpr const char* kLibrary = "libarchive.so.13";

// The pointer type is deduced from the table's field, so the cast follows the signature in
// libarchive's headers. Only the first missing name is kept.
template <typename Function>
bool Bind(void* library, const char* name, Function& function, std::string* missing) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (!function && missing->empty()) *missing = name;
    return function != nullptr;
}

}  // namespace

std::optional<ArchiveLibrary> OpenArchiveLibrary(const char* soname, std::string* error) {
    void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        // dlerror gives the latest failure and clears it, so it is read once, before any other dl
        // call.
        const char* why = dlerror();
        *error = std::string("cannot load ") + soname + " (libarchive; Debian's libarchive13 package), which " +
                 "importing a pack needs: " + (why ? why : "");
        return std::nullopt;
    }
    ArchiveLibrary lib{};
    std::string missing;
    Bind(library, "archive_read_new", lib.read_new, &missing);
    Bind(library, "archive_read_support_format_lha", lib.read_support_format_lha, &missing);
    Bind(library, "archive_read_support_format_zip", lib.read_support_format_zip, &missing);
    Bind(library, "archive_read_set_options", lib.read_set_options, &missing);
    Bind(library, "archive_read_open_filename", lib.read_open_filename, &missing);
    Bind(library, "archive_read_next_header", lib.read_next_header, &missing);
    Bind(library, "archive_read_data", lib.read_data, &missing);
    Bind(library, "archive_read_free", lib.read_free, &missing);
    Bind(library, "archive_error_string", lib.error_string, &missing);
    Bind(library, "archive_entry_filetype", lib.entry_filetype, &missing);
    Bind(library, "archive_entry_pathname_w", lib.entry_pathname_w, &missing);
    Bind(library, "archive_entry_hardlink", lib.entry_hardlink, &missing);
    // One test serves all the lookups: an empty `missing` means that each pointer is set.
    if (!missing.empty()) {
        *error = std::string(soname) + " has no " + missing;
        dlclose(library);
        return std::nullopt;
    }
    return lib;  // kept loaded to the end of the program
}

const ArchiveLibrary* LoadArchiveLibrary(std::string* error) {
    static std::string failure;
    // Initialised once, so a failed load is not tried again. `failure` is declared first because
    // this initialiser writes to it.
    static const std::optional<ArchiveLibrary> library = OpenArchiveLibrary(kLibrary, &failure);
    if (!library) *error = failure;
    return library ? &*library : nullptr;
}

}  // namespace zanto::app
