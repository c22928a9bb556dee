// The loader of libarchive: what it says, in one line, when the library cannot be loaded or is
// not libarchive, and that the system's libarchive.so.13 has every function the import uses.
#include <gtest/gtest.h>

#include <string>

#include "app/archive_library.h"

namespace {

TEST(ArchiveLibrary, AMissingLibraryIsNamedWithItsPackageInOneLine) {
    std::string error;
    EXPECT_FALSE(zanto::app::OpenArchiveLibrary("libzanto-test-none.so.13", &error));
    EXPECT_EQ(error,
              "cannot load libzanto-test-none.so.13 (libarchive; Debian's libarchive13 package), which importing a "
              "pack needs: libzanto-test-none.so.13: cannot open shared object file: No such file or directory");
}

TEST(ArchiveLibrary, ALibraryWithoutTheFunctionsIsRefused) {
    std::string error;
    EXPECT_FALSE(zanto::app::OpenArchiveLibrary("libc.so.6", &error));
    EXPECT_EQ(error, "libc.so.6 has no archive_read_new");
}

TEST(ArchiveLibrary, TheSystemsLibarchiveHasEveryFunction) {
    std::string error;
    const zanto::app::ArchiveLibrary* library = zanto::app::LoadArchiveLibrary(&error);
    ASSERT_NE(library, nullptr) << error;
    EXPECT_NE(library->read_new, nullptr);
    EXPECT_NE(library->entry_hardlink, nullptr);
}

}  // namespace
