// Packs that must not be imported as they are, made by the tests themselves with python's
// zipfile: each leaves drive C: byte for byte as it was (a listing of every file's bytes,
// folder and link compared before and after) and says why; members that cannot be imported are
// named, with the control bytes of their names escaped; two imports at once never mix.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/run_zanto.h"

namespace {

namespace fs = std::filesystem;
using zanto::test::ProgramRun;
using zanto::test::ReadText;
using zanto::test::RunZanto;

// What every pack script starts with: a formation whose files are all in C:\WINDOWS\ZANTO\P,
// and an LZH writer (level-2 headers, members stored with -lh0-, a Unix mode in each).
constexpr const char* kPrelude = R"PY(import zipfile, stat, os, struct
FORMATION = "T\r\nC:\\WINDOWS\\ZANTO\\P\\S.WAV\r\nC:\\WINDOWS\\ZANTO\\P\\A.BMP\r\n"

def crc16(data):
    crc = 0
    for b in data:
        crc ^= b
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc

def lzh_member(name, data, mode=0o100644):
    """name: bytes, '/' between folders; data: bytes."""
    folder, _, base = name.rpartition(b'/')
    exts = [b'\x00\0\0', b'\x01' + base]  # the header's CRC first, filled in below
    if folder:
        exts.append(b'\x02' + folder.replace(b'/', b'\xff') + b'\xff')
    exts.append(b'\x50' + struct.pack('<H', mode & 0xffff))
    ext = b''.join(struct.pack('<H', len(e) + 2) + e for e in exts) + b'\0\0'
    size = 24 + len(ext)
    if size % 256 == 0:
        ext, size = ext + b'\0', size + 1
    header = bytearray(struct.pack('<H5sIIIBBHB', size, b'-lh0-', len(data), len(data), 828316800, 0x20, 2,
                                   crc16(data), ord('U')) + ext)
    header[27:29] = struct.pack('<H', crc16(bytes(header)))
    return bytes(header) + data
)PY";

class HostilePackTest : public zanto::test::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        // A drive C: in use: settings, an imported pack, the folders a session makes.
        fs::create_directories(folder / "drive_c/windows/system");
        fs::create_directories(folder / "drive_c/windows/zanto/old");
        std::ofstream(folder / "drive_c/windows/control.ini") << "[ScreenSaver.Zanto]\r\nSpeed=10\r\n";
        std::ofstream(folder / "drive_c/windows/zanto/old/old.znd") << "old\r\n";
    }

    // Runs python3 with `script` in the test's folder, zipfile and stat imported.
    void Python(const std::string& script) const {
        std::ofstream(folder / "make.py") << kPrelude << script;
        ASSERT_EQ(std::system(("cd '" + folder.string() + "' && python3 make.py").c_str()), 0) << script;
    }

    // Every entry below drive C: with its kind and bytes, locks left out.
    std::map<std::string, std::string> Listing() const {
        std::map<std::string, std::string> listing;
        const fs::path root = folder / "drive_c";
        for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
            const std::string name = it->path().lexically_relative(root).string();
            if (name.find(".lock") != std::string::npos) continue;
            if (it->is_symlink()) listing[name] = "link to " + fs::read_symlink(it->path()).string();
            else if (it->is_directory()) listing[name] = "folder";
            else listing[name] = ReadText(it->path());
        }
        return listing;
    }
};

