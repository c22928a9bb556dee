// DOS paths on drive C:: letter case, CP932 names, separators, "..", other drives, host paths
// and the search of bare names.
#include "kernel/dospath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "common/cp932.h"

namespace win16::kernel {
namespace {
namespace fs = std::filesystem;

// A drive C: of its own in a fresh temporary folder, with the session's folders made.
class DosPathTest : public ::testing::Test {
protected:
    // mkdtemp writes the real name over the X's in its argument, so `pattern` must be a writable
    // buffer, and `base_` can be taken from it only afterwards. SetDriveRoot has to precede
    // EnsureDriveFolders, which is given no path and works on the root set last.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zanto-dospath-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        base_ = pattern;
        drive_ = base_ / "drive_c";
        SetDriveRoot(drive_, base_ / "program");
        std::string error;
        ASSERT_TRUE(EnsureDriveFolders(&error)) << error;
        fs::create_directories(base_ / "program");
    }
    // The drive root is state of the process, not of the fixture, so it is emptied before the
    // folder behind it goes. The error_code form of remove_all keeps a failed deletion from
    // throwing out of the teardown.
    void TearDown() override {
        SetDriveRoot({}, {});
        std::error_code ec;
        fs::remove_all(base_, ec);
    }
    // Makes a host file (UTF-8 name) below the temporary folder.
    fs::path touch(const fs::path& relative) {
        // The path comes back spelled exactly as it was made, so a test can compare the letter
        // case of a mapping with it.
        const fs::path path = base_ / relative;
        fs::create_directories(path.parent_path());
        // The unnamed stream closes at the end of the statement, so the file is complete on disk
        // before the path is returned.
        std::ofstream(path) << relative.string();
        return path;
    }
    fs::path base_;
    fs::path drive_;
};

TEST_F(DosPathTest, SessionFoldersAndCurrentFolder) {
    EXPECT_TRUE(fs::is_directory(drive_ / "windows" / "system"));
    EXPECT_TRUE(fs::is_directory(drive_ / "windows" / "zanto"));
    EXPECT_EQ(WindowsDirHost(), drive_ / "windows");
    EXPECT_EQ(SystemDirHost(), drive_ / "windows" / "system");
    EXPECT_EQ(CurrentDosDir(), "C:\\WINDOWS");

    // A name without a drive or leading separator starts from the current folder: "zanto" below
    // C:\WINDOWS gives C:\WINDOWS\ZANTO. The two refused changes that follow must leave that
    // folder as it was.
    EXPECT_TRUE(SetCurrentDosDir("zanto"));
    EXPECT_EQ(CurrentDosDir(), "C:\\WINDOWS\\ZANTO");
    EXPECT_FALSE(SetCurrentDosDir("C:\\NOWHERE"));
    touch("drive_c/windows/zanto/ef58.bmp");
    EXPECT_FALSE(SetCurrentDosDir("EF58.BMP"));  // a file is no folder
    EXPECT_EQ(CurrentDosDir(), "C:\\WINDOWS\\ZANTO");
    EXPECT_EQ(MapDosPath("EF58.BMP", PathUse::Existing), drive_ / "windows/zanto/ef58.bmp");
    // ".." climbs from C:\WINDOWS\ZANTO to C:\WINDOWS and the path then goes down again, so both
    // spellings reach one host file.
    EXPECT_EQ(MapDosPath("..\\ZANTO\\EF58.BMP", PathUse::Existing),
              drive_ / "windows/zanto/ef58.bmp");
}

// Needs a host file system that tells letter case apart: "WINDOWS" is there while "windows" must
// not be. A folder that matches in any case is reused, and only what is missing inside it is made,
// in lower case.
TEST_F(DosPathTest, ExistingFoldersOfAnotherCaseAreKept) {
    const fs::path other = base_ / "other";
    fs::create_directories(other / "WINDOWS" / "Zanto");
    SetDriveRoot(other, {});
    ASSERT_TRUE(EnsureDriveFolders());
    EXPECT_FALSE(fs::exists(other / "windows"));
    EXPECT_TRUE(fs::is_directory(other / "WINDOWS" / "system"));
    EXPECT_FALSE(fs::exists(other / "WINDOWS" / "zanto"));
    EXPECT_EQ(WindowsDirHost(), other / "WINDOWS");

    // A root that is itself a file is an error with a text, unlike a folder missing below a usable
    // root, which the next test shows to be tolerated.
    touch("not_a_folder");
    SetDriveRoot(base_ / "not_a_folder", {});
    std::string error;
    EXPECT_FALSE(EnsureDriveFolders(&error));
    EXPECT_FALSE(error.empty());
}

// A drive that cannot take the session's folders is used as it is, and what it lacks is said
// in one line (files in the way stop root too).
TEST_F(DosPathTest, FoldersThatCannotBeMadeAreToldOnceAndDoneWithout) {
    // Only "system" is blocked here, so "zanto" beside it must still be made: one failure does not
    // end the work on the other folders.
    const fs::path other = base_ / "other";
    fs::create_directories(other / "windows");
    std::ofstream(other / "windows" / "system") << "a file";
    SetDriveRoot(other, {});
    ::testing::internal::CaptureStderr();
    std::string error;
    EXPECT_TRUE(EnsureDriveFolders(&error)) << error;
    const std::string told = ::testing::internal::GetCapturedStderr();
    // Counting line feeds proves that everything lacking is told in a single line.
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
    EXPECT_NE(told.find("cannot make C:\\WINDOWS\\SYSTEM (a file is in the way) in " + other.string()),
              std::string::npos)
        << told;
    EXPECT_TRUE(fs::is_directory(other / "windows" / "zanto"));

    // Without a Windows folder, nothing below it can be made either.
    const fs::path bare = base_ / "bare";
    fs::create_directories(bare);
    std::ofstream(bare / "windows") << "a file";
    SetDriveRoot(bare, {});
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(EnsureDriveFolders(&error)) << error;
    const std::string lacking = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(lacking.begin(), lacking.end(), '\n'), 1) << lacking;
    // The " (" after each name makes the searches distinct: without it "C:\WINDOWS" would also be
    // found inside "C:\WINDOWS\SYSTEM".
    for (const char* folder : {"C:\\WINDOWS (", "C:\\WINDOWS\\SYSTEM (", "C:\\WINDOWS\\ZANTO ("}) {
        EXPECT_NE(lacking.find(folder), std::string::npos) << folder << ": " << lacking;
    }

