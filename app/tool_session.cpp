/*
 * Opens and ends a session for the tools; the session must start before the module is loaded, so a
 * failed start returns without calling LoadModule or InitForTools.
 */
#include "app/tool_session.h"

#include "host/module.h"
#include "resources/module.h"
#include "saver/public.h"
#include "session/drive_c.h"
#include "session/session.h"

namespace zanto::app {

bool StartToolSession(const std::filesystem::path& driveC, std::string* error) {
    if (!win16::host::StartToolSession(driveC, error)) return false;
    InitForTools(win16::host::LoadModule(kModule));
    return true;
}

void EndToolSession() { win16::host::EndSession(); }

std::string Utf8(std::string_view cp932) { return win16::host::drive_c::Utf8(cp932); }

}  // namespace zanto::app
