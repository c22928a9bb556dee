// A timer faster than the display's refresh, through GetMessage and the sdl host's refresh pacer,
// on a virtual clock: how many steps each wake takes, that every step comes, and that the frames
// are presented one refresh apart.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/headless/headless_backend.h"
#include "host/sdl/present_pacer.h"
#include "session/session.h"
#include "win16/user.h"

namespace {

using win16::host::InputEvent;
using win16::host::Point;
using win16::host::Rect;
using win16::host::Size;
using win16::host::sdl::PresentPacer;

// The headless host's virtual clock with the sdl host's presenting: what a step draws goes out
// at the first wait whose time falls in a refresh that has had no present, the time being the
// deadline the last wait ended at (SdlBackend::waitEvent and presentIfDue). Every second wait
// for a time ahead of the clock ends `lateMs` after it, as a real wake may.
class PacedBackend : public win16::host::Backend {
public:
    PacedBackend(int hz, std::uint32_t lateMs) : pacer_(hz), lateMs_(lateMs) {}

    std::optional<InputEvent> waitEvent(std::optional<std::uint32_t> deadline) override {
        const bool ahead = deadline && *deadline > now();
        auto event = clock_.waitEvent(deadline);
        if (!event && ahead) {
            drawnFor_ = *deadline;
            if (wakes_.size() % 2 == 1) clock_.advanceBy(lateMs_);
            wakes_.push_back(now());
        }
        return event;
    }
    void invalidate(const Rect& /*dirty*/) override { dirty_ = true; }
    void present() override {
        if (!dirty_ || !pacer_.due(drawnFor_)) return;
        pacer_.presented(drawnFor_);
        presents_.push_back(now());
        dirty_ = false;
    }
    bool presentHeldAt(std::uint32_t at) const override { return !dirty_ && pacer_.started() && !pacer_.due(at); }
    std::optional<std::uint32_t> nextRefreshAt(std::uint32_t at) const override {
        if (!presentHeldAt(at)) return std::nullopt;
        return pacer_.nextDue(at);
    }

    // The rest is the headless host's.
    std::string_view name() const override { return "paced"; }
    Size screenSize() const override { return clock_.screenSize(); }
    void attach(const win16::host::Framebuffer& screen) override { clock_.attach(screen); }
    std::uint32_t now() override { return clock_.now(); }
    void playSound(std::shared_ptr<const win16::host::Pcm> sound) override { clock_.playSound(std::move(sound)); }
    Point cursorPos() const override { return clock_.cursorPos(); }
    void setCursorPos(Point point) override { clock_.setCursorPos(point); }
    void setCursorVisible(bool visible) override { clock_.setCursorVisible(visible); }
    void setTextInput(bool enabled) override { clock_.setTextInput(enabled); }

    const std::vector<std::uint32_t>& wakes() const { return wakes_; }
    const std::vector<std::uint32_t>& presents() const { return presents_; }

private:
    win16::host::headless::HeadlessBackend clock_{{64, 48}, {}};
    PresentPacer pacer_;
    std::uint32_t lateMs_;
    std::uint32_t drawnFor_ = 0;
    bool dirty_ = false;
    std::vector<std::uint32_t> wakes_;     // the clock after each wait that ended at its deadline
    std::vector<std::uint32_t> presents_;  // the clock at each present
};

struct PacingCase {
    const char* what;
    int hz;
    win16::UINT tick;
    std::uint32_t lateMs;
    // The first wakes: the steps each took, and the clock at each frame's present.
    std::vector<int> stepsPerWake;
    std::vector<std::uint32_t> presentedAt;
};

class PacingTest : public ::testing::TestWithParam<PacingCase> {
protected:
    void TearDown() override {
        win16::host::EndSession();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    std::filesystem::path root_ =
        std::filesystem::temp_directory_path() / ("zanto-pacing-" + std::to_string(::getpid()));
};

// Each step draws; the loop runs until the clock passes 1000 ms.
TEST_P(PacingTest, OneWakeAFrameEveryStepEvenFrames) {
    const PacingCase& c = GetParam();
    auto owned = std::make_unique<PacedBackend>(c.hz, c.lateMs);
    PacedBackend& backend = *owned;
    win16::host::SessionConfig config;
    config.driveC = root_ / "c";
    config.programDir = root_;
    std::string error;
    ASSERT_TRUE(win16::host::StartSession(std::move(owned), config, &error)) << error;
    ASSERT_NE(win16::SetTimer(win16::HWND(), 1, c.tick, nullptr), 0);

    std::vector<int> steps;  // per wake
    std::size_t wakesSeen = 0;
    int total = 0;
    win16::MSG msg;
    std::uint32_t lastWake = 0;  // the clock at the last wake whose steps were all taken
    while (win16::GetMessage(&msg, win16::HWND(), 0, 0)) {
        ASSERT_EQ(msg.message, win16::WM_TIMER);
        if (backend.wakes().size() != wakesSeen) {
            if (backend.now() >= 1000) break;
            wakesSeen = backend.wakes().size();
            lastWake = backend.now();
            steps.push_back(0);
        }
        ++steps.back();
        ++total;
        backend.invalidate(Rect{0, 0, 8, 8});
    }

    const std::size_t n = c.stepsPerWake.size();
    ASSERT_GE(steps.size(), n);
    EXPECT_EQ(std::vector<int>(steps.begin(), steps.begin() + static_cast<long>(n)), c.stepsPerWake);
    ASSERT_GE(backend.presents().size(), c.presentedAt.size());
    EXPECT_EQ(std::vector<std::uint32_t>(backend.presents().begin(),
                                         backend.presents().begin() + static_cast<long>(c.presentedAt.size())),
              c.presentedAt);
    // Every step came: as many as ticks fell due by the last wake.
    EXPECT_EQ(total, static_cast<int>(lastWake / c.tick));
    // A frame a refresh: the wakes in the first second go with the refresh rate, not the tick.
    EXPECT_LE(steps.size(), static_cast<std::size_t>(c.hz) + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PacingTest,
    ::testing::Values(
        // 16.67 ms frames from the first present at 10 ms: 27, 44, 60, 77, 94, 110.
        PacingCase{"ten_ms_at_60_Hz", 60, 10, 0, {1, 1, 2, 2, 1, 2, 2, 1}, {10, 27, 44, 60, 77, 94, 110}},
        PacingCase{"ten_ms_at_75_Hz", 75, 10, 0, {1, 1, 1, 2, 1, 1, 2}, {10, 24, 37, 50, 64, 77, 90}},
        PacingCase{"one_ms_at_60_Hz", 60, 1, 0, {1, 17, 17, 16, 17, 17, 16}, {1, 18, 35, 51, 68, 85, 101}},
        // Wakes now and then a little late keep every step: ticks put off to a refresh are
        // late only from it.
        PacingCase{"one_ms_at_60_Hz_waking_late", 60, 1, 2, {1, 19, 15, 18, 15}, {1, 20, 35, 53, 68}},
        PacingCase{"one_ms_at_30_Hz", 30, 1, 0, {1, 34, 33, 33, 34}, {1, 35, 68, 101, 135}},
        // Slower than the refresh: a wake and a present every tick.
        PacingCase{"twenty_five_ms_at_60_Hz", 60, 25, 0, {1, 1, 1, 1}, {25, 50, 75, 100}}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
