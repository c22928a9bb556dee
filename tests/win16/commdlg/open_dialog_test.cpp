// The Open dialog driven as a user drives it, with keys and clicks that the modal loop takes,
// and the checks GetOpenFileName makes before it shows anything.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include "host/png.h"
#include "common/cp932.h"
#include "kernel/dospath.h"
#include "kernel/farptr.h"
#include "support/trace_line.h"
#include "win16/commdlg.h"
#include "win16/listbox.h"
#include "win16/user/dialog_fixture.h"

namespace zanto::test {
namespace {

// Queues keys and clicks first and then calls GetOpenFileName, which takes them from the queue and
// returns only once the dialog has ended, so input has to be in place before the call unless a
// hook adds it. Each test starts from a Picker, a block that is already valid, and changes just
// what it is about. Tests that look inside the running dialog go through watch(), which routes the
// dialog's messages to a lambda held in one static function. Results are read from the block, the
// extended error, the current DOS folder and the trace. The files made in SetUp are what the lists
// and the picks refer to.
std::string Sjis(std::string_view utf8) { return *win16::Utf8ToCp932(utf8); }

// The ids of the dialog's controls, the platform's.
constexpr SHORT kEdt1 = 0x480, kLst1 = 0x460, kLst2 = 0x461, kCmb1 = 0x470, kChx1 = 0x410, kStc1 = 0x440;

// The block the way the saver fills it.
struct Picker {
    // Owns the bytes that ofn.lpstrFilter points at, as the arrays below do for the other
    // pointers. A copied Picker would still point into the first one, so use each where it was
    // made and keep it alive through the call.
    std::string filter;
    char file[256] = {};
    char title[256] = {};
    char initialDir[256] = "C:\\WINDOWS\\zanto";
    OPENFILENAME ofn;

    Picker() {
        filter = Sjis("列車ﾃﾞｰﾀﾌｧｲﾙ(*.ZND)|*.ZND|ﾃﾞｰﾀ ﾌｧｲﾙ (*.dat)|*.dat|全てのﾌｧｲﾙ (*.*)|*.*|");
        // The bars stand in for the zero bytes of the filter list, which a plain literal could not
        // carry through the conversion. The last bar becomes one zero and the string's own
        // terminator the second, and that pair ends the list.
        for (char& c : filter)
            if (c == '|') c = 0;
        // One of the two sizes the call accepts; the other is sizeof(OPENFILENAME).
        ofn.lStructSize = 72;
        ofn.lpstrFilter = filter.c_str();
        // Counts from 1, while the combo box selection counts from 0.
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = file;
        ofn.nMaxFile = sizeof file;
        ofn.lpstrFileTitle = title;
        ofn.nMaxFileTitle = sizeof title;
        ofn.lpstrInitialDir = initialDir;
        ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    }
};

// What the hook of a test does with the dialog's messages; nothing when unset.
std::function<void(HWND, UINT, WPARAM, LPARAM)>& Watch() {
    // A hook is a plain function pointer and cannot carry a lambda's captures, so the lambda waits
    // here, one for the whole process.
    static std::function<void(HWND, UINT, WPARAM, LPARAM)> watch;
    return watch;
}
UINT CALLBACK WatchHook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Calling an empty std::function throws, hence the test first. The 0 returned below lets the
    // dialog go on to handle the message itself.
    if (Watch()) Watch()(dialog, message, wParam, lParam);
    return 0;
}

class OpenDialogTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // The names differ in case and are not made in alphabetical order, so the tests can tell
        // that the list is lower-cased and sorted. The paths are relative to the root of drive C.
        writeFile("windows/zanto/kiha.znd", "Kiha\r\n");
        writeFile("windows/zanto/EF65.ZND", "EF65\r\n");
        writeFile("windows/zanto/readme.dat", "x");
        writeFile("windows/zanto/car.bmp", "BM");
        // Also creates the "more" folder that the folder tests enter.
        writeFile("windows/zanto/more/x.znd", "x");
        writeFile("windows/win.ini", "");
    }
    void TearDown() override {
        // The lambda holds references to locals of the test body, which are gone by now. It is
        // dropped before the base class tears down, so a late message cannot reach them.
        Watch() = nullptr;
        DialogTest::TearDown();
    }
    // Lets the test's hook see the dialog's messages.
    void watch(Picker& p, std::function<void(HWND, UINT, WPARAM, LPARAM)> f) {
        // Replaces a lambda set earlier; a test that needs both has to chain them itself. The hook
        // is called only for a block that went through here, as the flag and the function are set
        // together.
        Watch() = std::move(f);
        p.ofn.Flags |= OFN_ENABLEHOOK;
        p.ofn.lpfnHook = WatchHook;
    }
    // Alt with a letter, then Alt let go (a key without it), so that typing goes on as text.
    void alt(char letter) {
        // The virtual-key code of a letter is its upper-case character, so pass 'N', not 'n'.
        key(static_cast<WPARAM>(letter), false, true);
        key(VK_SHIFT);
    }
    bool opened() const {
        // Searches the whole trace, so it tells that some Open dialog was shown, not which call
        // showed it.
        return trace().find(TraceLine(TraceEvent::DialogOpen, "commdlg-open")) != std::string::npos;
    }
    static std::string Text(HWND dialog, SHORT id) {
        // Zeroed, so that a control without text gives an empty string.
        char buffer[300] = {};
        GetDlgItemText(dialog, id, buffer, sizeof buffer);
        return buffer;
    }
    static std::vector<std::string> Items(HWND dialog, SHORT id) {
        std::vector<std::string> items;
        // An error comes back as -1, which skips the loop and gives an empty vector.
        auto n = SendDlgItemMessage(dialog, id, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < n; ++i) {
            char buffer[300] = {};
            // The message parameter cannot hold a host pointer, so the buffer's address is
            // converted to a far pointer first.
            SendDlgItemMessage(dialog, id, LB_GETTEXT, static_cast<WPARAM>(i), PtrToLParam(buffer));
            items.emplace_back(buffer);
        }
        return items;
    }
};

