// The host program's faces of the session: a profile value read from a drive C: that no
// session runs on, which leaves a running session's drive as it is, and the tool session.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "kernel/dospath.h"
#include "session/profiles.h"
#include "session/session.h"
#include "support/layer_fixture.h"

namespace zanto::test {
namespace {

namespace fs = std::filesystem;
using win16::host::profiles::ReadValue;

// The folders are made first because ofstream creates none. Binary mode keeps each \r\n as
// written, and the temporary stream closes at the end of its statement, so the bytes can be read
// back on return.
void Write(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

class ProfileReadTest : public LayerTest {};

TEST_F(ProfileReadTest, ReadsAnotherDriveAndLeavesTheSessionsOwn) {
    const fs::path other = driveC().parent_path() / "other_drive";
    // The file is stored under "Windows" but asked for as WINDOWS, and the section and key differ
    // in case too. The value must come back as 2, without its blanks and quotes; the 3 under [x]
    // would show a search that ran past its section.
    Write(other / "Windows" / "CONTROL.INI", "[ScreenSaver.Zanto]\r\n  scale = \"2\" \r\n[x]\r\nScale=3\r\n");
    const fs::path before = win16::kernel::DriveRoot();

    auto value = ReadValue(other, "C:\\WINDOWS\\CONTROL.INI", "screensaver.zanto", "SCALE");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->text, "2");
    EXPECT_EQ(value->file, fs::absolute(other / "Windows" / "CONTROL.INI"));
    EXPECT_EQ(win16::kernel::DriveRoot(), before);

    // Three misses, each giving no value: an absent key, an absent file, an absent drive folder.
    EXPECT_FALSE(ReadValue(other, "C:\\WINDOWS\\CONTROL.INI", "ScreenSaver.Zanto", "Speed"));
    EXPECT_FALSE(ReadValue(other, "C:\\WINDOWS\\WIN.INI", "ScreenSaver.Zanto", "Scale"));
    EXPECT_FALSE(ReadValue(other / "missing", "C:\\WINDOWS\\CONTROL.INI", "ScreenSaver.Zanto", "Scale"));
    fs::remove_all(other);
}

TEST(ToolSessionTest, StartsHeadlessOnItsDriveAndMakesIt) {
    const fs::path drive = fs::temp_directory_path() / ("zanto_tool_session_" + std::to_string(::getpid()));
    // Clears leftovers, so the folders checked below can only come from StartToolSession.
    fs::remove_all(drive);
    std::string error;
    ASSERT_TRUE(win16::host::StartToolSession(drive, &error)) << error;
    EXPECT_EQ(win16::host::CurrentBackend().name(), "headless");
    EXPECT_TRUE(fs::is_directory(drive / "windows" / "zanto"));
    EXPECT_EQ(win16::kernel::DriveRoot(), fs::absolute(drive).lexically_normal());
    win16::host::EndSession();
    EXPECT_FALSE(win16::host::SessionActive());
    fs::remove_all(drive);
}

}  // namespace
}  // namespace zanto::test