// Each pack is refused whole: the import exits 1, says why, and drive C: is as it was.
TEST_F(HostilePackTest, ARefusedPackLeavesDriveCByteIdentical) {
    struct Case {
        const char* name;
        const char* script;  // makes pack.zip
        const char* shell;   // before the program, in the same shell
        const char* message;
    } cases[] = {
        {"more members than a pack has",
         "with zipfile.ZipFile('pack.zip', 'w') as z:\n"
         "    z.writestr('P/P.ZND', FORMATION)\n"
         "    for i in range(4096): z.writestr('P/%d.BMP' % i, 'x')\n",
         // Refused before a member is read: not one byte can be staged.
         "trap '' XFSZ; ulimit -f 0; ", "zanto: --import: pack.zip: it holds more than 4,096 members, far more than a formation pack has; "
             "nothing was written\n"},
        {"a full disk",
         "with zipfile.ZipFile('pack.zip', 'w', zipfile.ZIP_DEFLATED) as z:\n"
         "    z.writestr('P/P.ZND', FORMATION)\n"
         "    z.writestr('P/S.WAV', 'RIFF')\n"
         "    z.writestr('P/A.BMP', b'B' * 300000)\n",
         // Files are limited to 200 KB, and writing past it fails instead of ending the program.
         "trap '' XFSZ; ulimit -f 400; ", "File too large; nothing was written\n"},
        {"a file of the same name and other bytes",
         "with zipfile.ZipFile('pack.zip', 'w') as z:\n"
         "    z.writestr('P/P.ZND', FORMATION)\n"
         "    z.writestr('P/S.WAV', 'RIFF')\n"
         "    z.writestr('P/A.BMP', 'BM')\n"
         "    z.writestr('old/OLD.ZND', 'new\\r\\nC:\\\\WINDOWS\\\\ZANTO\\\\OLD\\\\OLD.ZND\\r\\n')\n",
         "", "give --replace to replace them\n"},
        {"a folder named as the importer's staging folders, which the next import would remove",
         "with zipfile.ZipFile('pack.zip', 'w') as z:\n"
         "    z.writestr('P.ZND', 'T\\r\\nC:\\\\.ZANTO-IMPORT-ABC123\\\\A.BMP\\r\\n')\n"
         "    z.writestr('A.BMP', 'BM')\n",
         "", "zanto: --import: C:\\.ZANTO-IMPORT-ABC123\\A.BMP lies where the importer keeps its own files (names "
             "that begin with .ZANTO-IMPORT), which a later import would remove; nothing was written\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Python(c.script);
        const std::map<std::string, std::string> before = Listing();
        const std::string command = std::string("cd '") + folder.string() + "' && (" + c.shell + "exec '" +
                                    ZANTO_BINARY + "' --root=drive_c --import pack.zip) 2>&1";
        ProgramRun run;
        FILE* pipe = ::popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
        const int status = ::pclose(pipe);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << run.output;
        const std::string& out = run.output;
        EXPECT_TRUE(out.size() >= std::string(c.message).size() &&
                    out.compare(out.size() - std::string(c.message).size(), std::string::npos, c.message) == 0)
            << out;
        EXPECT_EQ(Listing(), before);
    }
}

// A file that cannot be put in place after others were (its name, 86 kanji, is longer in UTF-8
// than a host file name can be) takes back the import: the files placed go, the file replaced
// comes back, the folder made goes, and the system's reason is given.
TEST_F(HostilePackTest, AFailureWhilePlacingTakesBackEveryFile) {
    fs::create_directories(folder / "drive_c/windows/zanto/p");
    std::ofstream(folder / "drive_c/windows/zanto/p/s.wav") << "old sound";
    Python("long = '\u6f22' * 86 + '.BMP'\n"
           "with zipfile.ZipFile('pack.zip', 'w') as z:\n"
           "    z.writestr('P.ZND', ('T\\r\\nC:\\\\WINDOWS\\\\ZANTO\\\\P\\\\S.WAV\\r\\n'\n"
           "                        'C:\\\\WINDOWS\\\\ZANTO\\\\Q\\\\A.BMP\\r\\n'\n"
           "                        'C:\\\\WINDOWS\\\\ZANTO\\\\Q\\\\' + long + '\\r\\n').encode('cp932'))\n"
           "    z.writestr('S.WAV', 'RIFF new')\n"
           "    z.writestr('A.BMP', 'BM')\n"
           "    z.writestr(long, 'BM long')\n");
    const std::map<std::string, std::string> before = Listing();
    ProgramRun run = RunZanto(folder, "--root=drive_c --import pack.zip --replace");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find(".BMP in place ("), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("): File name too long; nothing was written\n"), std::string::npos) << run.output;
    EXPECT_EQ(Listing(), before);
}

// Members refused at the member limit hold no memory after: 20 of them, 16 MB and a byte each,
// fit an address space of 200 MB (the program needs about 100 MB of it). The sanitizers
// reserve far more address space than that, so the bound means nothing under them.
TEST_F(HostilePackTest, MemoryStaysBoundedWhateverTheMemberCount) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space";
#endif
#endif
    Python("with zipfile.ZipFile('pack.zip', 'w', zipfile.ZIP_DEFLATED) as z:\n"
           "    z.writestr('P/P.ZND', FORMATION)\n"
           "    for i in range(20): z.writestr('P/B%d.BMP' % i, bytes(16 * 1024 * 1024 + 1))\n");
    const std::string command = std::string("cd '") + folder.string() + "' && (ulimit -v 200000; exec '" +
                                ZANTO_BINARY + "' --root=drive_c --import pack.zip) >out.txt 2>&1";
    const int status = std::system(command.c_str());
    const std::string out = ReadText(folder / "out.txt");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << out;
    std::size_t refused = 0;
    for (std::size_t at = 0; (at = out.find("(16 MB, 64 MB in all)\n", at)) != std::string::npos; ++at) ++refused;
    EXPECT_EQ(refused, 20u) << out;
}

