/*
 * Gives each test a session of its own on the headless backend, with files it can set up and read
 * back. SetUp empties a folder named after the process and the test, then starts the session with
 * its drive C:, program folder and trace file inside it. The file helpers and trace() go straight
 * to the host's files. TearDown ends the session before it deletes the folder.
 */
#include "support/layer_fixture.h"

#include <fstream>
#include <sstream>

namespace zanto::test {
namespace {

constexpr std::uint32_t kGiveUpAt = 10 * 60 * 1000;  // virtual ms

}  // namespace

void LayerTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // Parameterised tests have '/' in their names, which would otherwise split the folder's name
    // into nested folders.
    for (char& c : name)
        if (c == '/') c = '_';
    root_ = std::filesystem::temp_directory_path() / ("zanto-test-" + std::to_string(::getpid())) / name;
    std::filesystem::remove_all(root_);
    driveC_ = root_ / "drive_c";
    std::filesystem::create_directories(driveC_);
    win16::host::BackendOptions options;
    options.screen = screenSize();
    options.scale = pixelScale();
    std::string error;
    std::unique_ptr<win16::host::Backend> backend = win16::host::kHeadlessBootstrap.create(options, &error);
    ASSERT_TRUE(backend) << error;
    // A borrowed pointer, taken now because StartSession below takes over the unique_ptr.
    backend_ = dynamic_cast<win16::host::headless::HeadlessBackend*>(backend.get());
    ASSERT_TRUE(backend_);
    win16::host::SessionConfig config;
    config.driveC = driveC_;
    config.programDir = root_ / "bin";
    config.tracePath = root_ / "trace.txt";
    config.runFor = kGiveUpAt;
    ASSERT_TRUE(win16::host::StartSession(std::move(backend), config, &error)) << error;
}

void LayerTest::TearDown() {
    win16::host::EndSession();
    // With an error_code, a failed removal does not throw out of the teardown.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

void LayerTest::writeFile(const std::filesystem::path& relative, const std::string& bytes) {
    std::filesystem::path path = driveC_ / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string LayerTest::readFile(const std::filesystem::path& relative) const {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(driveC_ / relative, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string LayerTest::trace() const {
    std::ifstream in(root_ / "trace.txt", std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace zanto::test