TEST_F(OpenDialogTest, TypingANameAndEnterPicksIt) {
    Picker p;
    // The name field opens with the pattern "*.ZND" in it, and what is typed takes its place.
    type("kiha.znd");
    key(VK_RETURN);
    ASSERT_TRUE(GetOpenFileName(&p.ofn));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_STREQ(p.file, "C:\\WINDOWS\\ZANTO\\KIHA.ZND");
    EXPECT_STREQ(p.title, "KIHA.ZND");
    // "C:\" is 3 characters, "WINDOWS\" 8 and "ZANTO\" 6, so the name starts at 17. "KIHA." is 5
    // more, which puts the extension at 22.
    EXPECT_EQ(p.ofn.nFileOffset, 17);
    EXPECT_EQ(p.ofn.nFileExtension, 22);
    EXPECT_EQ(p.ofn.nFilterIndex, 1u);
    EXPECT_NE(trace().find(TraceLine(TraceEvent::DialogOpen, "commdlg-open")), std::string::npos);
    // The number after the name is the dialog's result: 1 for a pick, 0 for Cancel.
    EXPECT_NE(trace().find(TraceLine(TraceEvent::DialogEnd, "commdlg-open 1")), std::string::npos);
}

TEST_F(OpenDialogTest, EscapeCancelsWithoutAnError) {
    Picker p;
    std::strcpy(p.file, "kiha.znd");
    type("more");
    key(VK_RETURN);  // goes into the folder first
    key(VK_ESCAPE);
    EXPECT_FALSE(GetOpenFileName(&p.ofn));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_STREQ(p.file, "kiha.znd") << "the buffer is left as it was";
    EXPECT_STREQ(p.title, "");
    EXPECT_EQ(kernel::CurrentDosDir(), "C:\\WINDOWS") << "Cancel leaves the current folder as it was";
    EXPECT_NE(trace().find(TraceLine(TraceEvent::DialogEnd, "commdlg-open 0")), std::string::npos);
}

TEST_F(OpenDialogTest, ItOpensAsTheSaverAsksAndOwnerIsDisabled) {
    HWND owner = CreateWindow("STATIC", "owner", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, HWND(), HMENU(), HINSTANCE(), nullptr);
    Picker p;
    p.ofn.hwndOwner = owner;
    bool seen = false;
    watch(p, [&](HWND d, UINT m, WPARAM, LPARAM) {
        // By the time the hook gets this message the dialog has filled its controls, so their
        // contents can be checked here.
        if (m != WM_INITDIALOG) return;
        seen = true;
        char caption[64] = {};
        GetWindowText(d, caption, sizeof caption);
        EXPECT_EQ(std::string(caption), Sjis("ファイルを開く"));
        EXPECT_EQ(GetWindow(d, GW_OWNER), owner);
        // The folder and the lists are shown in lower case, while the path handed back is in upper
        // case.
        EXPECT_EQ(Text(d, kStc1), "c:\\windows\\zanto");
        EXPECT_EQ(Text(d, kEdt1), "*.ZND") << "an empty name shows the pattern";
        EXPECT_EQ(Items(d, kLst1), (std::vector<std::string>{"ef65.znd", "kiha.znd"}));
        // The order is fixed: the parent, then the subfolders, then the drives. The tests that
        // move with Home, Down and End rely on it.
        EXPECT_EQ(Items(d, kLst2), (std::vector<std::string>{"[..]", "[more]", "[-c-]"}));
        EXPECT_EQ(SendDlgItemMessage(d, kCmb1, CB_GETCOUNT, 0, 0), 3);
        EXPECT_EQ(SendDlgItemMessage(d, kCmb1, CB_GETCURSEL, 0, 0), 0);
        EXPECT_FALSE(GetWindowLong(GetDlgItem(d, kChx1), GWL_STYLE) & WS_VISIBLE) << "OFN_HIDEREADONLY";
    });
    bool ownerDisabled = false;
    // Copied out first, because the assignment below overwrites the stored function. The wrapper
    // then calls the copy, so the checks at WM_INITDIALOG still run.
    auto initial = Watch();
    Watch() = [&, initial](HWND d, UINT m, WPARAM w, LPARAM l) {
        initial(d, m, w, l);
        // Esc reaches the hook as this command before the dialog ends, so the owner must still be
        // disabled here. WPARAM carries the bare control id; the notification code travels in
        // LPARAM.
        if (m == WM_COMMAND && w == IDCANCEL) ownerDisabled = !IsWindowEnabled(owner);
    };
    key(VK_ESCAPE);
    EXPECT_FALSE(GetOpenFileName(&p.ofn));
    EXPECT_TRUE(seen);
    EXPECT_TRUE(ownerDisabled) << "while the dialog runs";
    EXPECT_TRUE(IsWindowEnabled(owner)) << "after it";
}

