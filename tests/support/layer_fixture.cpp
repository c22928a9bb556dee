#include "support/layer_fixture.h"

#include <fstream>
#include <sstream>

namespace zanto::test {

void LayerTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    root_ = std::filesystem::temp_directory_path() / ("zanto-test-" + std::to_string(::getpid())) / name;
    std::filesystem::remove_all(root_);
    driveC_ = root_ / "drive_c";
    std::filesystem::create_directories(driveC_);
    auto backend = std::make_unique<QuietBackend>(screenSize());
    backend_ = backend.get();
    win16::host::SessionConfig config;
    config.driveC = driveC_;
    config.programDir = root_ / "bin";
    config.tracePath = root_ / "trace.txt";
    std::string error;
    ASSERT_TRUE(win16::host::StartSession(std::move(backend), config, &error)) << error;
}

void LayerTest::TearDown() {
    win16::host::EndSession();
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

void LayerTest::writeFile(const std::filesystem::path& relative, const std::string& bytes) {
    std::filesystem::path path = driveC_ / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string LayerTest::readFile(const std::filesystem::path& relative) const {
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
