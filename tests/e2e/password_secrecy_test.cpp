// A password set in configure mode reaches control.ini only: neither as typed nor in its
// stored (scrambled) form does it appear in the trace, on stdout or stderr, or in a snapshot.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/platform.h"
#include "support/run_zanto.h"

namespace zanto::test {
namespace {

namespace fs = std::filesystem;

TEST(PasswordSecrecy, ThePasswordIsInNoTraceOutputOrSnapshot) {
    const fs::path folder = fs::temp_directory_path() / ("zanto-secrecy-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "drive_c" / "windows");
    std::ofstream(folder / "s.txt") << "100 key alt+R\n"       // protection on
                                       "200 key shift+TAB\n"   // back to the set-password button
                                       "300 key SPACE\n"       // the change-password dialog
                                       "400 type Kq7Wz\n"
                                       "500 key TAB\n"
                                       "600 type kQ7wZ\n"
                                       "700 snapshot typed.png\n"
                                       "800 key RETURN\n"      // its OK: the entry is written
                                       "900 key RETURN\n";     // the settings' OK
    ProgramRun r = RunZanto(folder, "--backend=headless --script=s.txt --trace=t.txt --root=drive_c "
                                    "--snapshot=end.png /c");
    ASSERT_EQ(r.exitCode, 1) << r.output;

    const std::string ini = ReadText(folder / "drive_c" / "windows" / "control.ini");
    const std::string key = "パスワード=";  // CP932, as in the file
    const std::size_t at = ini.find(key);
    ASSERT_NE(at, std::string::npos) << ini;
    const std::string stored = ini.substr(at + key.size(), ini.find("\r\n", at) - at - key.size());
    ASSERT_EQ(stored.size(), 5u) << ini;  // scrambled, as long as the password
    // The stored form as a trace line would carry it (UTF-8, escaped), without its quotes.
    const std::string traced = win16::host::TraceText(stored);
    const std::string storedInTrace = traced.substr(1, traced.size() - 2);

    const std::string trace = ReadText(folder / "t.txt");
    EXPECT_NE(trace.find("\"********\"\n"), std::string::npos) << trace;
    for (const auto& [what, text] : {std::pair<const char*, std::string>{"trace", trace},
                                     {"output", r.output},
                                     {"snapshot while typing", ReadText(folder / "typed.png")},
                                     {"snapshot at the end", ReadText(folder / "end.png")}}) {
        if (std::string(what) != "output") {
            ASSERT_FALSE(text.empty()) << what;
        }
        for (const std::string& secret : {std::string("Kq7Wz"), std::string("KQ7WZ"),
                                          std::string("kQ7wZ"), stored, storedInTrace}) {
            EXPECT_EQ(text.find(secret), std::string::npos) << what << " holds " << secret;
        }
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace zanto::test