TEST_F(OpenDialogTest, TitleAndReadOnlyBox) {
    Picker p;
    std::string title = Sjis("編成ファイル");
    p.ofn.lpstrTitle = title.c_str();
    // Leaves out OFN_HIDEREADONLY, so the box is visible, and sets OFN_READONLY, so it starts
    // checked.
    p.ofn.Flags = OFN_FILEMUSTEXIST | OFN_READONLY;
    watch(p, [&](HWND d, UINT m, WPARAM, LPARAM) {
        if (m != WM_INITDIALOG) return;
        char caption[64] = {};
        GetWindowText(d, caption, sizeof caption);
        EXPECT_EQ(std::string(caption), title);
        EXPECT_TRUE(GetWindowLong(GetDlgItem(d, kChx1), GWL_STYLE) & WS_VISIBLE);
        EXPECT_EQ(IsDlgButtonChecked(d, kChx1), 1u);
    });
    type("kiha.znd");
    alt('R');  // Alt+R clears the read-only box
    alt('N');  // back to the name
    // Coming back by Alt+N selects the field's text, so this replaces the first name. Appended, it
    // would read "kiha.zndkiha.znd", which does not exist.
    type("kiha.znd");
    key(VK_RETURN);
    ASSERT_TRUE(GetOpenFileName(&p.ofn));
    // The final state of the box is written back into the block's flags.
    EXPECT_FALSE(p.ofn.Flags & OFN_READONLY);
}

// Errors that stop GetOpenFileName before it shows anything.
TEST_F(OpenDialogTest, ErrorCodesBeforeTheDialog) {
    // A real instance whose module has no template 1536, so the lookup fails and not the check for
    // an instance.
    HINSTANCE other = load({});
    // Each change spoils one thing in a block that is otherwise good, so the error can come from
    // nothing else.
    struct Case {
        const char* name;
        std::function<void(Picker&)> change;
        DWORD error;
    } cases[] = {
        {"size 0", [](Picker& p) { p.ofn.lStructSize = 0; }, CDERR_STRUCTSIZE},
        {"size 76", [](Picker& p) { p.ofn.lStructSize = 76; }, CDERR_STRUCTSIZE},
        {"hook flag without hook", [](Picker& p) { p.ofn.Flags |= OFN_ENABLEHOOK; }, CDERR_NOHOOK},
        {"template flag without name", [](Picker& p) { p.ofn.Flags |= OFN_ENABLETEMPLATE; }, CDERR_NOTEMPLATE},
        {"template without instance",
         [](Picker& p) {
             // The template cases climb the checks in order: no name, then a name without an
             // instance, then both without a matching resource. The case before lacks the instance
             // too, yet reports the name, so the name is checked first.
             p.ofn.Flags |= OFN_ENABLETEMPLATE;
             p.ofn.lpTemplateName = "FILEOPEN";
         },
         CDERR_NOHINSTANCE},
        {"template not in the module",
         [&](Picker& p) {
             p.ofn.Flags |= OFN_ENABLETEMPLATE;
             p.ofn.hInstance = other;
             p.ofn.lpTemplateName = MAKEINTRESOURCE(1536);
         },
         CDERR_FINDRESFAILURE},
        {"no file buffer", [](Picker& p) { p.ofn.lpstrFile = nullptr; }, FNERR_BUFFERTOOSMALL},
        {"file buffer of 0", [](Picker& p) { p.ofn.nMaxFile = 0; }, FNERR_BUFFERTOOSMALL},
        {"bar in the name", [](Picker& p) { std::strcpy(p.file, "a|b.znd"); }, FNERR_INVALIDFILENAME},
        {"angle in the name", [](Picker& p) { std::strcpy(p.file, "a<b.znd"); }, FNERR_INVALIDFILENAME},
        {"quotes in the name", [](Picker& p) { std::strcpy(p.file, "\"a.znd\""); }, FNERR_INVALIDFILENAME},
        {"host path", [](Picker& p) { std::strcpy(p.file, "/etc/passwd"); }, FNERR_INVALIDFILENAME},
        {"wildcard folder", [](Picker& p) { std::strcpy(p.file, "C:\\W*\\a.znd"); }, FNERR_INVALIDFILENAME},
        {"name without end",
         [](Picker& p) {
             // All 256 bytes are 'a' with no zero among them, so the check has to stop at nMaxFile
             // and not run on past the array.
             std::memset(p.file, 'a', sizeof p.file);
         },
         FNERR_INVALIDFILENAME},
    };
    for (const Case& c : cases) {
        Picker p;
        c.change(p);
        // No key is queued for these cases. A dialog shown by mistake would end as a cancel with
        // error 0, which the next check would catch.
        EXPECT_FALSE(GetOpenFileName(&p.ofn)) << c.name;
        EXPECT_EQ(CommDlgExtendedError(), c.error) << c.name;
        EXPECT_FALSE(opened()) << c.name << ": no dialog";
    }
    EXPECT_EQ(kernel::CurrentDosDir(), "C:\\WINDOWS");
}

