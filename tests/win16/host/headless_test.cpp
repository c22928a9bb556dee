/*
 * Runs scripts of timed input lines through the headless backend and checks the events, clock
 * times, snapshots and errors that come out. The fixture writes a script into a scratch folder and
 * creates the backend on it; the tests then pull events with waitEvent(), which is also what moves
 * the backend's clock, and compare them as short text lines. Two tables cover the script's
 * grammar, one of lines that must give exact events and one of lines that must be refused. The
 * remaining tests step the clock by deadlines to check order, the end of input, the cursor and
 * snapshots.
 */
#include "host/headless/headless_backend.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

#include "host/png.h"
#include "scratch_folder.h"

namespace {

using win16::host::BackendOptions;
using win16::host::Framebuffer;
using win16::host::InputEvent;
using win16::host::kHeadlessBootstrap;
using win16::host::MouseButton;
using win16::host::Point;
using win16::host::ReadPng;
using win16::host::headless::HeadlessBackend;
using zanto::test::ScratchFolder;
using Kind = InputEvent::Kind;

// An event as a short line, so tables of expected input read easily.
std::string Describe(const InputEvent& e) {
    // Two hex digits with a leading zero, so RETURN reads "0D" in the tables.
    char vk[8];
    std::snprintf(vk, sizeof vk, "%02X", e.vk);
    // The flags come in a fixed order, each with its own leading space, whatever order the script
    // named them in. A key without modifiers therefore ends right after its code.
    const std::string flags = std::string(e.shift ? " shift" : "") + (e.ctrl ? " ctrl" : "") +
                              (e.alt ? " alt" : "");
    const std::string at =
        "(" + std::to_string(e.position.x) + "," + std::to_string(e.position.y) + ")";
    // This is worked out for every event but printed only for presses and releases. Whatever is
    // neither Left nor Right reads as "middle".
    const char* button = e.button == MouseButton::Left    ? "left"
                         : e.button == MouseButton::Right ? "right"
                                                          : "middle";
    // There is no default case: a kind without a line here drops out of the switch and reads as
    // "?".
    switch (e.kind) {
        case Kind::KeyDown: return "down " + std::string(vk) + flags;
        case Kind::KeyUp: return "up " + std::string(vk) + flags;
        case Kind::Text: return "text [" + e.text + "]";
        case Kind::MouseMove: return "move " + at;
        case Kind::ButtonDown: return "press " + std::string(button) + " " + at;
        case Kind::ButtonUp: return "release " + std::string(button) + " " + at;
        case Kind::Wheel: return "wheel " + std::to_string(e.wheel) + " " + at;
        case Kind::Activate: return "activate";
        case Kind::Deactivate: return "deactivate";
        case Kind::CloseRequest: return "close";
        case Kind::Moved: return "moved " + at;
        case Kind::Quit: return "quit";
    }
    return "?";
}

// Owns the scratch folder and one backend at a time. The reference start() returns is good only
// until the next start() in the same test, which replaces the backend.
class HeadlessTest : public ::testing::Test {
protected:
    // Makes the backend on a script of `text`; fails the test if the script is refused.
    HeadlessBackend& start(const std::string& text, win16::host::Size screen = {640, 480}) {
        std::string error;
        backend_ = kHeadlessBootstrap.create(options(text, screen), &error);
        EXPECT_TRUE(backend_) << error;
        // EXPECT_TRUE only records the failure and goes on, so the throw is what keeps the line
        // below from dereferencing a null backend.
        if (!backend_) throw std::runtime_error(error);
        return dynamic_cast<HeadlessBackend&>(*backend_);
    }

    // The error create() gives for a script of `text`.
    std::string refusal(const std::string& text) {
        // The screen is always 640 x 480 here, and the table of bad lines relies on that size in
        // its messages.
        std::string error;
        EXPECT_FALSE(kHeadlessBootstrap.create(options(text, {640, 480}), &error));
        return error;
    }