    // A complete drive says nothing.
    ::testing::internal::CaptureStderr();
    // `drive_` got all its folders in SetUp, so this second call finds nothing to make and nothing
    // to report.
    SetDriveRoot(drive_, {});
    EXPECT_TRUE(EnsureDriveFolders());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// An empty `found` means the root of the drive itself, which differs from null.
struct MapCase {
    const char* dos;
    const char* found;  // below drive C:, or null for no mapping
};

// DOS names match host names whatever the case of their ASCII letters, and the result carries the
// host's spelling: MIXEDCASE.BMP gives MixedCase.Bmp.
TEST_F(DosPathTest, MapsExistingPaths) {
    touch("drive_c/windows/zanto/ef58.bmp");
    touch("drive_c/windows/zanto/MixedCase.Bmp");
    touch("drive_c/windows/zanto/電車.bmp");
    touch("drive_c/windows/zanto/ソフト.bmp");
    touch("drive_c/windows/zanto/ａｂ.bmp");
    touch("drive_c/windows/control.ini");
    // Lies beside drive_c, not in it. "C:\..\outside.txt" stops at the root and looks for
    // drive_c/outside.txt, so it finds nothing; a mapping that climbed out of the drive would find
    // this file.
    touch("outside.txt");

    const MapCase cases[] = {
        {"C:\\WINDOWS\\ZANTO\\EF58.BMP", "windows/zanto/ef58.bmp"},
        {"c:/windows/zanto/ef58.bmp", "windows/zanto/ef58.bmp"},
        {"C:\\Windows/Zanto\\Ef58.Bmp", "windows/zanto/ef58.bmp"},
        {"C:\\WINDOWS\\\\ZANTO\\EF58.BMP", "windows/zanto/ef58.bmp"},
        {"C:\\WINDOWS\\ZANTO\\EF58.BMP  ", "windows/zanto/ef58.bmp"},  // DOS drops end blanks
        {"C:\\WINDOWS\\ZANTO\\MIXEDCASE.BMP", "windows/zanto/MixedCase.Bmp"},
        {"C:\\WINDOWS\\ZANTO\\\x93\x64\x8E\xD4.BMP", "windows/zanto/電車.bmp"},
        // The trail byte of "ソ" is 0x5C and separates nothing.
        {"C:\\WINDOWS\\ZANTO\\\x83\x5C\x83\x74\x83\x67.BMP", "windows/zanto/ソフト.bmp"},
        // Full-width letters match only exactly.
        {"C:\\WINDOWS\\ZANTO\\\x82\x81\x82\x82.bmp", "windows/zanto/ａｂ.bmp"},
        {"C:\\WINDOWS\\ZANTO\\\x82\x60\x82\x61.bmp", nullptr},
        {"ZANTO\\EF58.BMP", "windows/zanto/ef58.bmp"},  // from the current folder C:\WINDOWS
        {"C:ZANTO\\EF58.BMP", "windows/zanto/ef58.bmp"},
        {"\\WINDOWS\\CONTROL.INI", "windows/control.ini"},
        {"CONTROL.INI", "windows/control.ini"},
        {"C:\\WINDOWS\\.\\ZANTO\\..\\CONTROL.INI", "windows/control.ini"},
        {"C:\\..\\..\\WINDOWS\\CONTROL.INI", "windows/control.ini"},  // ".." stops at the root
        {"C:\\..\\outside.txt", nullptr},
        {"C:\\", ""},
        {"C:\\WINDOWS\\ZANTO", "windows/zanto"},
        {"D:\\WINDOWS\\CONTROL.INI", nullptr},
        {"d:CONTROL.INI", nullptr},
        {"C:\\WINDOWS\\ZANTO\\MISSING.BMP", nullptr},
        {"C:\\WINDOWS\\CONTROL.INI\\EF58.BMP", nullptr},  // a file is no folder
        {"C:\\WINDOWS\\NOWHERE\\EF58.BMP", nullptr},
        {"\\\\SERVER\\SHARE\\CONTROL.INI", nullptr},
        {"", nullptr},
    };
    for (const MapCase& c : cases) {
        // The case is decoded to UTF-8 so that a failure prints readable names instead of raw
        // CP932 bytes.
        SCOPED_TRACE(Cp932ToUtf8(c.dos));
        const std::optional<fs::path> mapped = MapDosPath(c.dos, PathUse::Existing);
        if (c.found) {
            // Appending an empty path would add a trailing separator, and such a path does not
            // compare equal to `drive_`; the root is therefore compared by itself.
            EXPECT_EQ(mapped, *c.found ? drive_ / c.found : drive_);
        } else {
            EXPECT_EQ(mapped, std::nullopt);
        }
    }
}

// Three host files share one DOS name, and a folder's entries come in no fixed order. The answer
// must be the same for every spelling, even one that equals another file exactly: DUP.TXT, the
// first in byte order, since capitals sort before small letters.
TEST_F(DosPathTest, OneDosNameOfSeveralHostNamesAlwaysMapsAlike) {
    touch("drive_c/windows/Dup.txt");
    touch("drive_c/windows/dup.txt");
    touch("drive_c/windows/DUP.TXT");
    for (const char* spelling : {"C:\\WINDOWS\\dup.txt", "C:\\WINDOWS\\Dup.txt", "DUP.TXT"}) {
        EXPECT_EQ(MapDosPath(spelling, PathUse::Existing), drive_ / "windows" / "DUP.TXT")
            << spelling;
    }
    EXPECT_EQ(SearchBareName("dup.txt"), drive_ / "windows" / "DUP.TXT");
}

// NoFile means that the folders were found and only the last name is missing; NoFolder means that
// the way there already fails. A drive other than C: counts as a missing folder, and host paths
// are told apart in the same way.
TEST_F(DosPathTest, TellsMissingFileFromMissingFolder) {
    EXPECT_EQ(ResolveDosPath("C:\\WINDOWS\\NONE.INI", PathUse::Existing).error, PathError::NoFile);
    EXPECT_EQ(ResolveDosPath("C:\\WINDOWS\\NONE\\A.INI", PathUse::Existing).error,
              PathError::NoFolder);
    EXPECT_EQ(ResolveDosPath("A:\\A.INI", PathUse::Existing).error, PathError::NoFolder);
    EXPECT_EQ(ResolveDosPath((base_ / "none.txt").string(), PathUse::Existing).error,
              PathError::NoFile);
    EXPECT_EQ(ResolveDosPath((base_ / "none" / "a.txt").string(), PathUse::Existing).error,
              PathError::NoFolder);
}

// Create forgives only a missing last name. NEW.INI in an existing folder becomes new.ini, while
// the same name below the missing NOWHERE has no mapping, as folders are not made on the way.
TEST_F(DosPathTest, CreateMakesMissingLastNameLowerCase) {
    touch("drive_c/windows/Control.INI");
    const MapCase cases[] = {
        {"C:\\WINDOWS\\ZANTO\\NEW.INI", "windows/zanto/new.ini"},
        {"C:\\WINDOWS\\ZANTO\\\x93\x64\x8E\xD4.INI", "windows/zanto/電車.ini"},
        {"C:\\WINDOWS\\Trailing.INI  ", "windows/trailing.ini"},
        {"C:\\WINDOWS\\CONTROL.INI", "windows/Control.INI"},  // an existing file keeps its name
        {"C:\\WINDOWS\\NOWHERE\\NEW.INI", nullptr},
        {"E:\\NEW.INI", nullptr},
    };
    for (const MapCase& c : cases) {
        SCOPED_TRACE(Cp932ToUtf8(c.dos));
        const std::optional<fs::path> mapped = MapDosPath(c.dos, PathUse::Create);
        if (c.found) {
            EXPECT_EQ(mapped, drive_ / c.found);
        } else {
            EXPECT_EQ(mapped, std::nullopt);
        }
    }
}

// A path starting with "/" skips the DOS rules: outside.txt does not find Outside.TXT, and a name
// to be created keeps its capitals.
TEST_F(DosPathTest, HostAbsolutePathsAreTakenAsTheyAre) {
    const fs::path outside = touch("Outside.TXT");
    EXPECT_EQ(MapDosPath(outside.string(), PathUse::Existing), outside);
    EXPECT_EQ(MapDosPath((base_ / "outside.txt").string(), PathUse::Existing), std::nullopt);
    EXPECT_EQ(MapDosPath((base_ / "New.TXT").string(), PathUse::Create), base_ / "New.TXT");
    // CP932 text of a host path is decoded.
    const fs::path train = touch("電車.txt");
    // The dereference relies on the whole path having a CP932 form, the temporary folder's part
    // included.
    const std::string cp932 = *Utf8ToCp932(train.string());
    EXPECT_EQ(MapDosPath(cp932, PathUse::Existing), train);
}

// No files are made for these conversions: they work on the names alone, in capitals and with
// backslashes. What leaves the drive or cannot be written in CP932 has no DOS form.
TEST_F(DosPathTest, DosFormsOfHostPaths) {
    EXPECT_EQ(HostToDosPath(drive_ / "windows" / "zanto" / "ef58.bmp"),
              "C:\\WINDOWS\\ZANTO\\EF58.BMP");
    EXPECT_EQ(HostToDosPath(drive_ / "windows" / "zanto" / "電車.bmp"),
              "C:\\WINDOWS\\ZANTO\\\x93\x64\x8E\xD4.BMP");
    EXPECT_EQ(HostToDosPath(drive_), "C:\\");
    // The dots are resolved before the path is judged: from drive_c/windows two steps up lead to x
    // beside drive_c, outside the drive.
    EXPECT_EQ(HostToDosPath(drive_ / "windows" / ".." / ".." / "x"), std::nullopt);
    EXPECT_EQ(HostToDosPath(base_ / "outside.txt"), std::nullopt);
    EXPECT_EQ(HostToDosPath(drive_ / "windows" / "한국.txt"), std::nullopt);  // no CP932 form

    EXPECT_EQ(FullDosPath("zanto\\ef58.bmp"), "C:\\WINDOWS\\ZANTO\\EF58.BMP");
    // From C:\WINDOWS the first ".." reaches the root and the other two stay there.
    EXPECT_EQ(FullDosPath("..\\..\\..\\x.ini"), "C:\\X.INI");
    // Another drive still gets a full path, from its root, though MapDosPath finds nothing on it.
    EXPECT_EQ(FullDosPath("d:foo/bar"), "D:\\FOO\\BAR");
    // The trail byte 'a' of "ヂ" (83 61) stays as it is.
    EXPECT_EQ(FullDosPath("\\\x83\x61x"), "C:\\\x83\x61X");
    EXPECT_EQ(FullDosPath("/host/Path"), "/host/Path");
    EXPECT_EQ(FullDosPath("\\\\server\\share"), std::nullopt);
}

TEST_F(DosPathTest, BareNamesAreSearchedInOrder) {
    ASSERT_TRUE(SetCurrentDosDir("C:\\WINDOWS\\ZANTO"));
    const char* home = std::getenv("PATH");
    // A copy, because setenv may invalidate the pointer that getenv returned.
    const std::string savedPath = home ? home : "";
    // The entry ahead of bin is relative; finding the file in bin shows that the search gets past
    // it.
    setenv("PATH", ("relative:" + (base_ / "bin").string()).c_str(), 1);
    // Listed in the order of the search: current folder, Windows, system, program folder, PATH.
    // The loop below removes each hit, so the next round has to come from the next place, and
    // after five rounds nothing is left.
    const fs::path places[] = {
        touch("drive_c/windows/zanto/order.dat"),
        touch("drive_c/windows/ORDER.DAT"),
        touch("drive_c/windows/system/Order.Dat"),
        touch("program/order.dat"),
        touch("bin/order.dat"),
    };
    // A folder of the wanted name comes first in the search but is passed over for the file in
    // C:\WINDOWS.
    fs::create_directories(drive_ / "windows" / "zanto" / "folder.dat");
    touch("drive_c/windows/folder.dat");
    EXPECT_EQ(SearchBareName("FOLDER.DAT"), drive_ / "windows" / "folder.dat");
    for (const fs::path& place : places) {
        EXPECT_EQ(SearchBareName("order.DAT"), place);
        fs::remove(place);
    }
    EXPECT_EQ(SearchBareName("ORDER.DAT"), std::nullopt);
    EXPECT_EQ(SearchBareName("ZANTO\\ORDER.DAT"), std::nullopt);  // not a bare name
    // The checks since the change of PATH are EXPECTs, which do not leave the test, so a failed
    // one still reaches this restore.
    setenv("PATH", savedPath.c_str(), 1);

    EXPECT_TRUE(IsBareName("EF58.BMP"));
    EXPECT_TRUE(IsBareName("\x83\x5C.BMP"));  // 0x5C as a trail byte
    EXPECT_FALSE(IsBareName("C:EF58.BMP"));
    EXPECT_FALSE(IsBareName("ZANTO/EF58.BMP"));
    EXPECT_FALSE(IsBareName(".."));
}

}  // namespace
}  // namespace win16::kernel
