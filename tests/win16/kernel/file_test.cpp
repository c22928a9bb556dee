// OpenFile and its handles: names found on drive C:, the OFSTRUCT it fills, DOS error codes,
// reading to the end, seeking from each origin, and the run-time calls on the same handles.
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/cp932.h"
#include "kernel/dospath.h"
#include "kernel/file.h"
#include "support/layer_fixture.h"
#include "win16/kernel.h"

namespace win16 {
namespace {
namespace fs = std::filesystem;

// The tests place host files with writeFile under lower-case paths such as windows/zanto and open
// them by DOS names such as C:\WINDOWS\ZANTO, so each open also exercises the path lookup.
class FileTest : public zanto::test::LayerTest {};

TEST_F(FileTest, OpensDosNameOfLowerCaseHostFileAndReadsToTheEnd) {
    writeFile("windows/zanto/ef58.bmp", "BM0123456789");
    OFSTRUCT of;
    const HFILE file = OpenFile("C:\\WINDOWS\\ZANTO\\EF58.BMP", &of, OF_READ);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(file, 5);  // after the five standard DOS handles
    EXPECT_EQ(of.cBytes, sizeof(OFSTRUCT));
    EXPECT_EQ(of.nErrCode, 0);
    EXPECT_STREQ(of.szPathName, "C:\\WINDOWS\\ZANTO\\EF58.BMP");

    char buffer[8] = {};
    EXPECT_EQ(_lread(file, buffer, 2), 2);
    EXPECT_EQ(std::string(buffer, 2), "BM");
    char rest[32] = {};
    // The file has 12 bytes and 2 are already read, so a request for 32 comes back short with 10.
    // A short count is no error.
    EXPECT_EQ(_lread(file, rest, sizeof rest), 10);
    EXPECT_EQ(std::string(rest, 10), "0123456789");
    EXPECT_EQ(_lread(file, rest, sizeof rest), 0);  // at the end
    // A zero count also gives 0, so that result alone does not prove the end of the file.
    EXPECT_EQ(_lread(file, rest, 0), 0);
    EXPECT_EQ(_lclose(file), 0);
    // The first close freed the handle, so closing or reading through it again must fail.
    EXPECT_EQ(_lclose(file), HFILE_ERROR);
    EXPECT_EQ(_lread(file, rest, 1), static_cast<UINT>(-1));
}

TEST_F(FileTest, ReportsThePathAsFoundInUpperCase) {
    writeFile("windows/zanto/MixedCase.Bmp", "x");
    writeFile("windows/zanto/電車.bmp", "x");
    writeFile("windows/system/sysfile.dat", "x");
    struct Case {
        const char* name;
        const char* reported;
    };
    // The second name is relative and resolves against C:\WINDOWS. Its first character is the
    // bytes 0x93 0x64, and 0x64 is also the letter "d": upper-casing byte by byte would make it
    // 0x44 and name another character.
    const Case cases[] = {
        {"c:/windows/zanto/mixedcase.bmp", "C:\\WINDOWS\\ZANTO\\MIXEDCASE.BMP"},
        {"ZANTO\\..\\ZANTO\\\x93\x64\x8E\xD4.bmp", "C:\\WINDOWS\\ZANTO\\\x93\x64\x8E\xD4.BMP"},
        {"sysfile.dat", "C:\\WINDOWS\\SYSTEM\\SYSFILE.DAT"},  // bare name, searched
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OFSTRUCT of;
        const HFILE file = OpenFile(c.name, &of, OF_READ);
        ASSERT_NE(file, HFILE_ERROR);
        EXPECT_STREQ(of.szPathName, c.reported);
        EXPECT_EQ(_lclose(file), 0);
    }
}

TEST_F(FileTest, FilesOutsideDriveCAreReportedByTheirHostPath) {
    // The parent of the drive C: folder has no DOS spelling. The mixed case and the blank show
    // that such a path is reported without upper-casing.
    const fs::path outside = driveC().parent_path() / "Own File.bmp";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before OpenFile reads it.
    std::ofstream(outside) << "own";
    OFSTRUCT of;
    const HFILE file = OpenFile(outside.c_str(), &of, OF_READ);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(std::string(of.szPathName), outside.string());
    char buffer[4] = {};
    EXPECT_EQ(_lread(file, buffer, sizeof buffer), 3);
    EXPECT_EQ(_lclose(file), 0);
}

TEST_F(FileTest, FailuresGiveDosErrorCodes) {
    // CONTROL.INI must exist as a plain file, because one case below uses it as if it were a
    // folder and expects code 3.
    writeFile("windows/control.ini", "");
    struct Case {
        const char* name;
        UINT style;
        UINT error;
    };
    // Code 2 means that just the last name is missing, 3 that a folder or drive on the way is, and
    // 5 that the name is a folder. OF_WRITE | OF_READWRITE is 1 | 2 = 3, which is no access mode
    // and gives 12.
    const Case cases[] = {
        {"C:\\WINDOWS\\ZANTO\\MISSING.BMP", OF_READ, 2},
        {"MISSING.BMP", OF_READ, 2},
        {"C:\\WINDOWS\\MISSING\\EF58.BMP", OF_READ, 3},
        {"C:\\WINDOWS\\CONTROL.INI\\EF58.BMP", OF_READ, 3},
        {"D:\\WINDOWS\\CONTROL.INI", OF_READ, 3},
        {"C:\\WINDOWS\\ZANTO", OF_READ, 5},  // a folder is no file
        {"C:\\WINDOWS\\ZANTO", OF_EXIST, 5},
        {"C:\\WINDOWS\\MISSING.BMP", OF_EXIST, 2},
        {"C:\\WINDOWS\\CONTROL.INI", OF_WRITE | OF_READWRITE, 12},
        {"", OF_READ, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The structure starts uninitialised in each round, so the checks below hold only if
        // OpenFile fills nErrCode and cBytes on failure too.
        OFSTRUCT of;
        EXPECT_EQ(OpenFile(c.name, &of, c.style), HFILE_ERROR);
        EXPECT_EQ(of.nErrCode, c.error);
        EXPECT_EQ(of.cBytes, sizeof(OFSTRUCT));
    }
    OFSTRUCT of;
    ASSERT_EQ(OpenFile("missing.bmp", &of, OF_READ), HFILE_ERROR);
    EXPECT_STREQ(of.szPathName, "C:\\WINDOWS\\MISSING.BMP");  // where it was looked for first
    EXPECT_EQ(OpenFile(nullptr, &of, OF_READ), HFILE_ERROR);
}

TEST_F(FileTest, ExistChecksAndLeavesTheFileClosed) {
    writeFile("windows/zanto/ef58.bmp", "x");
    OFSTRUCT of;
    // OF_EXIST gives a handle number that is already closed. It can be compared with HFILE_ERROR
    // but not used for reading.
    const HFILE asked = OpenFile("C:\\WINDOWS\\ZANTO\\EF58.BMP", &of, OF_EXIST);
    ASSERT_NE(asked, HFILE_ERROR);
    EXPECT_STREQ(of.szPathName, "C:\\WINDOWS\\ZANTO\\EF58.BMP");
    char byte = 0;
    EXPECT_EQ(_lread(asked, &byte, 1), static_cast<UINT>(-1));
    EXPECT_EQ(_lclose(asked), HFILE_ERROR);
    // Its handle is free again.
    const HFILE opened = OpenFile("C:\\WINDOWS\\ZANTO\\EF58.BMP", &of, OF_READ);
    // Getting the same number again shows that the check left no slot occupied, since new handles
    // take the lowest free one.
    EXPECT_EQ(opened, asked);
    EXPECT_EQ(_lclose(opened), 0);
}

TEST_F(FileTest, ParseMakesThePathWithoutOpening) {
    OFSTRUCT of;
    // OF_PARSE returns 0 on success, which is not a handle to close. The file named here does not
    // exist and need not.
    EXPECT_EQ(OpenFile("zanto\\new.bmp", &of, OF_PARSE), 0);
    EXPECT_STREQ(of.szPathName, "C:\\WINDOWS\\ZANTO\\NEW.BMP");
    EXPECT_EQ(of.nErrCode, 0);
    // The first ".." goes from C:\WINDOWS to the root, and the second stays there instead of
    // failing.
    EXPECT_EQ(OpenFile("..\\..\\x.ini", &of, OF_PARSE), 0);
    EXPECT_STREQ(of.szPathName, "C:\\X.INI");
    EXPECT_EQ(_lclose(5), HFILE_ERROR);  // nothing was opened
}

TEST_F(FileTest, PathNameIsCutWithoutSplittingACharacter) {
    // "C:\WINDOWS\ZANTO\" (17 bytes), 54 letters, "\", then double-byte characters: a cut at
    // 127 bytes would fall inside the 28th of them.
    const std::string folder(54, 'a');
    std::string name;
    for (int i = 0; i < 30; ++i) name += "電";
    writeFile("windows/zanto/" + folder + "/" + name + ".bmp", "x");
    const std::string dosName = "C:\\WINDOWS\\ZANTO\\" + folder + "\\" +
                                *win16::Utf8ToCp932(name) + ".BMP";
    OFSTRUCT of;
    const HFILE file = OpenFile(dosName.c_str(), &of, OF_READ);
    ASSERT_NE(file, HFILE_ERROR);
    // 17 + 54 + 1 = 72 bytes come before the name, and 27 whole characters add 54, giving 126. The
    // 127th byte would be half a character, so it is left out.
    EXPECT_EQ(std::strlen(of.szPathName), 126u);
    // The folder's letters come back in upper case, while the 54 bytes from offset 72 are the 27
    // double-byte characters unchanged.
    EXPECT_EQ(std::string(of.szPathName), dosName.substr(0, 17) + std::string(54, 'A') + "\\" +
                                              dosName.substr(72, 54));
    EXPECT_EQ(_lclose(file), 0);
}

TEST_F(FileTest, SeeksFromEachOrigin) {
    writeFile("windows/digits.txt", "0123456789");
    OFSTRUCT of;
    const HFILE file = OpenFile("DIGITS.TXT", &of, OF_READ);
    ASSERT_NE(file, HFILE_ERROR);
    char pair[2] = {};
    // Origin 0 is the start, 1 the current position and 2 the end. The read moves the position
    // from 3 to 5, so -1 from there gives 4, and -2 from the end of 10 bytes gives 8.
    EXPECT_EQ(_llseek(file, 3, 0), 3);
    EXPECT_EQ(_lread(file, pair, 2), 2);
    EXPECT_EQ(std::string(pair, 2), "34");
    EXPECT_EQ(_llseek(file, -1, 1), 4);
    EXPECT_EQ(_llseek(file, -2, 2), 8);
    EXPECT_EQ(_lread(file, pair, 2), 2);
    EXPECT_EQ(std::string(pair, 2), "89");
    EXPECT_EQ(_llseek(file, 5, 2), 15);  // past the end is allowed; reads there give 0
    EXPECT_EQ(_lread(file, pair, 2), 0);
    EXPECT_EQ(_llseek(file, -20, 0), -1);
    // There is no origin 3, so this fails like the seek before the start.
    EXPECT_EQ(_llseek(file, 0, 3), -1);
    EXPECT_EQ(_llseek(file, 0, 1), 15);  // failed seeks leave the position
    EXPECT_EQ(_llseek(99, 0, 0), -1);

    // The run-time calls work on the same handle.
    EXPECT_EQ(_lseek(file, 0, 0), 0);
    char all[16] = {};
    EXPECT_EQ(_read(file, all, sizeof all), 10);
    EXPECT_EQ(std::string(all, 10), "0123456789");
    EXPECT_EQ(_read(file, all, sizeof all), 0);
    EXPECT_EQ(_read(99, all, sizeof all), -1);
    EXPECT_EQ(_lclose(file), 0);
}

TEST_F(FileTest, ReadsLargeCountsWhole) {
    std::string bytes(70000, '\0');
    // Since 7 is odd, i * 7 cut to a byte runs through all 256 values, so a read that stopped at a
    // zero or translated line ends would show.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    writeFile("windows/zanto/big.wav", bytes);
    OFSTRUCT of;
    const HFILE file = OpenFile("C:\\WINDOWS\\ZANTO\\BIG.WAV", &of, OF_READ);
    ASSERT_NE(file, HFILE_ERROR);
    std::string got(70000, '\0');
    // 0x8000 is negative as a signed 16-bit number, so counts and results must be handled as
    // unsigned.
    EXPECT_EQ(_lread(file, got.data(), 0x8000), 0x8000);
    EXPECT_EQ(_lread(file, got.data() + 0x8000, 0x8000), 0x8000);
    // After two reads of 0x8000 bytes, 70000 - 65536 = 4464 bytes remain, fewer than the 0xFFF0
    // asked for.
    EXPECT_EQ(_lread(file, got.data() + 0x10000, 0xFFF0), 70000 - 0x10000);
    EXPECT_EQ(got, bytes);
    EXPECT_EQ(_lread(file, nullptr, 1), static_cast<UINT>(-1));
    EXPECT_EQ(_lclose(file), 0);
}

TEST_F(FileTest, AccessModes) {
    writeFile("windows/control.ini", "[x]");
    OFSTRUCT of;
    const HFILE writer = OpenFile("CONTROL.INI", &of, OF_WRITE);
    ASSERT_NE(writer, HFILE_ERROR);
    char byte = 0;
    EXPECT_EQ(_lread(writer, &byte, 1), static_cast<UINT>(-1));  // opened for writing only
    // The writer is still open here, so this also shows that a second handle on the same file is
    // granted.
    const HFILE both = OpenFile("CONTROL.INI", &of, OF_READWRITE);
    ASSERT_NE(both, HFILE_ERROR);
    EXPECT_EQ(_lread(both, &byte, 1), 1);
    EXPECT_EQ(_lclose(writer), 0);
    EXPECT_EQ(_lclose(both), 0);
    EXPECT_EQ(OpenFile("NEW.INI", &of, OF_WRITE), HFILE_ERROR);  // OF_WRITE makes no file
    EXPECT_EQ(of.nErrCode, 2);

    if (geteuid() != 0) {  // the superuser writes to any file
        // The file exists but its owner may not write it, which gives code 5 where a missing file
        // gives 2.
        fs::permissions(windowsDir() / "control.ini", fs::perms::owner_read);
        EXPECT_EQ(OpenFile("CONTROL.INI", &of, OF_WRITE), HFILE_ERROR);
        EXPECT_EQ(of.nErrCode, 5);
    }
}

TEST_F(FileTest, DeleteRemovesTheFile) {
    writeFile("windows/zanto/old.bmp", "x");
    OFSTRUCT of;
    EXPECT_NE(OpenFile("C:\\WINDOWS\\ZANTO\\OLD.BMP", &of, OF_DELETE), HFILE_ERROR);
    EXPECT_FALSE(fs::exists(windowsDir() / "zanto" / "old.bmp"));
    EXPECT_EQ(OpenFile("C:\\WINDOWS\\ZANTO\\OLD.BMP", &of, OF_DELETE), HFILE_ERROR);
    EXPECT_EQ(of.nErrCode, 2);
    // A folder is refused and stays, so OF_DELETE cannot remove a directory.
    EXPECT_EQ(OpenFile("C:\\WINDOWS\\ZANTO", &of, OF_DELETE), HFILE_ERROR);
    EXPECT_TRUE(fs::is_directory(windowsDir() / "zanto"));
}

TEST_F(FileTest, HandlesAreTheLowestFreeAndResetClosesThemAll) {
    writeFile("windows/a.txt", "a");
    OFSTRUCT of;
    const HFILE first = OpenFile("A.TXT", &of, OF_READ);
    const HFILE second = OpenFile("A.TXT", &of, OF_READ);
    const HFILE third = OpenFile("A.TXT", &of, OF_READ);
    EXPECT_EQ(first, 5);
    EXPECT_EQ(second, 6);
    EXPECT_EQ(third, 7);
    EXPECT_EQ(_lclose(second), 0);
    // Handle 7 is still open, yet the freed 6 is reused: the search for a slot starts from the
    // lowest number.
    EXPECT_EQ(OpenFile("A.TXT", &of, OF_READ), 6);
    EXPECT_EQ(_lclose(0), HFILE_ERROR);  // the standard handles are not ours
    EXPECT_EQ(_lclose(-1), HFILE_ERROR);

    kernel::ResetFiles();
    char byte = 0;
    // This must come before the next OpenFile, which hands out 5 again and would make the old
    // handle number readable.
    EXPECT_EQ(_lread(first, &byte, 1), static_cast<UINT>(-1));
    EXPECT_EQ(OpenFile("A.TXT", &of, OF_READ), 5);

    // The table is finite, like the platform's: once it is full, opening fails with code 4.
    HFILE last = 0;
    while ((last = OpenFile("A.TXT", &of, OF_READ)) != HFILE_ERROR) ASSERT_LT(last, 1000);
    // `of` still holds the result of the call that ended the loop. The bound of 1000 in the loop
    // stops the test if the table never fills.
    EXPECT_EQ(of.nErrCode, 4);
    // The loop left the table full, so it is emptied before another test opens files.
    kernel::ResetFiles();
}

}  // namespace
}  // namespace win16
