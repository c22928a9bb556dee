// The help engine: help sources, WinHelp's commands, and the help window.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "help/help.h"
#include "host/png.h"
#include "common/cp932.h"
#include "support/layer_fixture.h"
#include "support/trace_line.h"
#include "win16/user.h"
#include "win16/vk.h"
#include "win16/winhelp.h"

namespace zanto::test {
namespace {

using namespace win16;

// Expected values must be in CP932, the form the engine holds its text in, while this file's
// literals are UTF-8. The result is dereferenced unchecked, so pass only text that has a CP932
// form.
std::string Sjis(std::string_view utf8) { return *win16::Utf8ToCp932(utf8); }

TEST(HelpSource, TopicsTitlesAndText) {
    // The source mixes line endings and puts a comment inside topic 5. A header whose context is
    // not a number opens no topic, and the lines under it are lost: "dropped" must not end up in
    // topic 5 either.
    auto topics = help::ParseHelpSource(
        "# a comment\n"
        "text before any topic\n"
        "@topic 5 最初の題\n"
        "\n"
        "一行目\r\n"
        "# not shown\n"
        "\n"
        "three\n"
        "\n\n"
        "@topic x no number\n"
        "dropped\n"
        "@topic 9000   Passwords  \n"
        "p\n");
    ASSERT_EQ(topics.size(), 2u);
    EXPECT_EQ(topics[0].context, 5u);
    EXPECT_EQ(topics[0].title, Sjis("最初の題"));
    // Blank lines around the text go and the comment line vanishes, but the blank line between
    // paragraphs stays. What is left is 一行目, an empty line and three, joined by CR LF with none at
    // the end.
    EXPECT_EQ(topics[0].text, Sjis("一行目") + "\r\n\r\nthree");
    EXPECT_EQ(topics[1].context, 9000u);
    EXPECT_EQ(topics[1].title, "Passwords");
    EXPECT_EQ(topics[1].text, "p");
}

TEST(HelpSource, FileKeys) {
    EXPECT_EQ(help::HelpFileKey("control.hlp"), "control.hlp");
    EXPECT_EQ(help::HelpFileKey("C:\\WINDOWS\\CONTROL.HLP"), "control.hlp");
    // 表 is 0x95 0x5C in CP932 and a real backslash follows it, so the scan has to step over the
    // character and still see the separator.
    EXPECT_EQ(help::HelpFileKey(Sjis("表\\A.HLP")), "a.hlp");
    EXPECT_EQ(help::HelpFileKey(Sjis("ソ.HLP")), Sjis("ソ.hlp")) << "a trail byte 0x5C is no separator";
}

// The help file the program ships: its password topic.
TEST(HelpSource, ShippedControlHelpHasThePasswordTopic) {
    // Binary mode hands the parser the bytes as they are on disk, line endings included.
    std::ifstream in(std::string(ZANTO_SOURCE_DIR) + "/resources/help/control.hlp.txt", std::ios::binary);
    ASSERT_TRUE(in);
    std::stringstream source;
    source << in.rdbuf();
    auto topics = help::ParseHelpSource(source.str());
    auto it = std::find_if(topics.begin(), topics.end(), [](const help::Topic& t) { return t.context == 9000; });
    ASSERT_NE(it, topics.end());
    std::string text = win16::Cp932ToUtf8(it->text);
    // EF BF BD is U+FFFD in UTF-8, the replacement character, so finding it means a character was
    // lost in a conversion.
    EXPECT_EQ(text.find("\xEF\xBF\xBD"), std::string::npos) << "every character has its CP932 form";
    // What the topic names in brackets is there to be seen: the captions and the labels of the
    // settings and change-password dialogs (without their mnemonics), and the sections of
    // control.ini.
    const std::set<std::string> known = {
        "ＺＡＮＴＯの設定", "パスワードによるプロテクト", "ﾊﾟｽﾜｰﾄﾞの設定", "OK",
        "古いパスワード", "新しいパスワード", "新しいパスワードの再入力",
        "スクリーン セーバー", "ScreenSaver.Zanto",
    };
    // A set, so a name the topic repeats is checked and reported once.
    std::set<std::string> named;
    for (std::size_t open = text.find('['); open != std::string::npos; open = text.find('[', open + 1)) {
        std::size_t close = text.find(']', open);
        // An unclosed bracket ends the test here and prints the text from that bracket on; without
        // this the substr below would work from npos.
        ASSERT_NE(close, std::string::npos) << text.substr(open);
        named.insert(text.substr(open + 1, close - open - 1));
    }
    for (const std::string& name : named) EXPECT_TRUE(known.count(name)) << "no such name here: " << name;
    // Where control.ini lives for this program, and the two ways out of a forgotten password.
    for (const char* must : {"~/.local/share/zanto/drive_c/windows/control.ini",
                             "$XDG_DATA_HOME/zanto/drive_c/windows/control.ini", "--root=",
                             "[スクリーン セーバー] セクションの「パスワード=」で始まる行を消します",
                             "[ScreenSaver.Zanto] セクションの「PWProtected=」で始まる行を「PWProtected=0」にします",
                             "[パスワードによるプロテクト] チェック ボックス", "大文字と小文字", "20 文字"})
        EXPECT_NE(text.find(must), std::string::npos) << must;
    for (const char* never : {"Windows を終了", "Windows ディレクトリ", "[デスクトップ]"})
        EXPECT_EQ(text.find(never), std::string::npos) << never;
}

// Each test starts with test.hlp installed and goes through WinHelp itself. Results are read from
// the trace, from the window handles or from the screen. Keys and mouse input are only queued, so
// a test must call pump() before it looks at their effect.
class WinHelpTest : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        help::InstallHelpFile("test.hlp", kSource);
    }
    // Takes what input and painting there is, as a program's message loop does.
    void pump() {
        MSG m;
        // PeekMessage returns at once when nothing is waiting, so the loop ends where GetMessage
        // would block. The null window handle takes messages for any window of this thread.
        while (PeekMessage(&m, HWND(), 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
    // Queues the press and the release with the same Alt state. Several keys may be queued before
    // one pump().
    void key(WPARAM vk, bool alt = false) {
        host::InputEvent e;
        e.vk = vk;
        e.alt = alt;
        e.kind = host::InputEvent::Kind::KeyDown;
        backend().queueInput(e);
        e.kind = host::InputEvent::Kind::KeyUp;
        backend().queueInput(e);
    }
    std::size_t count(std::string_view what) const {
        std::string t = trace();
        std::size_t n = 0;
        // The search resumes one byte after each match, so the text is matched as a plain
        // substring: "test.hlp 1" would count a line with "test.hlp 10" as well.
        for (std::size_t at = 0; (at = t.find(what, at)) != std::string::npos; ++at) ++n;
        return n;
    }
    // The help window, which a request activates.
    static HWND helpWindow() {
        HWND h = GetActiveWindow();
        char text[64] = {};
        GetWindowText(h, text, sizeof text);
        // Gives a null handle when the active window has another title or is hidden, so callers
        // assert the result before using it.
        return std::string(text) == Sjis("Windows ヘルプ") && IsWindowVisible(h) ? h : HWND();
    }

    static constexpr const char* kSource =
        "@topic 1 One\nThe first topic.\n"
        "@topic 9000 スクリーン セーバーのパスワード\n"
        "パスワードを設定すると、スクリーン セーバーから元の画面に戻るときにパスワードの入力が必要になります。\n";
};

TEST_F(WinHelpTest, ContextOpensAndQuitCloses) {
    // The upper-case name finds the file installed as test.hlp, and the trace below shows the
    // lower-case key.
    EXPECT_TRUE(WinHelp(HWND(), "TEST.HLP", HELP_CONTEXT, 9000));
    EXPECT_NE(trace().find(TraceLine(TraceEvent::HelpOpen, "test.hlp 9000")), std::string::npos);
    EXPECT_EQ(count(TraceLine(TraceEvent::WindowCreate, "\"MS_WINHELP\"")), 1u);
    // No pump() comes between this and the checks: the window must be gone by the time WinHelp
    // returns.
    EXPECT_TRUE(WinHelp(HWND(), "test.hlp", HELP_QUIT, 0));
    EXPECT_NE(trace().find(TraceLine(TraceEvent::HelpQuit)), std::string::npos);
    EXPECT_EQ(count(TraceLine(TraceEvent::WindowDestroy, "\"MS_WINHELP\"")), 1u);
    EXPECT_TRUE(WinHelp(HWND(), "test.hlp", HELP_QUIT, 0)) << "with no window open too";
}

TEST_F(WinHelpTest, UnknownFileOrContextGivesZero) {
    // Each row spoils one part of a request that would otherwise work: the file, the context
    // (unknown, then zero), a null file name, and the command.
    struct Case {
        const char* file;
        UINT command;
        DWORD data;
    } cases[] = {
        {"nothere.hlp", HELP_CONTEXT, 9000},
        {"test.hlp", HELP_CONTEXT, 9001},
        {"test.hlp", HELP_CONTEXT, 0},
        {nullptr, HELP_CONTEXT, 9000},
        {"test.hlp", 0x0099, 9000},
    };
    for (const Case& c : cases) EXPECT_FALSE(WinHelp(HWND(), c.file, c.command, c.data)) << c.data;
    EXPECT_EQ(trace().find(TraceLine(TraceEvent::HelpOpen)), std::string::npos);
    // Searching for the bare class name catches any trace line that mentions it, not just a
    // creation.
    EXPECT_EQ(trace().find("MS_WINHELP"), std::string::npos) << "no window either";
}

TEST_F(WinHelpTest, ASecondRequestUsesTheOpenWindow) {
    EXPECT_TRUE(WinHelp(HWND(), "test.hlp", HELP_CONTEXT, 1));
    EXPECT_TRUE(WinHelp(HWND(), "test.hlp", HELP_CONTEXT, 9000));
    EXPECT_TRUE(WinHelp(HWND(), "test.hlp", HELP_CONTENTS, 0));
    EXPECT_EQ(count(TraceLine(TraceEvent::WindowCreate, "\"MS_WINHELP\"")), 1u);
    // The two are the first request and HELP_CONTENTS, which shows topic 1, the first in the
    // source. The 9000 request does not match this text.
    EXPECT_EQ(count(TraceLine(TraceEvent::HelpOpen, "test.hlp 1")), 2u);
    // helpWindow() starts from the active window and gives null if that is not the help window, so
    // another active window makes the two differ.
    EXPECT_EQ(GetActiveWindow(), helpWindow());
}

TEST_F(WinHelpTest, EscapeOrAltCClosesTheWindow) {
    // Escape runs first, then Alt+C. The first round destroys the window, so the second opens a
    // new one, which makes two destructions in all.
    for (bool alt : {false, true}) {
        ASSERT_TRUE(WinHelp(HWND(), "test.hlp", HELP_CONTEXT, 9000));
        HWND frame = helpWindow();
        ASSERT_TRUE(frame);
        key(alt ? 'C' : VK_ESCAPE, alt);
        pump();
        EXPECT_FALSE(IsWindow(frame)) << alt;
    }
    EXPECT_EQ(count(TraceLine(TraceEvent::WindowDestroy, "\"MS_WINHELP\"")), 2u);
}

TEST_F(WinHelpTest, TheCloseButtonClosesTheWindow) {
    ASSERT_TRUE(WinHelp(HWND(), "test.hlp", HELP_CONTEXT, 9000));
    HWND frame = helpWindow();
    ASSERT_TRUE(frame);
    RECT r;
    // Control 1 is the button. GetWindowRect gives screen coordinates, which the queued mouse
    // position uses too.
    GetWindowRect(GetDlgItem(frame, 1), &r);
    host::InputEvent e;
    e.position = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    e.kind = host::InputEvent::Kind::ButtonDown;
    backend().queueInput(e);
    // The same event is reused, so the release falls at the same point as the press, inside the
    // button.
    e.kind = host::InputEvent::Kind::ButtonUp;
    backend().queueInput(e);
    pump();
    EXPECT_FALSE(IsWindow(frame));
}

// The shipped help file, installed as control.hlp.
void InstallShippedHelp() {
    std::ifstream in(std::string(ZANTO_SOURCE_DIR) + "/resources/help/control.hlp.txt", std::ios::binary);
    // Static, so the text outlives this call and the installed file may go on referring to it.
    static std::string source;
    std::stringstream s;
    s << in.rdbuf();
    source = s.str();
    help::InstallHelpFile("control.hlp", source);
}

// The wheel over the topic scrolls it three lines a notch, as three presses of Down do.
TEST_F(WinHelpTest, TheWheelScrollsTheTopicUnderThePointer) {
    InstallShippedHelp();
    ASSERT_TRUE(WinHelp(HWND(), "control.hlp", HELP_CONTEXT, 9000));
    // Lets the window paint before the first picture is taken; otherwise the later comparisons
    // would start from an unfinished screen.
    pump();
    HWND frame = helpWindow();
    ASSERT_TRUE(frame);
    RECT view;
    GetWindowRect(GetDlgItem(frame, 2), &view);
    // Returns the pixels by value, so a saved picture does not change when the topic scrolls.
    auto shown = [] { return host::Screen().pixels; };
    auto wheel = [&](int notches, int x, int y) {
        host::InputEvent e;
        e.kind = host::InputEvent::Kind::Wheel;
        e.wheel = notches;
        e.position = {x, y};
        backend().queueInput(e);
        pump();
    };
    const auto top = shown();
    key(VK_DOWN);
    key(VK_DOWN);
    pump();
    const auto twoDown = shown();
    key(VK_DOWN);
    pump();
    const auto threeDown = shown();
    key(VK_HOME);
    pump();
    // Returning to the top must give the same picture bit for bit, or comparing whole screens
    // would prove nothing.
    ASSERT_EQ(shown(), top);
    // The third press still moved the text, so three lines down is not just the end of the scroll
    // range.
    ASSERT_NE(twoDown, threeDown);

    const int x = (view.left + view.right) / 2, y = (view.top + view.bottom) / 2;
    wheel(-1, x, y);
    EXPECT_EQ(shown(), threeDown) << "a notch towards the user: three lines down";
    wheel(1, x, y);
    EXPECT_EQ(shown(), top);
    wheel(5, x, y);
    EXPECT_EQ(shown(), top) << "held at the top";
    RECT button;
    GetWindowRect(GetDlgItem(frame, 1), &button);
    // The point is just inside the button's corner. The place of the pointer decides what the
    // wheel scrolls.
    wheel(-1, button.left + 4, button.top + 4);
    EXPECT_EQ(shown(), top) << "the button bar does not scroll";
    EXPECT_TRUE(IsWindow(frame));
}

// The shipped topic as the help window wraps it: no line begins with a mark, a closing
// bracket or a small kana, and none ends with an opening bracket.
TEST_F(WinHelpTest, TheTopicsLinesFollowJapaneseLineBreaking) {
    InstallShippedHelp();
    ASSERT_TRUE(WinHelp(HWND(), "control.hlp", HELP_CONTEXT, 9000));
    pump();
    const std::vector<user::TextLine> lines = help::ShownTopicLines();
    ASSERT_GT(lines.size(), 40u);
    // 、 。 ， ． ） 」 』 】 ・ ー ゛ ゜ ！ ？, the small kana, and the half-width ones.
    const std::set<std::string> noStart = {
        "\x81\x41", "\x81\x42", "\x81\x43", "\x81\x44", "\x81\x6a", "\x81\x76", "\x81\x78", "\x81\x7a",
        "\x81\x45", "\x81\x5b", "\x81\x4a", "\x81\x4b", "\x81\x49", "\x81\x48", "\x82\x9f", "\x82\xa1",
        "\x82\xa3", "\x82\xa5", "\x82\xa7", "\x82\xc1", "\x82\xe1", "\x82\xe3", "\x82\xe5", "\x82\xec",
        "\x83\x40", "\x83\x42", "\x83\x44", "\x83\x46", "\x83\x48", "\x83\x62", "\x83\x83", "\x83\x85",
        "\x83\x87", "\x83\x8e", "\x83\x95", "\x83\x96", "\xa7", "\xa8", "\xa9", "\xaa", "\xab", "\xac",
        "\xad", "\xae", "\xaf", "\xa4", "\xa1", "\xa3"};
    // Both sets hold whole CP932 characters of one or two bytes, so the loop below compares the
    // line's own bytes, cut at character boundaries, and uses the UTF-8 text only for messages.
    const std::set<std::string> noEnd = {"\x81\x69", "\x81\x75", "\x81\x77", "\x81\x79", "\xa2"};
    int width = 0;
    for (const user::TextLine& line : lines) {
        // Measured before the skip below, so lines that are not wrapped count towards the widest
        // one too.
        width = std::max(width, line.width);
        if (line.bytes.empty() || !line.wrapped) continue;  // a paragraph may begin with ・
        const std::string text = win16::Cp932ToUtf8(line.bytes);
        const std::size_t first = win16::IsCp932Lead(static_cast<std::uint8_t>(line.bytes[0])) ? 2 : 1;
        EXPECT_FALSE(noStart.count(line.bytes.substr(0, first))) << text;
        std::size_t last = 0;  // where the last character starts
        // Walks from the front because a trail byte can have the value of a lead byte or of a
        // one-byte character, so the last byte alone does not tell where its character starts. For
        // 'a' followed by a two-byte character, i takes 0 and 1, and last ends as 1.
        for (std::size_t i = 0; i < line.bytes.size();
             i += win16::IsCp932Lead(static_cast<std::uint8_t>(line.bytes[i])) ? 2 : 1)
            last = i;
        EXPECT_FALSE(noEnd.count(line.bytes.substr(last))) << text;
    }
    // The view is 412 wide: 379 pixels for the text between its margins and beside the bar.
    EXPECT_LE(width, 379);
    // The widest line must come within 16 pixels of the limit, so at least 363; wrapping that
    // breaks much too early fails here.
    EXPECT_GE(width, 379 - 16);
    // The first paragraph's second line began with its 、 before the rule; now the と before it
    // goes down with it.
    EXPECT_EQ(win16::Cp932ToUtf8(lines[0].bytes), "スクリーン セーバーにパスワードを設定しておく");
    // 22 full-width characters of 16 pixels and a space of 8 make 360. と would still fit at 376,
    // but the 、 after it would reach 392, past 379, so both move down.
    EXPECT_EQ(lines[0].width, 360);
    // Six bytes are two characters, at three bytes each in UTF-8.
    EXPECT_EQ(win16::Cp932ToUtf8(lines[1].bytes).substr(0, 6), "と、");
    // And a paragraph's last 。 no longer stands on a line of its own.
    EXPECT_EQ(win16::Cp932ToUtf8(lines[58].bytes), "す。");
}

// The help window as it looks with the shipped password topic (long enough to need the bar).
TEST_F(WinHelpTest, Snapshot) {
    std::ifstream in(std::string(ZANTO_SOURCE_DIR) + "/resources/help/control.hlp.txt", std::ios::binary);
    static std::string source;
    std::stringstream s;
    s << in.rdbuf();
    source = s.str();
    help::InstallHelpFile("control.hlp", source);
    ASSERT_TRUE(WinHelp(HWND(), "control.hlp", HELP_CONTEXT, 9000));
    pump();
    std::string error;
    // Only the writing of the picture is checked; how the window looks is for a person to judge
    // from the file.
    EXPECT_TRUE(host::WritePng(host::Screen(), "/tmp/zanto-help.png", &error)) << error;
    // The second picture shows the end of the topic, so the key has to be pumped through before
    // the screen is written.
    key(VK_END);
    pump();
    EXPECT_TRUE(host::WritePng(host::Screen(), "/tmp/zanto-help-end.png", &error)) << error;
}

}  // namespace
}  // namespace zanto::test
