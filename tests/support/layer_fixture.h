// A test fixture that runs the platform layer on the headless backend: a fresh drive C: in a
// temporary folder, a 640 x 480 screen, a clock that moves only when the test says so or when
// the layer waits for a due timer, no input but what the test queues, and an end of the session
// ten minutes of virtual time in, so a loop that nothing ends still ends.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "host/backend.h"
#include "host/headless/headless_backend.h"
#include "session/session.h"

namespace zanto::test {

class LayerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Override to change the screen before SetUp runs.
    virtual win16::host::Size screenSize() const { return {640, 480}; }
    // Override to show the screen at a pixel scale: screenSize() is then the host surface, and
    // the Win16 screen that divided by the scale.
    virtual int pixelScale() const { return 1; }

    win16::host::headless::HeadlessBackend& backend() { return *backend_; }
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
    win16::host::headless::HeadlessBackend* backend_ = nullptr;
};

}  // namespace zanto::test
