// The layer's tick count on the sdl host, through a session, beside the headless host's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "host/backend.h"
#include "host/headless/headless_backend.h"
#include "session/session.h"
#include "scratch_folder.h"
#include "win16/kernel.h"

namespace {

namespace host = win16::host;

// Milliseconds since the system started, as the kernel tells them.
double UptimeMs() {
    double seconds = 0;
    std::ifstream("/proc/uptime") >> seconds;
    return seconds * 1000.0;
}

class SessionTest : public ::testing::Test {
protected:
    void TearDown() override { host::EndSession(); }
    bool start(std::unique_ptr<host::Backend> backend) {
        host::SessionConfig config;
        config.driveC = scratch_ / "drive_c";
        config.programDir = scratch_.path();
        std::string error;
        const bool started = host::StartSession(std::move(backend), config, &error);
        EXPECT_TRUE(started) << error;
        return started;
    }
    std::unique_ptr<host::Backend> sdl() {
        if (!std::getenv("DISPLAY")) return nullptr;
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        host::BackendOptions options;
        options.window = true;
        std::string error;
        auto backend = host::kSdlBootstrap.create(options, &error);
        EXPECT_TRUE(backend) << error;
        return backend;
    }

    zanto::test::ScratchFolder scratch_;
};

// The platform's tick count is the time since the system started, so a module seeding its
// generator with it gets another sequence at every start.
TEST_F(SessionTest, SdlTickCountIsTheTimeSinceTheSystemStarted) {
    auto backend = sdl();
    if (!backend) GTEST_SKIP() << "no DISPLAY (CI runs this under xvfb-run)";
    ASSERT_TRUE(start(std::move(backend)));
    const double before = UptimeMs();
    const double ticks = win16::GetTickCount();
    EXPECT_NEAR(ticks, before, 1000.0);
    // The session's own clock (the timers') still starts at the session.
    EXPECT_LT(host::CurrentBackend().now(), 5000u);
}

// The headless host's tick count is its virtual clock: the same script, the same run.
TEST_F(SessionTest, HeadlessTickCountIsTheVirtualClock) {
    auto backend = std::make_unique<host::headless::HeadlessBackend>(host::Size{640, 480},
                                                                     std::vector<host::headless::ScriptEntry>{});
    auto* headless = backend.get();
    ASSERT_TRUE(start(std::move(backend)));
    EXPECT_EQ(win16::GetTickCount(), 0u);
    headless->advanceTo(1234);
    EXPECT_EQ(win16::GetTickCount(), 1234u);
}

}  // namespace