TEST_F(OpenDialogTest, BothSizesOfTheBlockAreTaken) {
    // Every pass queues its own keys, since the call before used up its input.
    for (DWORD size : {DWORD{72}, static_cast<DWORD>(sizeof(OPENFILENAME))}) {
        Picker p;
        p.ofn.lStructSize = size;
        type("kiha.znd");
        key(VK_RETURN);
        EXPECT_TRUE(GetOpenFileName(&p.ofn)) << size;
    }
}

TEST_F(OpenDialogTest, BufferTooSmallForThePathGivesTheSizeNeeded) {
    Picker p;
    // The array stays 256 bytes long; only the size told to the dialog shrinks.
    p.ofn.nMaxFile = 10;
    type("kiha.znd");
    key(VK_RETURN);
    EXPECT_FALSE(GetOpenFileName(&p.ofn));
    EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
    // The size needed comes back in the first two bytes of the buffer, low byte first. The path
    // has 25 characters, so with its terminator the bytes are 26 and 0. The casts keep a byte of
    // 128 or more from turning negative.
    auto needed = static_cast<unsigned>(static_cast<unsigned char>(p.file[0]) | (static_cast<unsigned char>(p.file[1]) << 8));
    EXPECT_EQ(needed, std::strlen("C:\\WINDOWS\\ZANTO\\KIHA.ZND") + 1);

    // Exactly large enough is enough.
    Picker q;
    q.ofn.nMaxFile = static_cast<DWORD>(needed);
    type("kiha.znd");
    key(VK_RETURN);
    EXPECT_TRUE(GetOpenFileName(&q.ofn));
    EXPECT_STREQ(q.file, "C:\\WINDOWS\\ZANTO\\KIHA.ZND");
}

TEST_F(OpenDialogTest, ShortTitleBufferTakesWhatFits) {
    Picker p;
    // The size includes the terminator, so 5 leaves room for four characters of "KIHA.ZND". The
    // cut is no failure; the call still succeeds.
    p.ofn.nMaxFileTitle = 5;
    type("kiha.znd");
    key(VK_RETURN);
    ASSERT_TRUE(GetOpenFileName(&p.ofn));
    EXPECT_STREQ(p.title, "KIHA");
    Picker q;
    q.ofn.lpstrFileTitle = nullptr;
    type("kiha.znd");
    key(VK_RETURN);
    EXPECT_TRUE(GetOpenFileName(&q.ofn)) << "no title buffer is no error";
}

TEST_F(OpenDialogTest, TypedPatternRefiltersTheList) {
    Picker p;
    std::vector<std::string> listed;
    watch(p, [&](HWND d, UINT m, WPARAM w, LPARAM) {
        // Overwritten at each command from the file list, so it ends up with the list as it was at
        // the last one.
        if (m == WM_COMMAND && w == kLst1) listed = Items(d, kLst1);
    });
    type("*.bmp");
    // Enter on a pattern refills the list and leaves the dialog open; the later Enter, on a file
    // name, closes it.
    key(VK_RETURN);
    key(VK_TAB);   // to the file list
    key(VK_HOME);  // its first file goes into the name field
    key(VK_RETURN);
    ASSERT_TRUE(GetOpenFileName(&p.ofn));
    EXPECT_STREQ(p.file, "C:\\WINDOWS\\ZANTO\\CAR.BMP");
    EXPECT_EQ(listed, std::vector<std::string>{"car.bmp"});
}