    // Every event due by `until`, described.
    static std::vector<std::string> drain(HeadlessBackend& backend, std::uint32_t until) {
        std::vector<std::string> events;
        // This ends because the wait has a deadline: once nothing is due by `until` it returns
        // empty. A wait without a deadline would give Quit again and again after the script's end,
        // and the loop would not stop.
        while (const std::optional<InputEvent> event = backend.waitEvent(until))
            events.push_back(Describe(*event));
        return events;
    }

    // Must name the same file that options() writes, since errors are matched against this path.
    std::string scriptPath() const { return (folder_ / "input.txt").string(); }
    // Declared before backend_, so it is destroyed after it and the folder outlives the backend.
    ScratchFolder folder_;

private:
    BackendOptions options(const std::string& text, win16::host::Size screen) {
        BackendOptions options;
        options.screen = screen;
        options.script = folder_.write("input.txt", text).string();
        return options;
    }

    std::unique_ptr<win16::host::Backend> backend_;
};

// A script line with the complete list of events it must give by time 1000; an empty list means
// the line gives nothing by then.
struct GoodLine {
    const char* line;
    std::vector<std::string> events;
};

class HeadlessGoodLine : public HeadlessTest, public ::testing::WithParamInterface<GoodLine> {};

// Key names are taken in either case, with or without "vk_". A modifier's own press already
// carries its flag and its own release no longer does. Modifiers go down in the order written and
// come up in reverse: for Ctrl+SHIFT+home that is 11, 10, 24 down, then 24, 10, 11 up.
TEST_P(HeadlessGoodLine, GivesItsEvents) {
    // The comment and the blank line in front must give no events, so each row checks that they
    // are skipped as well.
    HeadlessBackend& backend = start(std::string("# a comment\n\n") + GetParam().line + "\n");
    // The deadline is inclusive: a line at 1000 is delivered, one at 1001 is not.
    EXPECT_EQ(drain(backend, 1000), GetParam().events);
}

// Clicks and wheels move the pointer first, except at (320,240), where it already stands at the
// start on a 640 x 480 screen. Text after `type` loses just the one separating space, so further
// spaces before and after it are kept. Elsewhere blanks, tabs and a trailing carriage return
// between or around the words do not matter.
INSTANTIATE_TEST_SUITE_P(
    Script, HeadlessGoodLine,
    ::testing::Values(
        GoodLine{"0 key RETURN", {"down 0D", "up 0D"}},
        GoodLine{"5 key vk_Escape", {"down 1B", "up 1B"}},
        GoodLine{"0 key a", {"down 41", "up 41"}},
        GoodLine{"0 key 7", {"down 37", "up 37"}},
        GoodLine{"0 key F12", {"down 7B", "up 7B"}},
        GoodLine{"0 key alt+F4", {"down 12 alt", "down 73 alt", "up 73 alt", "up 12"}},
        GoodLine{"0 key shift+TAB", {"down 10 shift", "down 09 shift", "up 09 shift", "up 10"}},
        GoodLine{"0 key Ctrl+SHIFT+home",
                 {"down 11 ctrl", "down 10 shift ctrl", "down 24 shift ctrl", "up 24 shift ctrl",
                  "up 10 ctrl", "up 11"}},
        GoodLine{"0 key SHIFT", {"down 10 shift", "up 10"}},
        GoodLine{"0 type  こんにちは, world ", {"text [ こんにちは, world ]"}},
        GoodLine{"0 move 10 20", {"move (10,20)"}},
        GoodLine{"0 click right 639 479", {"move (639,479)", "press right (639,479)",
                                           "release right (639,479)"}},
        GoodLine{"0 click middle 320 240", {"press middle (320,240)", "release middle (320,240)"}},
        GoodLine{"0 wheel 1 320 240", {"wheel 1 (320,240)"}},
        GoodLine{"0 wheel -3 10 20", {"move (10,20)", "wheel -3 (10,20)"}},
        GoodLine{"0 wheel 100 0 0", {"move (0,0)", "wheel 100 (0,0)"}},
        GoodLine{"0 deactivate", {"deactivate"}},
        GoodLine{"0 quit", {"quit"}},
        GoodLine{"  1000\tkey\tdown  \r", {"down 28", "up 28"}},
        GoodLine{"# 0 quit", {}},
        GoodLine{"1001 quit", {}}));

// `problem` is only a part of the expected message, so a row can leave out the quoted word.
struct BadLine {
    const char* line;
    const char* problem;
};

class HeadlessBadLine : public HeadlessTest, public ::testing::WithParamInterface<BadLine> {};

// A single bad line refuses the whole script at creation, even though the first line is good.
TEST_P(HeadlessBadLine, IsRefusedNamingFileLineAndProblem) {
    const std::string error =
        refusal(std::string("0 key A\n# comment\n\n") + GetParam().line + "\n");
    EXPECT_NE(error.find(scriptPath() + ":4: "), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().problem), std::string::npos) << error;
}

