// The Open dialog's name rules: filter blocks, patterns, typed names, offsets and listings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "commdlg/file_names.h"
#include "common/cp932.h"
#include "support/layer_fixture.h"

namespace zanto::test {
namespace {

using namespace win16::commdlg;

// The result is dereferenced without a check, so pass only text that has a CP932 form.
std::string Sjis(std::string_view utf8) { return *win16::Utf8ToCp932(utf8); }

// Each description and each pattern ends in a zero byte, and the extra zero at the end is the
// empty text that stops the parsing.
TEST(FilterBlock, PairsUpToTheEmptyText) {
    // The saver's filter after its '|' became zero bytes.
    std::string block = Sjis("列車ﾃﾞｰﾀﾌｧｲﾙ(*.ZND)") + '\0' + "*.ZND" + '\0' + Sjis("ﾃﾞｰﾀ ﾌｧｲﾙ (*.dat)") + '\0' +
                        "*.dat" + '\0' + Sjis("全てのﾌｧｲﾙ (*.*)") + '\0' + "*.*" + '\0' + '\0';
    auto pairs = ParseFilter(block.c_str());
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(pairs[0].description, Sjis("列車ﾃﾞｰﾀﾌｧｲﾙ(*.ZND)"));
    EXPECT_EQ(pairs[0].pattern, "*.ZND");
    EXPECT_EQ(pairs[1].pattern, "*.dat");
    EXPECT_EQ(pairs[2].description, Sjis("全てのﾌｧｲﾙ (*.*)"));
    EXPECT_EQ(pairs[2].pattern, "*.*");
}

TEST(FilterBlock, OddAndEmptyBlocks) {
    EXPECT_TRUE(ParseFilter(nullptr).empty());
    EXPECT_TRUE(ParseFilter("\0").empty());
    std::string lone = std::string("Text") + '\0' + '\0';
    EXPECT_TRUE(ParseFilter(lone.c_str()).empty()) << "a description without its pattern is dropped";
    // A block that runs past the limit stops there.
    std::string cut = std::string("A") + '\0' + "*.a" + '\0' + "B" + '\0' + "*.b";
    // The block is 11 bytes long and the zero after "*.b" lies just past them, so the second pair
    // is unfinished within the limit and only "A" counts.
    EXPECT_EQ(ParseFilter(cut.c_str(), cut.size()).size(), 1u);
}

// Case is ignored, semicolons separate alternatives and blanks around them are dropped. "*.*" also
// takes a name without a dot, while '?' needs exactly one character, so "a?c.bmp" takes "abc.bmp"
// but not "ac.bmp". An empty pattern matches nothing.
TEST(Pattern, MatchesAsThePlatformDid) {
    struct Case {
        const char* name;
        const char* patterns;
        bool match;
    } cases[] = {
        {"kiha.znd", "*.ZND", true},
        {"KIHA.ZND", "*.znd", true},
        {"kiha.zndx", "*.znd", false},
        {"kiha.znd.bak", "*.znd", false},
        {"readme", "*.*", true},
        {"readme", "*.txt", false},
        {"a.b.c", "*.c", true},
        {"abc.bmp", "a?c.bmp", true},
        {"ac.bmp", "a?c.bmp", false},
        {"x.bmp", "*.dib;*.bmp", true},
        {"x.dib", " *.dib ; *.bmp", true},
        {"x.gif", "*.dib;*.bmp", false},
        {"ef65", "EF65.*", true},
        {"anything", "*", true},
        {"", "*.znd", false},
        {"x.znd", "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(MatchesPattern(c.name, c.patterns), c.match) << c.name << " ~ " << c.patterns;
}

// '?' has to take both bytes of 表, which leaves nothing for a second '?'. ソ is 0x83 0x5C, with the
// same trail byte as 表, so the last check fails if only trail bytes are compared.
TEST(Pattern, DoubleByteCharactersAreOneCharacter) {
    std::string name = Sjis("表.znd");  // 表 is 0x95 0x5C: its trail byte is a backslash
    EXPECT_TRUE(MatchesPattern(name, "?.znd"));
    EXPECT_FALSE(MatchesPattern(name, "??.znd"));
    EXPECT_TRUE(MatchesPattern(name, Sjis("表.*")));
    EXPECT_FALSE(MatchesPattern(Sjis("ソ.znd"), Sjis("表.*")));
}

// Wildcards pass, since a pattern may be typed too. A colon passes after a single drive letter but
// not in "ab:c", and a leading double backslash is refused.
TEST(TypedName, ValidAndInvalid) {
    struct Case {
        std::string text;
        bool valid;
    } cases[] = {
        {"kiha.znd", true},
        {"C:\\WINDOWS\\ZANTO\\KIHA.ZND", true},
        {"..\\kiha.znd", true},
        {"*.bmp", true},
        {"my car.bmp", true},
        {Sjis("表示.znd"), true},  // trail bytes 0x5C and 0x7C are no separators or bars
        {Sjis("ポ.znd"), true},
        {"a|b", false},
        {"a<b", false},
        {"a>b", false},
        {"\"x\"", false},
        {"/etc/passwd", false},
        {"a/b", false},
        {"ab:c", false},
        {"\\\\server\\share\\x", false},
        {std::string("a\tb"), false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsValidTypedName(c.text), c.valid) << c.text;
}

// The folder keeps its closing backslash or colon, so folder and name joined give back the typed
// text. The 0x5C inside 表 must not split it.
TEST(TypedName, SplitAtTheLastSeparator) {
    struct Case {
        std::string text, folder, name;
    } cases[] = {
        {"C:\\WINDOWS\\*.BMP", "C:\\WINDOWS\\", "*.BMP"},
        {"C:*.BMP", "C:", "*.BMP"},
        {"kiha.znd", "", "kiha.znd"},
        {"sub\\", "sub\\", ""},
        {Sjis("表"), "", Sjis("表")},
        {"C:\\" + Sjis("表") + "\\x.znd", "C:\\" + Sjis("表") + "\\", "x.znd"},
    };
    for (const Case& c : cases) {
        SplitName s = SplitFolder(c.text);
        EXPECT_EQ(s.folder, c.folder) << c.text;
        EXPECT_EQ(s.name, c.name) << c.text;
    }
}

// Offsets count bytes from the start of the path. In the first case "C:\WINDOWS\ZANTO\" is 17
// bytes and "KIHA." five more, giving 17 and 22. Without an extension the second offset is the
// path's length, as in "C:\README" with 9, and a dot in a folder's name does not count. 表 adds two
// bytes, hence 6 in the last case.
TEST(FullPath, OffsetsOfNameAndExtension) {
    struct Case {
        std::string path;
        win16::UINT file, extension;
    } cases[] = {
        {"C:\\WINDOWS\\ZANTO\\KIHA.ZND", 17, 22},
        {"C:\\README", 3, 9},
        {"C:\\A.B\\C", 7, 8},
        {"C:\\X.", 3, 5},
        {"C:\\" + Sjis("表") + ".ZND", 3, 6},
    };
    for (const Case& c : cases) {
        NameOffsets o = OffsetsOf(c.path);
        EXPECT_EQ(o.file, c.file) << c.path;
        EXPECT_EQ(o.extension, c.extension) << c.path;
    }
}

class ListingTest : public LayerTest {};

TEST_F(ListingTest, FilesByPatternFoldersAndWhatIsLeftOut) {
    writeFile("windows/zanto/Kiha.ZND", "a");
    writeFile("windows/zanto/b.znd", "b");
    writeFile("windows/zanto/c.bmp", "c");
    writeFile("windows/zanto/.hidden.znd", "h");
    writeFile("windows/zanto/Sub/inner.znd", "i");
    writeFile(u8"windows/zanto/表.znd", "j");
    writeFile(u8"windows/zanto/\u00e9\u0301.znd", "no CP932 form");  // combining accent
    // Beside drive_c but still in the test's own folder, so the link below leads off the drive and
    // TearDown removes the file as well.
    std::filesystem::path outside = std::filesystem::path(driveC()).parent_path() / "outside.znd";
    { std::ofstream(outside) << "x"; }
    std::filesystem::create_symlink(outside, driveC() / "windows/zanto/link.znd");

    FolderListing l = ListFolder(driveC() / "windows/zanto", "*.znd");
    // Names come back in lower case and in order. Sub's own file is not listed, as the listing
    // does not descend.
    std::vector<std::string> files = {"b.znd", "kiha.znd", Sjis("表.znd")};
    EXPECT_EQ(l.files, files);
    // The pattern filters files only: "sub" is listed though it does not match "*.znd".
    EXPECT_EQ(l.folders, std::vector<std::string>{"sub"});

    l = ListFolder(driveC() / "windows/zanto", "*.*");
    // The four are the three from before and c.bmp.
    EXPECT_EQ(l.files.size(), 4u) << "every file but the hidden one, the one without a CP932 name and the link";
    // A folder that does not exist gives an empty listing, not an exception.
    EXPECT_TRUE(ListFolder(driveC() / "nowhere", "*.*").files.empty());
}

TEST_F(ListingTest, InsideDriveFollowsLinks) {
    writeFile("windows/a.txt", "a");
    EXPECT_TRUE(InsideDrive(driveC() / "windows/a.txt"));
    EXPECT_TRUE(InsideDrive(driveC()));
    EXPECT_FALSE(InsideDrive(driveC().parent_path()));
    std::filesystem::create_directory_symlink("/", driveC() / "root");
    // As text this path lies below drive C:, but the link resolves it to /etc, so comparing the
    // unresolved paths would wrongly accept it.
    EXPECT_FALSE(InsideDrive(driveC() / "root" / "etc"));
}

}  // namespace
}  // namespace zanto::test
