// Starting and ending a session of the layer on a backend; what the host program and the tests
// use to run a Win16 module. While it runs, the layer's modules reach it through host/platform.h.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "host/backend.h"
#include "host/platform.h"

namespace win16::host {

// Starts the layer on `backend`: every table of the layer starts empty, the screen is made at
// the backend's size and black and follows its size changes, drive C: gets its Windows folder,
// its system folder and the saver's formation folder if they are missing. Returns false (with
// `error`) when the trace file cannot be opened or drive C: cannot be set up.
bool StartSession(std::unique_ptr<Backend> backend, const SessionConfig& config,
                  std::string* error = nullptr);
// Ends the session: drops every table of the layer (each table's reset hook runs), closes the
// trace, and closes the backend (which stops the sound). With SessionEnd::ProcessExit the
// process is to end straight after: all of that is done but the closing of the backend, whose
// devices and display connection the system releases as the process ends (win16/README.md says
// what that leaves out and why it is safe).
enum class SessionEnd { Close, ProcessExit };
void EndSession(SessionEnd end = SessionEnd::Close);

// A session for a tool of the host program that reads and writes a module's files by the
// layer's rules without running the module: headless, with no trace and no time limit, on the
// drive C: at `driveC` (made if missing). As StartSession otherwise.
bool StartToolSession(const std::filesystem::path& driveC, std::string* error = nullptr);

}  // namespace win16::host
