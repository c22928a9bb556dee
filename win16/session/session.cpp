// A session's start and end: the one place that sets up every module of the layer.
#include "session/session.h"

#include <utility>

#include "host/reset.h"
#include "controls/register.h"
#include "kernel/dospath.h"
#include "kernel/window_calls.h"
#include "win16/user.h"
#include "session/resize.h"

namespace win16::host {

bool StartSession(std::unique_ptr<Backend> backend, const SessionConfig& config,
                  std::string* error) {
    if (SessionActive()) EndSession();
    if (!OpenSession(std::move(backend), config, error)) return false;
    CurrentBackend().onScreenResize(&ResizeScreen);
    kernel::SetDriveRoot(config.driveC, config.programDir);
    std::string driveError;
    if (!kernel::EnsureDriveFolders(&driveError)) {
        if (error) *error = driveError;
        CloseSession();
        return false;
    }
    ResetAllTables();
    // The modules that reach up the layer are given what they call there: KERNEL USER's boxes,
    // USER the controls' classes.
    kernel::SetWindowCalls({&GetActiveWindow, &IsWindow, &MessageBox});
    controls::RegisterControlClasses();
    return true;
}

bool StartToolSession(const std::filesystem::path& driveC, std::string* error) {
    auto backend = kHeadlessBootstrap.create(BackendOptions(), error);
    if (!backend) return false;
    std::error_code ec;
    std::filesystem::create_directories(driveC, ec);
    SessionConfig config;
    config.driveC = driveC;
    return StartSession(std::move(backend), config, error);
}

void EndSession(SessionEnd end) {
    if (!SessionActive()) return;
    ResetAllTables();
    CloseSession(end == SessionEnd::ProcessExit);
}

}  // namespace win16::host
