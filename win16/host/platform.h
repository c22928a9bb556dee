// Starting and ending a session of the layer on a backend; what the host program and the tests
// use to run a Win16 module. The session writes the trace (host/trace.h).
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

// Starts the layer on `backend`: every table of the layer starts empty, the screen is made at
// the backend's size and black, drive C: gets its Windows folder, its system folder and the
// saver's formation folder if they are missing. Returns false (with `error`) when drive C:
// cannot be set up.
bool StartSession(std::unique_ptr<Backend> backend, const SessionConfig& config,
                  std::string* error = nullptr);
// Ends the session: stops the sound, closes the trace, and drops every table of the layer.
void EndSession();
bool SessionActive();

Backend& CurrentBackend();
Framebuffer& Screen();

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