TEST_F(OpenDialogTest, FilterIndexPicksThePatternAndIsWrittenBack) {
    struct Case {
        DWORD index;
        // The file that sorts first under the pattern. For index 3 that is car.bmp, ahead of
        // ef65.znd, kiha.znd and readme.dat.
        const char* first;
        DWORD after;
    } cases[] = {
        {2, "C:\\WINDOWS\\ZANTO\\README.DAT", 2},
        {3, "C:\\WINDOWS\\ZANTO\\CAR.BMP", 3},
        {0, "C:\\WINDOWS\\ZANTO\\EF65.ZND", 1},  // out of range: the first pair
        {9, "C:\\WINDOWS\\ZANTO\\EF65.ZND", 1},
    };
    for (const Case& c : cases) {
        Picker p;
        p.ofn.nFilterIndex = c.index;
        key(VK_TAB);
        key(VK_HOME);
        key(VK_RETURN);
        ASSERT_TRUE(GetOpenFileName(&p.ofn)) << c.index;
        EXPECT_STREQ(p.file, c.first) << c.index;
        EXPECT_EQ(p.ofn.nFilterIndex, c.after) << c.index;
    }
}

TEST_F(OpenDialogTest, ChoosingAnotherFileTypeInTheList) {
    Picker p;
    alt('T');  // Alt+T: the list of file types
    // One step down from pair 1 lands on pair 2, the index expected at the end.
    key(VK_DOWN);           // the .dat pair
    alt('N');  // Alt+N: the name field, which shows the new pattern
    key(VK_TAB);
    key(VK_HOME);
    key(VK_RETURN);
    ASSERT_TRUE(GetOpenFileName(&p.ofn));
    EXPECT_STREQ(p.file, "C:\\WINDOWS\\ZANTO\\README.DAT");
    EXPECT_EQ(p.ofn.nFilterIndex, 2u);
}

TEST_F(OpenDialogTest, TypedFolderNameGoesThere) {
    Picker p;
    type("more");
    // A folder's name is entered and not returned, and the next name typed is looked up inside it.
    key(VK_RETURN);
    type("x.znd");
    key(VK_RETURN);
    ASSERT_TRUE(GetOpenFileName(&p.ofn));
    EXPECT_STREQ(p.file, "C:\\WINDOWS\\ZANTO\\MORE\\X.ZND");
    EXPECT_EQ(kernel::CurrentDosDir(), "C:\\WINDOWS\\ZANTO\\MORE") << "the platform kept the folder chosen";
}

TEST_F(OpenDialogTest, FolderListGoesDownAndUp) {
    Picker p;
    std::vector<std::string> folders;
    watch(p, [&](HWND d, UINT m, WPARAM w, LPARAM) {
        // The hook sees the command before the dialog acts on it, so each entry is the folder in
        // which Enter was pressed, not the one it leads to. Four Enters give four entries, the
        // last one for the pick in C:\WINDOWS.
        if (m == WM_COMMAND && w == IDOK) folders.push_back(Text(d, kStc1));
    });
    key(VK_TAB);
    key(VK_TAB);   // the folder list
    key(VK_HOME);  // [..]
    key(VK_DOWN);  // [more]
    key(VK_RETURN);
    key(VK_HOME);  // [..]
    key(VK_RETURN);
    key(VK_HOME);
    key(VK_RETURN);  // up once more: C:\WINDOWS
    alt('N');
    type("win.ini");
    key(VK_RETURN);
    // Set after the keys are queued, which is still in time: nothing reads the block until the
    // call starts.
    p.ofn.nFilterIndex = 3;
    ASSERT_TRUE(GetOpenFileName(&p.ofn)) << trace();
    EXPECT_STREQ(p.file, "C:\\WINDOWS\\WIN.INI");
    EXPECT_EQ(folders, (std::vector<std::string>{"c:\\windows\\zanto", "c:\\windows\\zanto\\more", "c:\\windows\\zanto",
                                                 "c:\\windows"}));
}

TEST_F(OpenDialogTest, DriveEntryGoesToTheRoot) {
    // Lies in the root of C:, two levels above the starting folder.
    writeFile("top.znd", "t");
    Picker p;
    key(VK_TAB);
    key(VK_TAB);
    key(VK_END);  // [-c-]
    // The drive entry leads to the root even though the dialog is already on that drive.
    key(VK_RETURN);
    alt('N');
    type("top.znd");
    key(VK_RETURN);
    ASSERT_TRUE(GetOpenFileName(&p.ofn));
    EXPECT_STREQ(p.file, "C:\\TOP.ZND");
    EXPECT_EQ(p.ofn.nFileOffset, 3);
}

