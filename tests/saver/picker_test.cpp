// The messages of common-dialog failures, and the picker's parameter block.
#include <sstream>

#include "config/error.h"
#include "host/platform.h"
#include "saver/picker.h"
#include "saver/saver_fixture.h"
#include "support/trace_line.h"

namespace zanto::test {
namespace {

using namespace win16;

// Tests queue their key presses before calling the code under test, because a message box waits
// for input inside that call, and read the trace afterwards.
class PickerTest : public SaverTest {
protected:
    // The message boxes traced so far (caption and text, UTF-8).
    std::vector<std::string> messageBoxes() {
        std::vector<std::string> boxes;
        // The spaces on both sides make the event name match as a whole word; what follows it on
        // the line is the caption and text that the tests compare.
        const std::string word = " " + TraceLine(TraceEvent::MessageBox) + " ";
        std::istringstream lines(trace());
        for (std::string line; std::getline(lines, line);)
            if (auto at = line.find(word); at != std::string::npos) boxes.push_back(line.substr(at + word.size()));
        return boxes;
    }
    // Every message box is dismissed at once with Enter.
    void answerBoxes(int n) {
        for (int i = 0; i < n; ++i) {
            host::InputEvent e;
            e.kind = host::InputEvent::Kind::KeyDown;
            e.vk = VK_RETURN;
            backend().queueInput(e);
            e.kind = host::InputEvent::Kind::KeyUp;
            backend().queueInput(e);
        }
    }
};

TEST_F(PickerTest, EveryFailureCodeGivesItsMessageOrNone) {
    // Each code and the string that holds its message; 0: no message at all.
    struct Case {
        // The full 32 bits count: 0xFFFF0001 has the low word 1, which alone would select string
        // 2, yet it must give no message.
        DWORD code;
        WORD string;
    } cases[] = {
        {0, 0},       {0xFFFF, 1},  {0x0001, 2},  {0x0002, 3},  {0x0003, 4},  {0x0004, 5},
        {0x0005, 6},  {0x0006, 7},  {0x0007, 8},  {0x0008, 9},  {0x0009, 10}, {0x000A, 11},
        {0x000B, 12}, {0x1001, 13}, {0x1002, 14}, {0x1003, 15}, {0x1004, 16}, {0x1005, 17},
        {0x1006, 18}, {0x1007, 19}, {0x1008, 20}, {0x1009, 21}, {0x100A, 22}, {0x100B, 23},
        {0x2001, 24}, {0x3001, 25}, {0x3002, 26}, {0x3003, 27}, {0x000C, 0},  {0x10000, 0},
        {0xFFFF0001, 0},
    };
    for (const Case& c : cases) {
        // A fresh session for each code keeps the boxes of earlier codes out of the count, and an
        // Enter that a silent code left unused out of the next case.
        TearDown();
        SetUp();
        answerBoxes(1);
        ProcessCDError(c.code);
        auto boxes = messageBoxes();
        if (!c.string) {
            EXPECT_TRUE(boxes.empty()) << c.code;
            continue;
        }
        // Strings 16 to 20, 23 and 24 do not exist: then "LoadString が失敗!" is shown.
        char text[256] = {};
        // LoadString returns the number of bytes copied, so 0 means there is no such string and
        // the expected text becomes the fallback.
        if (!LoadString(hMainInstance, c.string, text, sizeof text)) lstrcpy(text, "LoadString が失敗!");
        ASSERT_EQ(boxes.size(), 1u) << c.code;
        // The expected text goes through TraceText because the trace holds UTF-8 while the
        // literals here are CP932.
        EXPECT_EQ(boxes[0], host::TraceText("RAZODO") + " " + host::TraceText(text)) << c.code;
    }
}

TEST_F(PickerTest, ReportErrorHasThreeMessages) {
    // 0 and 4 lie just outside the range 1 to 3 and must show nothing.
    for (WORD type : {1, 2, 3, 4, 0}) {
        TearDown();
        SetUp();
        answerBoxes(1);
        ReportError(type);
        EXPECT_EQ(messageBoxes().size(), type >= 1 && type <= 3 ? 1u : 0u) << type;
    }
}

TEST_F(PickerTest, TheFilterListIsThreePairs) {
    ASSERT_TRUE(FormatFilterString());
    const char* p = gszFilter;
    std::vector<std::string> parts;
    // The list ends with an empty string, so the walk stops at a zero byte where a part would
    // begin. Each step skips a part and its terminator: 6 bytes for "*.ZND".
    while (*p) {
        parts.emplace_back(p);
        p += parts.back().size() + 1;
    }
    EXPECT_EQ(parts, (std::vector<std::string>{"列車ﾃﾞｰﾀﾌｧｲﾙ(*.ZND)", "*.ZND", "ﾃﾞｰﾀ ﾌｧｲﾙ (*.dat)", "*.dat",
                                               "全てのﾌｧｲﾙ (*.*)", "*.*"}));
}

TEST_F(PickerTest, TheOpenDialogStartsInTheFormationFolderWithTheFormationFiles) {
    FOCHUNK chunk;
    ghWnd = HWND();
    InitializeStruct(1, &chunk);
    EXPECT_STREQ(chunk.of.lpstrInitialDir, "C:\\WINDOWS\\zanto");
    EXPECT_EQ(chunk.of.nFilterIndex, 1u);
    EXPECT_EQ(chunk.of.Flags, OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY);
    // The block points into itself, so the chunk has to stay in place for as long as its
    // OPENFILENAME is used.
    EXPECT_EQ(chunk.of.lpstrFile, chunk.szFile);
    EXPECT_STREQ(chunk.szFile, "");
    EXPECT_EQ(chunk.of.lStructSize, sizeof(OPENFILENAME));
    // Any other kind of block is left alone.
    chunk.szFile[0] = 'x';
    InitializeStruct(2, &chunk);
    EXPECT_EQ(chunk.szFile[0], 'x');
}

}  // namespace
}  // namespace zanto::test
