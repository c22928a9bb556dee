// The trace's words, the layout of its lines and the quoting of its texts, written out: scripts
// and users read the file, so none of them may change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/trace.h"
#include "support/layer_fixture.h"

namespace zanto::test {
namespace {

using win16::host::TraceEvent;
using win16::host::TraceWord;

TEST(TraceWords, EachEventHasItsWord) {
    // Every value of the enumeration, in order, up to the first that names no event.
    std::vector<std::string> words;
    for (int i = 0; i < 100 && TraceWord(static_cast<TraceEvent>(i)) != "?"; ++i)
        words.emplace_back(TraceWord(static_cast<TraceEvent>(i)));
    const std::vector<std::string> expected = {
        "window-create", "window-destroy", "dialog-open",   "dialog-end",
        "dialog-fail",   "message-box",    "timer-set",     "timer-kill",
        "sound-start",   "sound-stop",     "profile-write", "profile-write-failed",
        "help-open",     "help-quit",      "screen-resize", "beep",
        "exit",
    };
    EXPECT_EQ(words, expected);
}

class TraceFile : public LayerTest {};

TEST_F(TraceFile, LineIsTimeWordAndFields) {
    win16::host::Trace(TraceEvent::HelpQuit);
    backend().advanceBy(250);
    win16::host::Trace(TraceEvent::TimerSet, "3 0");
    backend().advanceBy(4750);
    win16::host::Trace(TraceEvent::MessageBox, win16::host::TraceText("T") + " " + win16::host::TraceText(""));
    EXPECT_EQ(trace(), "0 help-quit\n250 timer-set 3 0\n5000 message-box \"T\" \"\"\n");
}

TEST(TraceText, QuotesAndEscapes) {
    struct Case {
        std::string cp932;
        std::string traced;
    };
    const Case cases[] = {
        {"plain text", "\"plain text\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"one\ntwo\rthree", "\"one\\ntwo\\rthree\""},
        {std::string("\x01\x1F\x7F\x00", 4), "\"\\x01\\x1F\\x7F\\x00\""},
        {"\x83\x65\x83\x58\x83\x67", "\"\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88\""},  // テスト
        {"\xB1\xB2", "\"\xEF\xBD\xB1\xEF\xBD\xB2\""},                              // half-width ｱｲ
    };
    for (const Case& c : cases) EXPECT_EQ(win16::host::TraceText(c.cp932), c.traced) << c.traced;
}

}  // namespace
}  // namespace zanto::test