TEST_F(OpenDialogTest, DoubleClickOnAFilePicksIt) {
    Picker p;
    watch(p, [&](HWND d, UINT m, WPARAM, LPARAM) {
        if (m != WM_INITDIALOG) return;
        // The clicks are queued from here because the list has no position on the screen until the
        // dialog exists.
        RECT r;
        GetWindowRect(GetDlgItem(d, kLst1), &r);
        // The second line of the list: kiha.znd, below ef65.znd.
        click(r.left + 20, r.top + 1 + 16 + 8);
        // At the very same point as the click before, so that the two count as a double click. The
        // offset 1 + 16 + 8 = 25 passes the first 16-pixel line and lands halfway down the second.
        click(r.left + 20, r.top + 1 + 16 + 8);
    });
    ASSERT_TRUE(GetOpenFileName(&p.ofn));
    EXPECT_STREQ(p.file, "C:\\WINDOWS\\ZANTO\\KIHA.ZND");
}

TEST_F(OpenDialogTest, MissingFileShowsABoxAndTheDialogStays) {
    Picker p;
    type("nothere.znd");
    key(VK_RETURN);
    key(VK_RETURN);  // OK in the message box
    // The dialog still holds the refused name, and typing replaces it.
    type("kiha.znd");
    key(VK_RETURN);
    ASSERT_TRUE(GetOpenFileName(&p.ofn));
    EXPECT_STREQ(p.file, "C:\\WINDOWS\\ZANTO\\KIHA.ZND");
    // The search text stops before the closing quote, so it matches the caption and the beginning
    // of the message.
    EXPECT_NE(trace().find(TraceLine(TraceEvent::MessageBox, "\"ファイルを開く\" \"nothere.znd\\nファイルが見つかりません。")),
              std::string::npos)
        << trace();
}

TEST_F(OpenDialogTest, MissingFolderAndBadNamesShowBoxes) {
    // The flags of a case show which checks depend on them: a bad name, or a pattern in a missing
    // folder, is refused even with none set.
    struct Case {
        const char* typed;
        const char* says;
        DWORD flags;
    } cases[] = {
        {"nodir\\a.znd", "パスが見つかりません。", OFN_PATHMUSTEXIST},
        {"D:\\a.znd", "パスが見つかりません。", OFN_PATHMUSTEXIST},
        {"/etc/passwd", "ファイル名が正しくありません。", 0},
        {"a>b", "ファイル名が正しくありません。", 0},
        {"nodir\\*.znd", "パスが見つかりません。", 0},
    };
    for (const Case& c : cases) {
        Picker p;
        // Replaces the Picker's flags, so OFN_FILEMUSTEXIST is off and the complaint about a path
        // cannot come from the check for the file.
        p.ofn.Flags = c.flags | OFN_HIDEREADONLY;
        type(c.typed);
        key(VK_RETURN);
        key(VK_RETURN);  // the box
        key(VK_ESCAPE);  // the dialog is still there to cancel
        EXPECT_FALSE(GetOpenFileName(&p.ofn)) << c.typed;
        // A refusal shown in a box leaves no error behind; once the user cancels, the call reports
        // a plain cancel.
        EXPECT_EQ(CommDlgExtendedError(), 0u) << c.typed;
        // The box shows what was typed, then why (the trace escapes '\\' and LF).
        std::string typed;
        for (char ch : std::string_view(c.typed)) typed += ch == '\\' ? std::string("\\\\") : std::string(1, ch);
        EXPECT_NE(trace().find("\"" + typed + "\\n" + c.says), std::string::npos) << c.typed << "\n" << trace();
        EXPECT_EQ(trace().find("commdlg-open 1"), std::string::npos) << c.typed;
    }
}

TEST_F(OpenDialogTest, NothingLeadsOutOfDriveC) {
    // Sits next to the host folder that serves as drive C, so no DOS path names it.
    std::filesystem::path outside = driveC().parent_path() / "secret.znd";
    { std::ofstream(outside) << "secret"; }
    // The link itself is inside the starting folder, but its target is not. It is refused as a bad
    // name, unlike the path typed later, which is simply not found.
    std::filesystem::create_symlink(outside, driveC() / "windows/zanto/link.znd");
    Picker p;
    type("link.znd");
    key(VK_RETURN);
    key(VK_RETURN);  // the box
    // The starting folder is two levels deep, so two of the four steps up have nowhere to go. The
    // path comes to C:\SECRET.ZND, which does not exist.
    type("..\\..\\..\\..\\secret.znd");  // ".." stops at the root of C:
    key(VK_RETURN);
    key(VK_RETURN);
    key(VK_ESCAPE);
    EXPECT_FALSE(GetOpenFileName(&p.ofn));
    EXPECT_STREQ(p.file, "");
    EXPECT_NE(trace().find("\"link.znd\\nファイル名が正しくありません。"), std::string::npos) << trace();
    EXPECT_NE(trace().find("\"..\\\\..\\\\..\\\\..\\\\secret.znd\\nファイルが見つかりません。"), std::string::npos) << trace();
}

