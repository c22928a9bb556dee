// The running session of the layer: its backend, its screen, its trace (host/trace.h) and the
// request to end it.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host/backend.h"
#include "host/trace.h"

namespace win16::host {

struct SessionConfig {
    std::filesystem::path driveC;       // the host folder of drive C:
    std::filesystem::path programDir;   // the program's own folder (searched by OpenFile)
    std::optional<std::uint32_t> runFor;  // end after this many ms of the backend's clock
    std::filesystem::path tracePath;    // empty: no trace
};

// The running session as the layer's modules see it. Sessions are started and ended by
// session/session.h, which also sets up drive C: and the layer's tables.

// For session/session.cpp alone: makes the running session on `backend`, the screen at the
// backend's size and black and given to it, the trace file opened if one is asked for. Returns
// false (with `error`) and makes none when the trace file cannot be opened.
bool OpenSession(std::unique_ptr<Backend> backend, const SessionConfig& config,
                 std::string* error = nullptr);
// For session/session.cpp alone: drops the running session (its trace, and its backend unless
// `keepBackend`: then the backend is left as it is, for the process's end to release), any end
// request and the before-end step.
void CloseSession(bool keepBackend = false);

bool SessionActive();

Backend& CurrentBackend();
Framebuffer& Screen();
// Gives the screen `size` and new pixels, all black: the backend's when it lends them
// (Backend::lendScreen), else the screen's own.
void RemakeScreen(Size size);

// Asks the running module to end as --run-for does: every window is destroyed (so teardown
// runs) and the message loop sees WM_QUIT. Safe to call from a signal handler.
void RequestEnd();
bool EndRequested();
// Runs `before` once when the session is asked to end, before the windows are destroyed (so a
// snapshot of the screen still shows what ran).
void SetBeforeEnd(std::function<void()> before);
void RunBeforeEnd();

// The time at which the session ends by itself (--run-for), if any.
std::optional<std::uint32_t> EndTime();

}  // namespace win16::host
