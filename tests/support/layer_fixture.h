// A test fixture that runs the platform layer on a quiet backend: a fresh drive C: in a
// temporary folder, a 640 x 480 screen, a clock that moves only when the test says so or when
// the layer waits for a due timer, and no input.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "host/backend.h"
#include "host/platform.h"

namespace zanto::test {

// The backend behind LayerTest: records what the layer asks of a host.
class QuietBackend : public win16::host::Backend {
public:
    explicit QuietBackend(win16::host::Size size) : size_(size) {}
    std::string_view name() const override { return "quiet"; }
    win16::host::Size screenSize() const override { return size_; }
    void attach(const win16::host::Framebuffer&) override {}
    std::uint32_t now() override { return clock; }
    // Jumps the clock to the deadline; with none, ends the session (nothing can happen).
    std::optional<win16::host::InputEvent> waitEvent(std::optional<std::uint32_t> deadline) override;
    void invalidate(const win16::host::Rect& dirty) override { dirtyRects.push_back(dirty); }
    void present() override { ++presents; }
    void playSound(std::shared_ptr<const win16::host::Pcm> sound) override;
    win16::host::Point cursorPos() const override { return cursor; }
    void setCursorPos(win16::host::Point point) override { cursor = point; }
    void setCursorVisible(bool visible) override { cursorVisible = visible; }
    void setTextInput(bool enabled) override { textInput = enabled; }

    std::uint32_t clock = 0;
    std::uint32_t giveUpAt = 10 * 60 * 1000;  // virtual ms after which the session ends
    std::vector<win16::host::InputEvent> pendingInput;  // handed out first, in order
    std::vector<win16::host::Rect> dirtyRects;
    int presents = 0;
    int soundsStarted = 0;
    int soundsStopped = 0;
    std::shared_ptr<const win16::host::Pcm> lastSound;
    win16::host::Point cursor{320, 240};
    bool cursorVisible = true;
    bool textInput = true;

private:
    win16::host::Size size_;
};

class LayerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Override to change the screen before SetUp runs.
    virtual win16::host::Size screenSize() const { return {640, 480}; }

    QuietBackend& backend() { return *backend_; }
    const std::filesystem::path& driveC() const { return driveC_; }
    std::filesystem::path windowsDir() const { return driveC_ / "windows"; }
    // Writes `bytes` to a host file below drive C:, making its folders.
    void writeFile(const std::filesystem::path& relative, const std::string& bytes);
    std::string readFile(const std::filesystem::path& relative) const;
    // The trace written so far.
    std::string trace() const;

private:
    std::filesystem::path root_;
    std::filesystem::path driveC_;
    QuietBackend* backend_ = nullptr;
};

}  // namespace zanto::test