TEST_F(OpenDialogTest, WithoutMustExistANewNameIsTaken) {
    Picker p;
    p.ofn.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
    // Added because the typed name has no extension: "new" becomes NEW.ZND.
    p.ofn.lpstrDefExt = "ZND";
    type("new");
    key(VK_RETURN);
    ASSERT_TRUE(GetOpenFileName(&p.ofn));
    EXPECT_STREQ(p.file, "C:\\WINDOWS\\ZANTO\\NEW.ZND");
    // 17 characters of folder and the 4 of "NEW." come before the extension.
    EXPECT_EQ(p.ofn.nFileExtension, 21);
}

TEST_F(OpenDialogTest, DefaultExtensionFindsAnExistingFile) {
    Picker p;
    p.ofn.lpstrDefExt = "znd";
    // No file is called just "kiha", so with OFN_FILEMUSTEXIST set the pick succeeds only if the
    // extension is added before the file is looked for.
    type("kiha");
    key(VK_RETURN);
    ASSERT_TRUE(GetOpenFileName(&p.ofn));
    EXPECT_STREQ(p.file, "C:\\WINDOWS\\ZANTO\\KIHA.ZND");
}

TEST_F(OpenDialogTest, StartingFolder) {
    struct Case {
        // With a null, missing or host-style folder the dialog starts in the current one,
        // C:\WINDOWS.
        const char* initialDir;
        // A full path here also supplies the starting folder when no other is given.
        const char* initialFile;
        const char* typed;
        const char* picked;
    } cases[] = {
        {nullptr, "", "win.ini", "C:\\WINDOWS\\WIN.INI"},
        {"C:\\NOWHERE", "", "win.ini", "C:\\WINDOWS\\WIN.INI"},
        {"/tmp", "", "win.ini", "C:\\WINDOWS\\WIN.INI"},
        {"c:\\windows\\ZANTO\\more", "", "x.znd", "C:\\WINDOWS\\ZANTO\\MORE\\X.ZND"},
        {nullptr, "C:\\WINDOWS\\ZANTO\\MORE\\x.znd", nullptr, "C:\\WINDOWS\\ZANTO\\MORE\\X.ZND"},
        {"C:\\WINDOWS\\ZANTO", "kiha.znd", nullptr, "C:\\WINDOWS\\ZANTO\\KIHA.ZND"},
    };
    for (const Case& c : cases) {
        Picker p;
        p.ofn.nFilterIndex = 3;
        p.ofn.lpstrInitialDir = c.initialDir;
        std::strcpy(p.file, c.initialFile);
        // With nothing typed, Enter accepts the name that the block brought in.
        if (c.typed) type(c.typed);
        key(VK_RETURN);
        ASSERT_TRUE(GetOpenFileName(&p.ofn)) << c.picked;
        EXPECT_STREQ(p.file, c.picked);
        // A pick leaves the current folder where the file was found. The cases that fall back to
        // the current folder need it put back.
        kernel::SetCurrentDosDir("C:\\WINDOWS");
    }
}

TEST_F(OpenDialogTest, NoChangeDirKeepsTheCurrentFolder) {
    Picker p;
    p.ofn.Flags |= OFN_NOCHANGEDIR;
    // The path goes through a subfolder, so a change of folder would show. The full path is
    // returned all the same.
    type("more\\x.znd");
    key(VK_RETURN);
    ASSERT_TRUE(GetOpenFileName(&p.ofn));
    EXPECT_STREQ(p.file, "C:\\WINDOWS\\ZANTO\\MORE\\X.ZND");
    EXPECT_EQ(kernel::CurrentDosDir(), "C:\\WINDOWS");
}

TEST_F(OpenDialogTest, SessionEndingUnderTheDialogIsACancel) {
    Picker p;
    // No key or click is queued, so nothing the user does ends this dialog.
    EXPECT_FALSE(GetOpenFileName(&p.ofn));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
}

// More files than the far-pointer table has selectors: each one added to the list is converted
// (LB_ADDSTRING), and the dialog's state, which its window long keeps, stays its own through them.
TEST_F(OpenDialogTest, AFolderOfTwentyThousandFilesIsListedAndAPickWorks) {
    for (int i = 0; i < 20000; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "f%05d.znd", i);
        // The temporary stream closes at the end of the statement, so the loop does not keep
        // thousands of files open.
        std::ofstream(driveC() / "windows" / "zanto" / name) << "x";
    }
    Picker p;
    LRESULT count = 0;
    std::vector<std::string> shown;
    watch(p, [&](HWND d, UINT m, WPARAM, LPARAM) {
        if (m != WM_INITDIALOG) return;
        count = SendDlgItemMessage(d, kLst1, LB_GETCOUNT, 0, 0);
        // ef65.znd sorts before the numbered files and kiha.znd after them, so file n stands at n
        // + 1: f12345.znd at 12346, f19999.znd at 20000. With these two the count is 20002.
        for (WPARAM i : {0, 1, 12346, 20000, 20001}) {
            char buffer[32] = {};
            SendDlgItemMessage(d, kLst1, LB_GETTEXT, i, PtrToLParam(buffer));
            shown.emplace_back(buffer);
        }
    });
    key(VK_TAB);
    key(VK_END);  // the last file goes into the name field
    alt('T');
    key(VK_DOWN);  // the .dat pair: the list is filled again
    // Up returns to pair 1, which is why the index written back is 1.
    key(VK_UP);    // and once more with the 20,000
    alt('N');
    type("f12345.znd");
    key(VK_RETURN);
    ASSERT_TRUE(GetOpenFileName(&p.ofn)) << CommDlgExtendedError();
    EXPECT_STREQ(p.file, "C:\\WINDOWS\\ZANTO\\F12345.ZND");
    EXPECT_EQ(p.ofn.nFilterIndex, 1u);
    EXPECT_EQ(count, 20002);
    EXPECT_EQ(shown, (std::vector<std::string>{"ef65.znd", "f00000.znd", "f12345.znd", "f19999.znd", "kiha.znd"}));
}

