// A character typed into a password field that CP932 cannot hold is refused with a beep, and the
// others are kept: "@\u20AC{" (the euro sign between) sets the password "@{", never a shorter one made by dropping the whole
// text (which would store an empty password and remove the protection).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/run_zanto.h"

namespace zanto::test {
namespace {

namespace fs = std::filesystem;

// The stored entry, as control.ini holds it.
std::string StoredPassword(const fs::path& folder) {
    const std::string ini = ReadText(folder / "drive_c" / "windows" / "control.ini");
    const std::string key = "パスワード=";  // CP932, as in the file
    const std::size_t at = ini.find(key);
    if (at == std::string::npos) return "(none)";
    return ini.substr(at + key.size(), ini.find("\r\n", at) - at - key.size());
}

TEST(PasswordCharacters, ACharacterCp932CannotHoldIsRefusedWithABeepAndTheRestKept) {
    const fs::path folder = fs::temp_directory_path() / ("zanto-pwchars-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "drive_c" / "windows");
    std::ofstream(folder / "set.txt") << "100 key alt+R\n"      // protection on
                                         "200 key shift+TAB\n"  // back to the set-password button
                                         "300 key SPACE\n"      // the change-password dialog
                                         "400 type @\xE2\x82\xAC{\n"  // the euro sign, in UTF-8
                                         "500 key TAB\n"
                                         "600 type @\xE2\x82\xAC{\n"
                                         "800 key RETURN\n"     // its OK: the entry is written
                                         "900 key RETURN\n";    // the settings' OK
    ProgramRun set = RunZanto(folder, "--backend=headless --script=set.txt --trace=set-trace.txt --root=drive_c /c");
    ASSERT_EQ(set.exitCode, 1) << set.output;
    const std::string trace = ReadText(folder / "set-trace.txt");
    EXPECT_NE(trace.find("400 beep\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find("600 beep\n"), std::string::npos) << trace;
    // "@{" upper-cased and scrambled.
    EXPECT_EQ(StoredPassword(folder), "\x3A\xDD");

    // Typed in the unlock dialog, "@{" unlocks; the euro sign is refused there too.
    std::ofstream(folder / "try.txt") << "100 key A\n"
                                         "300 type @\xE2\x82\xAC{\n"
                                         "400 key RETURN\n";
    ProgramRun tried = RunZanto(folder, "--backend=headless --script=try.txt --trace=try-trace.txt --root=drive_c /s");
    ASSERT_EQ(tried.exitCode, 0) << tried.output;
    const std::string unlock = ReadText(folder / "try-trace.txt");
    EXPECT_NE(unlock.find("dialog-end 2001 1\n"), std::string::npos) << unlock;
    EXPECT_NE(unlock.find("300 beep\n"), std::string::npos) << unlock;
    fs::remove_all(folder);
}

}  // namespace
}  // namespace zanto::test
