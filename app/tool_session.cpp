/*
 * Brings up a session without a display and fills the saver's globals, so that tools can call its
 * code without WinMain. A successful StartToolSession is to be paired with EndToolSession.
 */
#include "app/tool_session.h"

#include "host/backend.h"
#include "host/module.h"
#include "session/session.h"
#include "common/cp932.h"
#include "resources/module.h"
#include "saver/zanto.h"

namespace zanto::app {

bool StartToolSession(const std::filesystem::path& driveC, std::string* error) {
    win16::host::BackendOptions backendOptions;
    auto backend = win16::host::kHeadlessBootstrap.create(backendOptions, error);
    if (!backend) return false;
    std::error_code ec;
    // With the error code passed, a folder that cannot be made throws no filesystem exception
    // here.
    std::filesystem::create_directories(driveC, ec);
    win16::host::SessionConfig config;
    config.driveC = driveC;
    if (!win16::host::StartSession(std::move(backend), config, error)) return false;
    // The instance comes first, since the section name is loaded from its strings.
    hMainInstance = win16::host::LoadModule(kModule);
    LoadString(hMainInstance, 1007, szAppName, sizeof(szAppName));
    GetIniEntries();
    return true;
}

void EndToolSession() { win16::host::EndSession(); }

std::string Utf8(std::string_view cp932) { return win16::Cp932ToUtf8(cp932); }

}  // namespace zanto::app
