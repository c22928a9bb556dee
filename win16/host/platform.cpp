// The session: the backend, the screen, the trace and the end request.
#include "host/platform.h"

#include <csignal>
#include <cstdio>
#include <fstream>
#include <utility>
#include <vector>

#include "host/reset.h"
#include "host/resize.h"
#include "kernel/cp932.h"
#include "kernel/dospath.h"

namespace win16::host {
namespace {

struct Session {
    std::unique_ptr<Backend> backend;
    SessionConfig config;
    Framebuffer screen;
    std::ofstream trace;
};

std::unique_ptr<Session> g_session;
std::function<void()> g_beforeEnd;
volatile std::sig_atomic_t g_endRequested = 0;

std::vector<void (*)()>& ResetHooks() {
    static std::vector<void (*)()> hooks;
    return hooks;
}

}  // namespace

ResetHook::ResetHook(void (*reset)()) { ResetHooks().push_back(reset); }

void ResetAllTables() {
    auto& hooks = ResetHooks();
    for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) (*it)();
}

bool StartSession(std::unique_ptr<Backend> backend, const SessionConfig& config,
                  std::string* error) {
    if (g_session) EndSession();
    auto session = std::make_unique<Session>();
    session->config = config;
    Size size = backend->screenSize();
    session->screen.width = size.width;
    session->screen.height = size.height;
    session->screen.pixels.assign(static_cast<std::size_t>(size.width) * size.height, 0);
    backend->attach(session->screen);
    backend->onScreenResize(&ResizeScreen);
    session->backend = std::move(backend);
    if (!config.tracePath.empty()) {
        session->trace.open(config.tracePath, std::ios::binary | std::ios::trunc);
        if (!session->trace) {
            if (error) *error = "cannot write the trace file " + config.tracePath.string();
            return false;
        }
    }
    kernel::SetDriveRoot(config.driveC, config.programDir);
    std::string driveError;
    if (!kernel::EnsureDriveFolders(&driveError)) {
        if (error) *error = driveError;
        return false;
    }
    g_endRequested = 0;
    g_session = std::move(session);
    ResetAllTables();
    return true;
}

void EndSession() {
    if (!g_session) return;
    ResetAllTables();
    g_beforeEnd = nullptr;
    g_session.reset();
    g_endRequested = 0;
}

void SetBeforeEnd(std::function<void()> before) { g_beforeEnd = std::move(before); }

void RunBeforeEnd() {
    if (auto before = std::exchange(g_beforeEnd, nullptr)) before();
}

bool SessionActive() { return g_session != nullptr; }

Backend& CurrentBackend() { return *g_session->backend; }

Framebuffer& Screen() { return g_session->screen; }

void RequestEnd() { g_endRequested = 1; }

bool EndRequested() {
    if (g_endRequested) return true;
    if (g_session && g_session->config.runFor &&
        g_session->backend->now() >= *g_session->config.runFor)
        g_endRequested = 1;
    return g_endRequested != 0;
}

std::optional<std::uint32_t> EndTime() {
    return g_session ? g_session->config.runFor : std::nullopt;
}

bool TraceEnabled() { return g_session && g_session->trace.is_open(); }

void TraceEvent(std::string_view word, std::string_view fields) {
    if (!TraceEnabled()) return;
    std::ofstream& out = g_session->trace;
    out << g_session->backend->now() << ' ' << word;
    if (!fields.empty()) out << ' ' << fields;
    out << '\n';
    out.flush();
}

std::string TraceText(std::string_view cp932) {
    std::string utf8 = kernel::Cp932ToUtf8(cp932);
    std::string quoted = "\"";
    for (unsigned char c : utf8) {
        switch (c) {
            case '"': quoted += "\\\""; break;
            case '\\': quoted += "\\\\"; break;
            case '\n': quoted += "\\n"; break;
            case '\r': quoted += "\\r"; break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    char hex[8];
                    std::snprintf(hex, sizeof hex, "\\x%02X", c);
                    quoted += hex;
                } else {
                    quoted += static_cast<char>(c);
                }
        }
    }
    quoted += '"';
    return quoted;
}

}  // namespace win16::host