// A folder that is a link out of drive C: gets no folder made through it, and the folders made
// for the pack's other files before that was found are removed again.
TEST_F(HostilePackTest, NoFolderIsMadeThroughALinkOutOfDriveC) {
    fs::create_directories(folder / "outside");
    fs::create_directory_symlink(folder / "outside", folder / "drive_c/windows/zanto/q");
    Python("with zipfile.ZipFile('pack.zip', 'w') as z:\n"
           "    z.writestr('P.ZND', 'T\\r\\nC:\\\\WINDOWS\\\\ZANTO\\\\P\\\\S.WAV\\r\\n'\n"
           "                        'C:\\\\WINDOWS\\\\ZANTO\\\\Q\\\\R\\\\A.BMP\\r\\n')\n"
           "    z.writestr('S.WAV', 'RIFF')\n"
           "    z.writestr('A.BMP', 'BM')\n");
    const std::map<std::string, std::string> before = Listing();
    ProgramRun run = RunZanto(folder, "--root=drive_c --import pack.zip");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("zanto: --import: the folder C:\\WINDOWS\\ZANTO\\Q\\R cannot be made inside drive C: ("),
              std::string::npos)
        << run.output;
    EXPECT_TRUE(fs::is_empty(folder / "outside"));
    EXPECT_EQ(Listing(), before);
}

// Members that are not plain files, or whose names are no names, are named and left out of
// either kind of archive; the rest of the pack is imported.
TEST_F(HostilePackTest, SpecialMembersAndBadNamesAreRefusedByName) {
    Python("members = [(b'P/P.ZND', FORMATION.encode(), 0o100644), (b'P/A.BMP', b'BM', 0o100644),\n"
           "           (b'P/S.WAV', b'', stat.S_IFIFO | 0o644), (b'P/TTY.BMP', b'', stat.S_IFCHR | 0o644),\n"
           "           (b'P/DISK.BMP', b'', stat.S_IFBLK | 0o644), (b'P/NUL\\0TAIL.BMP', b'cut', 0o100644),\n"
           "           (b'P/\\x1b[2J\\n.BMP', b'esc', 0o100644)]\n"
           "with open('pack.lzh', 'wb') as f:\n"
           "    for name, data, mode in members: f.write(lzh_member(name, data, mode))\n"
           "    f.write(b'\\0')\n"
           "with zipfile.ZipFile('pack.zip', 'w') as z:\n"
           "    for name, data, mode in members:\n"
           // zipfile cuts a name at NUL: the byte goes in afterwards, in both headers.
           "        i = zipfile.ZipInfo(name.replace(b'\\0', b'#').decode())\n"
           "        i.create_system = 3\n"
           "        i.external_attr = mode << 16\n"
           "        z.writestr(i, data)\n"
           "data = open('pack.zip', 'rb').read().replace(b'NUL#TAIL', b'NUL\\0TAIL')\n"
           "open('pack.zip', 'wb').write(data)\n");
    const std::vector<std::string> expected = {
        "not imported: P/S.WAV: a named pipe (FIFO): special files are not imported",
        "not imported: P/TTY.BMP: a character device: special files are not imported",
        "not imported: P/DISK.BMP: a block device: special files are not imported",
        "not imported: P/NUL: its name holds a NUL byte, where the name would be cut short",
        "not imported: P/\\x1b[2J\\x0a.BMP: its name holds a control character",
        "missing: line 2 of P.ZND names C:\\WINDOWS\\ZANTO\\P\\S.WAV, which is neither in the pack nor on drive C:",
    };
    for (const char* pack : {"pack.lzh", "pack.zip"}) {
        SCOPED_TRACE(pack);
        fs::remove_all(folder / "drive_c/windows/zanto/p");
        ProgramRun run = RunZanto(folder, std::string("--root=drive_c --import ") + pack);
        EXPECT_EQ(run.exitCode, 1);
        for (const std::string& line : expected)
            EXPECT_NE(run.output.find(line + "\n"), std::string::npos) << line << "\n" << run.output;
        EXPECT_EQ(run.output.find('\x1b'), std::string::npos);
        EXPECT_EQ(ReadText(folder / "drive_c/windows/zanto/p/a.bmp"), "BM");
        EXPECT_EQ(std::distance(fs::directory_iterator(folder / "drive_c/windows/zanto/p"), {}), 2);  // P.ZND and A.BMP
    }
}