// Several rows sit just past a limit: 4294967296 is one more than 32 unsigned bits hold, column
// 640 and row 480 are the first ones off the screen, and 101 notches is one more than the 100
// taken above. Zero notches and a leading plus sign are refused as well. A repeated modifier is
// found whatever its case, as in alt+ALT.
INSTANTIATE_TEST_SUITE_P(
    Script, HeadlessBadLine,
    ::testing::Values(BadLine{"10 jump", "unknown event 'jump'"},
                      BadLine{"10 key FOO", "unknown key name 'FOO'"},
                      BadLine{"10 key alt+Foo", "unknown key name 'Foo'"},
                      BadLine{"10 key F13", "unknown key name"},
                      BadLine{"10 key", "missing key name"},
                      BadLine{"10 key alt+", "missing key name"},
                      BadLine{"10 key alt+ALT+F4", "modifier given twice"},
                      BadLine{"10 key A B", "unexpected text"},
                      BadLine{"-5 quit", "negative time"},
                      BadLine{"1x quit", "bad time '1x'"},
                      BadLine{"+5 quit", "bad time"},
                      BadLine{"4294967296 quit", "out of range"},
                      BadLine{"10", "missing event"},
                      BadLine{"10 move 5", "missing coordinates"},
                      BadLine{"10 move 5 y", "bad coordinate 'y'"},
                      BadLine{"10 move 5.5 1", "bad coordinate '5.5'"},
                      BadLine{"10 move 640 0", "off the 640x480 screen"},
                      BadLine{"10 move 0 -1", "off the 640x480 screen"},
                      BadLine{"10 click up 1 1", "unknown button 'up'"},
                      BadLine{"10 click", "missing button"},
                      BadLine{"10 click left 1 1 1", "unexpected text"},
                      BadLine{"10 wheel", "missing notches"},
                      BadLine{"10 wheel 0 1 1", "bad notches '0'"},
                      BadLine{"10 wheel 101 1 1", "bad notches '101'"},
                      BadLine{"10 wheel -101 1 1", "bad notches '-101'"},
                      BadLine{"10 wheel +1 1 1", "bad notches '+1'"},
                      BadLine{"10 wheel up 1 1", "bad notches 'up'"},
                      BadLine{"10 wheel 1 5", "missing coordinates"},
                      BadLine{"10 wheel 1 0 480", "off the 640x480 screen"},
                      BadLine{"10 wheel 1 1 1 1", "unexpected text"},
                      BadLine{"10 quit now", "unexpected text"},
                      BadLine{"10 deactivate 1", "unexpected text"},
                      BadLine{"10 type", "missing text"},
                      BadLine{"10 type \xff\xfe", "not valid UTF-8"},
                      BadLine{"10 snapshot", "missing snapshot file"},
                      BadLine{"10 snapshot a.png b.png", "unexpected text"}));

TEST_F(HeadlessTest, MissingScriptIsAnError) {
    BackendOptions options;
    // The file is never written, so opening it must fail, and the error must quote the path as
    // given.
    options.script = (folder_ / "nowhere.txt").string();
    std::string error;
    EXPECT_FALSE(kHeadlessBootstrap.create(options, &error));
    EXPECT_NE(error.find(options.script), std::string::npos) << error;
}

