#include "host/sdl/x_connection.h"

#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <cstdlib>

// Xlib's own send of what it has buffered (Xlibint.h, for extensions), which XFlush calls
// before it reads.
extern "C" void _XSend(Display* display, const char* data, long size);

namespace win16::host::sdl {
namespace {

// A reply without extra data (a round trip's answer) is one packet of this size.
constexpr std::uint64_t kReplyBytes = 32;

}  // namespace

XConnection::XConnection(void* display)
    : display_(display), xcb_(XGetXCBConnection(static_cast<Display*>(display))) {}

int XConnection::fd() const { return ConnectionNumber(static_cast<Display*>(display_)); }

void XConnection::send() {
    const std::uint64_t before = xcb_total_read(xcb_);
    // Nothing is written when neither holds anything. The wait for the socket to take the
    // bytes reads what has come meanwhile: that is xcb's now.
    _XSend(static_cast<Display*>(display_), nullptr, 0);
    xcb_flush(xcb_);
    noteRead(xcb_total_read(xcb_) - before, 0);
}

bool XConnection::takeReply(unsigned sequence, bool wait) {
    const std::uint64_t before = xcb_total_read(xcb_);
    void* reply = nullptr;
    xcb_generic_error_t* error = nullptr;
    // Looks among what was read first, and reads once if it is not there.
    bool came = xcb_poll_for_reply(xcb_, sequence, &reply, &error) != 0;
    const std::uint64_t firstRead = xcb_total_read(xcb_) - before;
    if (!came && wait) {
        reply = xcb_wait_for_reply(xcb_, sequence, &error);
        came = true;  // or the connection is gone, which Xlib reports at its next call
    }
    std::free(reply);
    std::free(error);
    const std::uint64_t read = xcb_total_read(xcb_) - before;
    // The one read that found the reply took only it when it took no more than its size.
    noteRead(read, came && read == firstRead && read == kReplyBytes ? kReplyBytes : 0);
    return came;
}

int XConnection::readForXlib() {
    stray_ = false;
    return XEventsQueued(static_cast<Display*>(display_), QueuedAfterReading);
}

void XConnection::noteRead(std::uint64_t read, std::uint64_t ours) {
    if (read > ours) stray_ = true;
}

}  // namespace win16::host::sdl