// A line takes the member whose folders are the line's, whichever comes first in the pack, and
// the import says which other member shares the name.
TEST_F(HostilePackTest, ALineTakesTheMemberOfItsFolder) {
    Python("with zipfile.ZipFile('pack.zip', 'w') as z:\n"
           "    z.writestr('pack/P.ZND', FORMATION)\n"
           "    z.writestr('pack/S.WAV', 'RIFF')\n"
           "    z.writestr('pack/other/A.BMP', 'other')\n"
           "    z.writestr('pack/p/a.bmp', 'mine')\n");
    ProgramRun run = RunZanto(folder, "--root=drive_c --import pack.zip");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("note: line 3 of P.ZND names A.BMP, which several members of the pack are: pack/p/a.bmp "
                              "is taken for it (its folders are most like the line's), not pack/other/A.BMP\n"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("not imported: pack/other/A.BMP: C:\\WINDOWS\\ZANTO\\P\\A.BMP is taken by pack/p/a.bmp\n"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(ReadText(folder / "drive_c/windows/zanto/p/a.bmp"), "mine");
}

// A pack without the files its formation names says which, and that the selected formation
// will fall back; a file that drive C: has already is not missing.
TEST_F(HostilePackTest, FilesTheFormationNamesAndThePackLacksAreNamed) {
    Python("with zipfile.ZipFile('pack.zip', 'w') as z:\n"
           "    z.writestr('P.ZND', FORMATION + 'C:\\\\WINDOWS\\\\ZANTO\\\\\\x1b[2J\\\\A.BMP\\r\\n')\n");
    ProgramRun run = RunZanto(folder, "--root=drive_c --import pack.zip --select");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_EQ(run.output.find('\x1b'), std::string::npos) << run.output;
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "drive_c/windows/zanto"), {}), 2);  // old and p
    for (const char* line : {
             "note: line 4 of P.ZND names C:\\WINDOWS\\ZANTO\\\\x1b[2J\\A.BMP, which holds a control character, as no "
             "name of a file on drive C: does\n",
             "missing: line 2 of P.ZND names C:\\WINDOWS\\ZANTO\\P\\S.WAV, which is neither in the pack nor on drive C:\n",
             "missing: line 3 of P.ZND names C:\\WINDOWS\\ZANTO\\P\\A.BMP, which is neither in the pack nor on drive C:\n",
             "zanto: --select: the formation falls back when it runs: line 2's file is missing, so the built-in sound "
             "plays instead\n",
             "zanto: --select: the formation falls back when it runs: line 3's file is missing, so the built-in "
             "formation runs instead\n",
         })
        EXPECT_NE(run.output.find(line), std::string::npos) << line << run.output;

    std::ofstream(folder / "drive_c/windows/zanto/p/s.wav") << "RIFF";
    std::ofstream(folder / "drive_c/windows/zanto/p/a.bmp") << "BM";
    ProgramRun again = RunZanto(folder, "--root=drive_c --import pack.zip");
    EXPECT_EQ(again.exitCode, 0) << again.output;
    EXPECT_EQ(again.output.find("missing"), std::string::npos) << again.output;
}

// What importers killed before they were done left behind goes at the next import: their
// staging folders in drive C:'s folder and the temporary files once written beside a place.
TEST_F(HostilePackTest, DeadImportersFilesAreRemoved) {
    fs::create_directories(folder / "drive_c/.zanto-import-Ab12Cd");
    std::ofstream(folder / "drive_c/.zanto-import-Ab12Cd/m0") << "staged";
    fs::create_directories(folder / "drive_c/windows/zanto/p");
    std::ofstream(folder / "drive_c/windows/zanto/p/.zanto-import-x9Y8z7") << "half";
    std::ofstream(folder / "drive_c/.zanto-import-kept") << "not an importer's";
    Python("with zipfile.ZipFile('pack.zip', 'w') as z:\n"
           "    z.writestr('P.ZND', FORMATION)\n"
           "    z.writestr('S.WAV', 'RIFF')\n"
           "    z.writestr('A.BMP', 'BM')\n");
    ProgramRun run = RunZanto(folder, "--root=drive_c --import pack.zip");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_FALSE(fs::exists(folder / "drive_c/.zanto-import-Ab12Cd"));
    EXPECT_FALSE(fs::exists(folder / "drive_c/windows/zanto/p/.zanto-import-x9Y8z7"));
    EXPECT_TRUE(fs::exists(folder / "drive_c/.zanto-import-kept"));
    // Nothing of the import's own is left either.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder / "drive_c")) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".zanto-import-kept", ".zanto-import.lock", "windows"}));
}