TEST_F(HeadlessTest, DeliversInTimeOrderAndLineOrderOnTies) {
    // The lines are out of time order on purpose. The two at 100 must keep the order they have in
    // the file, so the move comes before the text although both are due at once.
    HeadlessBackend& backend = start(
        "300 key A\n"
        "100 move 1 1\n"
        "200 deactivate\n"
        "100 type x\n");
    std::vector<std::string> seen;
    for (;;) {
        // Without a deadline each wait runs on to the next event. After the last one the backend
        // supplies a Quit of its own, at 300, where the clock already stood.
        const std::optional<InputEvent> event = backend.waitEvent(std::nullopt);
        ASSERT_TRUE(event);
        seen.push_back(std::to_string(backend.now()) + " " + Describe(*event));
        if (event->kind == Kind::Quit) break;
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"100 move (1,1)", "100 text [x]", "200 deactivate",
                                              "300 down 41", "300 up 41", "300 quit"}));
}

TEST_F(HeadlessTest, ClockJumpsToTheDeadlineAndNeverBack) {
    HeadlessBackend& backend = start("500 key A\n");
    EXPECT_EQ(backend.now(), 0u);
    // With nothing due, the clock lands exactly on the deadline. The wait until 50 then asks for a
    // time already past and must leave the clock at 100.
    EXPECT_FALSE(backend.waitEvent(100));
    EXPECT_EQ(backend.now(), 100u);
    EXPECT_FALSE(backend.waitEvent(50));
    EXPECT_EQ(backend.now(), 100u);
    EXPECT_FALSE(backend.waitEvent(499));
    EXPECT_EQ(backend.now(), 499u);

    // One key line gives two events at the same time. This wait takes the press and leaves the
    // release queued for the next one.
    const std::optional<InputEvent> down = backend.waitEvent(500);
    ASSERT_TRUE(down);
    EXPECT_EQ(Describe(*down), "down 41");
    EXPECT_EQ(backend.now(), 500u);
    // Input already due comes before a deadline that has passed.
    const std::optional<InputEvent> up = backend.waitEvent(20);
    ASSERT_TRUE(up);
    EXPECT_EQ(Describe(*up), "up 41");
    EXPECT_EQ(backend.now(), 500u);
}

TEST_F(HeadlessTest, QuitsWhenNothingIsLeftButWaitsOutADeadline) {
    HeadlessBackend& backend = start("");
    // Nothing is left in the script, but a wait with a deadline still runs its time out instead of
    // quitting.
    EXPECT_FALSE(backend.waitEvent(250));
    EXPECT_EQ(backend.now(), 250u);
    // Asked twice because Quit must be given each time, not just once.
    for (int i = 0; i < 2; ++i) {
        const std::optional<InputEvent> event = backend.waitEvent(std::nullopt);
        ASSERT_TRUE(event);
        EXPECT_EQ(event->kind, Kind::Quit);
    }
    // Waiting without a deadline when nothing is left does not move the clock.
    EXPECT_EQ(backend.now(), 250u);
}

TEST_F(HeadlessTest, NoScriptAtAllMeansNoInput) {
    std::string error;
    // Default options name no script and no size, and the screen then comes out as 640 x 480.
    const auto backend = kHeadlessBootstrap.create(BackendOptions{}, &error);
    ASSERT_TRUE(backend) << error;
    EXPECT_EQ(backend->screenSize().width, 640);
    EXPECT_EQ(backend->screenSize().height, 480);
    EXPECT_EQ(backend->waitEvent(std::nullopt)->kind, Kind::Quit);
}

TEST_F(HeadlessTest, CursorStartsAtTheCentre) {
    EXPECT_EQ(start("").cursorPos(), (Point{320, 240}));
    // Odd sizes round down: 7 / 2 gives 3 and 5 / 2 gives 2.
    EXPECT_EQ(start("", {7, 5}).cursorPos(), (Point{3, 2}));
}

