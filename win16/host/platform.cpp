// The running session: the backend, the screen, the trace and the end request.
#include "host/platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "common/cp932.h"
#include "host/reset.h"

namespace win16::host {
namespace {

struct TraceFile {
    std::FILE* file = nullptr;
    std::string failure;  // why a write failed; the trace stops there

    ~TraceFile() {
        if (file) std::fclose(file);
    }
};

struct Session {
    std::unique_ptr<Backend> backend;
    SessionConfig config;
    Framebuffer screen;
    TraceFile trace;
};

std::unique_ptr<Session> g_session;
std::function<void()> g_beforeEnd;
volatile std::sig_atomic_t g_endRequested = 0;

std::vector<void (*)()>& ResetHooks() {
    static std::vector<void (*)()> hooks;
    return hooks;
}

// The trace goes to a regular file (made afresh) or to a character device such as a terminal or
// /dev/null. A FIFO or a socket is refused: its reader decides when a write ends, and the trace
// is written on the module's one thread, so a reader that stalls would freeze the saver on the
// screen. The file is opened without waiting, so no open can hang either.
std::FILE* OpenTrace(const std::filesystem::path& path, std::string* error) {
    auto fail = [&](const std::string& why) -> std::FILE* {
        if (error) *error = "cannot write the trace file " + path.string() + ": " + why;
        return nullptr;
    };
    const std::string kind = "not a regular file or a character device";
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISCHR(info.st_mode)) return fail(kind);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) return fail(std::strerror(errno));
    // What was opened is what counts: the name may have changed since it was looked at.
    if (::fstat(fd, &info) != 0 || (!S_ISREG(info.st_mode) && !S_ISCHR(info.st_mode))) {
        ::close(fd);
        return fail(kind);
    }
    if (S_ISREG(info.st_mode) && ::ftruncate(fd, 0) != 0) {
        const int why = errno;
        ::close(fd);
        return fail(std::strerror(why));
    }
    if (const int flags = ::fcntl(fd, F_GETFL); flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        const int why = errno;
        ::close(fd);
        return fail(std::strerror(why));
    }
    return file;
}

}  // namespace

void MakeScreen(Framebuffer& screen, Backend& backend, Size size) {
    const std::size_t count = static_cast<std::size_t>(size.width) * size.height;
    screen.width = size.width;
    screen.height = size.height;
    screen.lent = backend.lendScreen(size);
    if (screen.lent) {
        std::vector<std::uint32_t>().swap(screen.pixels);
        std::fill_n(screen.lent, count, 0u);
    } else {
        screen.pixels.assign(count, 0);
    }
}

ResetHook::ResetHook(void (*reset)()) { ResetHooks().push_back(reset); }

void ResetAllTables() {
    auto& hooks = ResetHooks();
    for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) (*it)();
}

bool OpenSession(std::unique_ptr<Backend> backend, const SessionConfig& config, std::string* error) {
    auto session = std::make_unique<Session>();
    session->config = config;
    MakeScreen(session->screen, *backend, backend->screenSize());
    backend->attach(session->screen);
    session->backend = std::move(backend);
    if (!config.tracePath.empty()) {
        session->trace.file = OpenTrace(config.tracePath, error);
        if (!session->trace.file) return false;
    }
    g_endRequested = 0;
    g_session = std::move(session);
    return true;
}

void CloseSession(bool keepBackend) {
    g_beforeEnd = nullptr;
    // Left, never destroyed: the process ends straight after (session/session.h).
    if (keepBackend && g_session) static_cast<void>(g_session->backend.release());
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

void RemakeScreen(Size size) { MakeScreen(g_session->screen, *g_session->backend, size); }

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

bool TraceEnabled() { return g_session && g_session->trace.file; }

void Trace(TraceEvent event, std::string_view fields) {
    if (!TraceEnabled()) return;
    TraceFile& trace = g_session->trace;
    std::string line = std::to_string(g_session->backend->now()) + ' ';
    line += TraceWord(event);
    if (!fields.empty()) line.append(" ").append(fields);
    line += '\n';
    // Each line reaches the file at once; the first that cannot ends the trace, and the host
    // program tells of it.
    errno = 0;
    if (std::fwrite(line.data(), 1, line.size(), trace.file) != line.size() || std::fflush(trace.file) != 0) {
        trace.failure = "cannot write the trace file " + g_session->config.tracePath.string() + ": " +
                        (errno ? std::strerror(errno) : "write failed");
        std::fclose(trace.file);
        trace.file = nullptr;
    }
}

std::string TraceFailure() { return g_session ? g_session->trace.failure : std::string(); }

std::string TraceText(std::string_view cp932) {
    std::string utf8 = win16::Cp932ToUtf8(cp932);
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