// An import stopped at any moment of its placing (killed before its first rename, its second,
// ...) is taken back by the next import, of another pack: the files it replaced come back byte
// for byte and the new ones go. Past its last rename it is whole.
TEST_F(HostilePackTest, AnImportStoppedWhilePlacingIsTakenBackByTheNext) {
    fs::create_directories(folder / "drive_c/windows/zanto/p");
    std::ofstream(folder / "drive_c/windows/zanto/p/s.wav") << "old sound";
    std::ofstream(folder / "drive_c/windows/zanto/p/a.bmp") << "old bitmap";
    Python("with zipfile.ZipFile('pack.zip', 'w') as z:\n"
           "    z.writestr('P.ZND', FORMATION)\n"
           "    z.writestr('S.WAV', 'RIFF new')\n"
           "    z.writestr('A.BMP', 'BM new')\n"
           "    z.writestr('B.BMP', 'BM beside')\n"
           "with zipfile.ZipFile('other.zip', 'w') as z:\n"
           "    z.writestr('Q.ZND', 'Q\\r\\nC:\\\\WINDOWS\\\\ZANTO\\\\Q\\\\A.BMP\\r\\n')\n"
           "    z.writestr('A.BMP', 'BM q')\n");
    const std::map<std::string, std::string> before = Listing();
    // Preloaded into the program alone (a sanitizer's run-time then is not the first library).
    const std::string import = std::string("cd '") + folder.string() + "' && ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:verify_asan_link_order=0\" LD_PRELOAD='" +
                               ZANTO_KILL_AT_RENAME + "' ZANTO_TEST_KILL_AT_RENAME=";
    int stopped = 0;
    for (int n = 1; n < 30; ++n) {
        SCOPED_TRACE(n);
        const int status = std::system((import + std::to_string(n) + " exec '" + ZANTO_BINARY +
                                        "' --root=drive_c --import pack.zip --replace >/dev/null 2>&1").c_str());
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            EXPECT_EQ(ReadText(folder / "drive_c/windows/zanto/p/s.wav"), "RIFF new");
            EXPECT_EQ(ReadText(folder / "drive_c/windows/zanto/p/a.bmp"), "BM new");
            EXPECT_EQ(ReadText(folder / "drive_c/windows/zanto/p/b.bmp"), "BM beside");
            break;
        }
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        ++stopped;
        ProgramRun next = RunZanto(folder, "--root=drive_c --import other.zip");
        ASSERT_EQ(next.exitCode, 0) << next.output;
        fs::remove_all(folder / "drive_c/windows/zanto/q");
        EXPECT_EQ(Listing(), before);
    }
    // Killed before each of its six renames: two for each of the two files replaced (aside, then
    // the new one in), one for each of the two new files.
    EXPECT_EQ(stopped, 6);
}

// Two imports at once of packs with the same names and other bytes: one places its pack, the
// other waits for it and then reports the conflict, and drive C: holds one pack whole.
TEST_F(HostilePackTest, TwoImportsAtOnceGiveOneSuccessAndOneConflict) {
    Python("for pack in ('a', 'b'):\n"
           "    with zipfile.ZipFile(pack + '.zip', 'w') as z:\n"
           "        z.writestr('P.ZND', FORMATION)\n"
           "        z.writestr('S.WAV', 'RIFF' + pack * 20000)\n"
           "        for i in range(40): z.writestr('X%d.BMP' % i, pack * 20000)\n"
           "        z.writestr('A.BMP', 'BM' + pack)\n");
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        fs::remove_all(folder / "drive_c/windows/zanto/p");
        const std::string zanto = std::string("'") + ZANTO_BINARY + "' --root=drive_c --import ";
        const std::string command = "cd '" + folder.string() + "' || exit 1; { " + zanto + "a.zip >a.txt 2>&1; echo $? >a.rc; } & " +
                                    "{ " + zanto + "b.zip >b.txt 2>&1; echo $? >b.rc; } & wait";
        ASSERT_EQ(std::system(command.c_str()), 0);
        const std::string a = ReadText(folder / "a.rc"), b = ReadText(folder / "b.rc");
        ASSERT_TRUE((a == "0\n" && b == "1\n") || (a == "1\n" && b == "0\n")) << a << b;
        const std::string winner = a == "0\n" ? "a" : "b", loser = a == "0\n" ? "b.txt" : "a.txt";
        EXPECT_NE(ReadText(folder / loser).find("is there already with other bytes"), std::string::npos)
            << ReadText(folder / loser);
        EXPECT_EQ(ReadText(folder / "drive_c/windows/zanto/p/a.bmp"), "BM" + winner);
        EXPECT_EQ(ReadText(folder / "drive_c/windows/zanto/p/x39.bmp"), std::string(20000, winner[0]));
    }
}

}  // namespace