// A hook may keep the block that its WM_INITDIALOG brings and read it at any later message.
TEST_F(OpenDialogTest, TheHookKeepsTheBlockItWasGiven) {
    Picker p;
    p.ofn.lCustData = 0x12345678;
    LPARAM given = 0;
    DWORD read = 0;
    // Each byte has an address of its own, so converting them all asks for more far pointers than
    // the 7167 that can be kept at once.
    std::vector<char> pool(20000);
    watch(p, [&](HWND, UINT m, WPARAM w, LPARAM l) {
        if (m == WM_INITDIALOG) {
            // Only the number is stored. The pointer behind it has to outlast the conversions that
            // follow.
            given = l;
            for (char& c : pool) PtrToLParam(&c);  // what a busy program converts meanwhile
        } else if (m == WM_COMMAND && w == IDOK) {
            // If the far pointer no longer led anywhere, read would stay 0 and the last check
            // would fail.
            if (auto* block = static_cast<const OPENFILENAME*>(LParamToPtr(given))) read = block->lCustData;
        }
    });
    type("kiha.znd");
    key(VK_RETURN);
    ASSERT_TRUE(GetOpenFileName(&p.ofn));
    EXPECT_EQ(read, 0x12345678u);
}

// The dialog keeps its own state through a far pointer; with no selector left to keep, it does
// not open and says so.
TEST_F(OpenDialogTest, NoSelectorLeftToKeepIsADialogFailure) {
    std::vector<char> targets(7167);
    // Declared after the targets, so it is destroyed before them.
    std::vector<kernel::KeptLong> kept(7167);
    // Each of the 7167 must be granted, so that the dialog's own request is the one that finds the
    // table full.
    for (std::size_t i = 0; i < kept.size(); ++i) ASSERT_TRUE(kept[i].set(PtrToLParam(&targets[i])));
    Picker p;
    EXPECT_FALSE(GetOpenFileName(&p.ofn));
    EXPECT_EQ(CommDlgExtendedError(), 0xFFFFu);
    EXPECT_EQ(kernel::CurrentDosDir(), "C:\\WINDOWS") << "the current folder is as it was";
    // Destroying one entry releases its selector, which is all the dialog needs.
    kept.pop_back();
    key(VK_ESCAPE);
    EXPECT_FALSE(GetOpenFileName(&p.ofn));
    EXPECT_EQ(CommDlgExtendedError(), 0u) << "with one free it opens, and Esc cancels";
}

// Snapshots of the dialog, with the drop-down list of file types closed and open, for a look.
TEST_F(OpenDialogTest, Snapshot) {
    Picker p;
    int shots = 0;
    watch(p, [&](HWND d, UINT m, WPARAM w, LPARAM) {
        // The pictures are taken from a timer because at this message the dialog is not yet on the
        // screen.
        if (m == WM_INITDIALOG) SetTimer(d, 77, 10, nullptr);
        if (m != WM_TIMER || w != 77) return;
        ++shots;
        std::string error;
        if (shots == 1) {
            EXPECT_TRUE(host::WritePng(host::Screen(), "/tmp/zanto-commdlg-open.png", &error)) << error;
            // Queued from inside the running dialog: Alt+T moves to the file types and F4 drops
            // the list, in time for the second tick.
            alt('T');
            key(VK_F4);
        } else {
            EXPECT_TRUE(host::WritePng(host::Screen(), "/tmp/zanto-commdlg-open-types.png", &error)) << error;
            // Stops the ticks, so that exactly two pictures are taken.
            KillTimer(d, 77);
            // The first Esc closes the open drop-down list, the second cancels the dialog.
            key(VK_ESCAPE);
            key(VK_ESCAPE);
        }
    });
    EXPECT_FALSE(GetOpenFileName(&p.ofn));
    EXPECT_EQ(shots, 2);
}

}  // namespace
}  // namespace zanto::test