TEST_F(HeadlessTest, ClickMovesOnlyWhenTheCursorIsElsewhere) {
    // The first click moves from the starting point at the centre. The second is at the same place
    // and so gives only a press and a release.
    HeadlessBackend& backend = start(
        "10 click left 5 6\n"
        "20 click right 5 6\n"
        "30 click left 100 100\n");
    EXPECT_EQ(drain(backend, 10),
              (std::vector<std::string>{"move (5,6)", "press left (5,6)", "release left (5,6)"}));
    EXPECT_EQ(backend.cursorPos(), (Point{5, 6}));
    EXPECT_EQ(drain(backend, 20),
              (std::vector<std::string>{"press right (5,6)", "release right (5,6)"}));
    // Moves the cursor without queueing an event, so the click at that very point needs no move
    // and the drain shows none.
    backend.setCursorPos({100, 100});
    EXPECT_EQ(drain(backend, 30),
              (std::vector<std::string>{"press left (100,100)", "release left (100,100)"}));
}

TEST_F(HeadlessTest, SnapshotShowsTheScreenAsItWasWhenTheClockGotThere) {
    const std::string first = (folder_ / "first.png").string();
    const std::string second = (folder_ / "second.png").string();
    // The later snapshot is written first in the script, to show that snapshots are ordered by
    // time as events are.
    HeadlessBackend& backend =
        start("20 snapshot " + second + "\n10 snapshot " + first + "\n", {4, 3});
    Framebuffer screen{4, 3, std::vector<std::uint32_t>(12, 0x102030)};
    // The backend reads this buffer when a snapshot falls due, not when it is attached: the pixel
    // changed below reaches the second picture without a new attach().
    backend.attach(screen);

    // One tick before the first snapshot, so no file may exist yet.
    EXPECT_FALSE(backend.waitEvent(9));
    EXPECT_FALSE(std::filesystem::exists(first));
    // Stops between the two snapshots, at 10 and 20, so the first is already written when the
    // screen changes.
    EXPECT_FALSE(backend.waitEvent(15));
    // A copy, because `screen` itself is about to change and the first picture must match the old
    // pixels.
    const Framebuffer before = screen;
    screen.pixels[5] = 0xFFEEDD;
    // This wait passes 20 on its way to the end of the script, so it writes the second picture
    // before it returns Quit.
    EXPECT_EQ(backend.waitEvent(std::nullopt)->kind, Kind::Quit);
    EXPECT_EQ(backend.snapshotsWritten(), 2);

    std::string error;
    const std::optional<Framebuffer> shotA = ReadPng(first, &error);
    const std::optional<Framebuffer> shotB = ReadPng(second, &error);
    ASSERT_TRUE(shotA && shotB) << error;
    EXPECT_EQ(shotA->pixels, before.pixels);
    EXPECT_EQ(shotB->pixels, screen.pixels);
    EXPECT_EQ(backend.now(), 20u);
}

TEST_F(HeadlessTest, FailedSnapshotIsReportedAndTheRunGoesOn) {
    // The folder in the path is never made, so writing the picture fails. The quit at 20 proves
    // that the script goes on after that.
    HeadlessBackend& backend =
        start("10 snapshot " + (folder_ / "no-folder" / "x.png").string() + "\n20 quit\n", {2, 2});
    Framebuffer screen{2, 2, std::vector<std::uint32_t>(4, 0)};
    backend.attach(screen);
    const std::optional<InputEvent> event = backend.waitEvent(std::nullopt);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->kind, Kind::Quit);
    EXPECT_EQ(backend.now(), 20u);
    EXPECT_EQ(backend.snapshotsWritten(), 0);
    // A failed snapshot is not counted and gives no event, so this text is how a caller learns of
    // it.
    EXPECT_NE(backend.snapshotError().find("x.png"), std::string::npos) << backend.snapshotError();
}

TEST_F(HeadlessTest, BadScreenSizeIsRefused) {
    BackendOptions options;
    // No script is set, so the size alone must cause the refusal.
    options.screen = {0, 480};
    std::string error;
    EXPECT_FALSE(kHeadlessBootstrap.create(options, &error));
    EXPECT_NE(error.find("0x480"), std::string::npos) << error;
}

}  // namespace
