// Trace lines as the tests look for them, spelt with the layer's own words (host/trace.h). The
// words themselves and the layout of a line are pinned, written out, in
// tests/win16/host/trace_test.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/trace.h"

namespace zanto::test {

using win16::host::TraceEvent;

// A line of the trace after its time: TraceLine(TraceEvent::DialogEnd, "2001 1") is
// "dialog-end 2001 1"; without fields, the word alone.
inline std::string TraceLine(TraceEvent event, std::string_view fields = {}) {
    std::string line(win16::host::TraceWord(event));
    if (!fields.empty()) line.append(" ").append(fields);
    return line;
}

// The same with its time in front: TraceLine(400, TraceEvent::DialogEnd, "2001 1") is
// "400 dialog-end 2001 1".
inline std::string TraceLine(std::uint32_t time, TraceEvent event, std::string_view fields = {}) {
    return std::to_string(time) + " " + TraceLine(event, fields);
}

}  // namespace zanto::test
