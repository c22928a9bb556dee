// The host's one X connection, shared by Xlib, through which SDL reads its events (SDL owns
// Xlib's event queue), and by xcb, through which the present sends its requests and reads its
// answers.
//
// Xlib reads the socket at every flush and every look at its queue, and reads it again until
// the read finds nothing: a frame's requests sent through Xlib cost several reads. Sent through
// xcb and flushed there, they cost none, and the present's answer, read through xcb, one. What
// such a read takes besides the answer (an event, an error for Xlib's handler) stays with xcb,
// where Xlib only looks when it reads: the connection remembers it (stray), and the host hands
// it to Xlib (readForXlib) before it waits again, so nothing that came waits for more.
#pragma once

#include <cstdint>

struct xcb_connection_t;

namespace win16::host::sdl {

class XConnection {
public:
    // The connection of `display` (a Display*).
    explicit XConnection(void* display);

    void* display() const { return display_; }
    xcb_connection_t* xcb() const { return xcb_; }
    // The socket, for poll().
    int fd() const;

    // Writes what Xlib and xcb hold for the server, without the reads that XFlush follows it
    // with.
    void send();
    // Takes the reply to request `sequence`: already read, or read now (one read), or, with
    // `wait`, waited for. Whether it has come.
    bool takeReply(unsigned sequence, bool wait);
    // Whether a read of ours took more than our own replies: events or errors that are with xcb
    // and not yet in Xlib's queue.
    bool stray() const { return stray_; }
    // Xlib takes what is with xcb (and reads the socket once more, as it always ends a read):
    // the events in Xlib's queue now.
    int readForXlib();
    // Xlib has read the socket (SDL pumped): it took what was with xcb.
    void readByXlib() { stray_ = false; }

private:
    // A read of ours took `read` bytes, of which `ours` were replies we asked for.
    void noteRead(std::uint64_t read, std::uint64_t ours);

    void* display_;
    xcb_connection_t* xcb_;
    bool stray_ = false;
};

}  // namespace win16::host::sdl
