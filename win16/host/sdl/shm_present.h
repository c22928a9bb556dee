// Shows a window's pixels through the X server's shared-memory images without a round trip per
// present.
//
// The pixels live in a segment the server reads. A present sends its puts through xcb with a
// request that has a reply after them (the server answers requests in order, so the reply says
// it is done with the pixels) and flushes: nothing waits for the answer then, and no read of
// Xlib's goes with the requests. The answer is read on the next wake, before anything draws
// into the pixels again (settle), where it has long come: one read a frame. While a put is
// unanswered the host's wait leaves the connection unwatched for up to a refresh, so that the
// answer does not wake it a moment after the present.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "common/geometry.h"

namespace win16::host::sdl {

class XConnection;

class ShmPresenter {
public:
    // A presenter for X window `window` of connection `x` at `size`; null when the server has
    // no shared memory for this client (a remote display) or the window's visual is not
    // 32-bit 0x00RRGGBB. `x` outlives it.
    static std::unique_ptr<ShmPresenter> Open(XConnection& x, unsigned long window, Size size);
    ~ShmPresenter();
    ShmPresenter(const ShmPresenter&) = delete;
    ShmPresenter& operator=(const ShmPresenter&) = delete;

    Size size() const { return size_; }
    // The pixels, rows packed.
    std::uint32_t* pixels() const { return pixels_; }
    // Sends `rects` of the pixels to the window and flushes, without waiting.
    void put(const std::vector<Rect>& rects);
    // Whether the server may not have read the last put's pixels yet, as far as this client
    // has heard.
    bool busy() const { return awaiting_; }
    // Takes the answer to the last put if it has come (reading the connection once when it has
    // not been read yet); whether the server is done with the pixels.
    bool answered();
    // Returns once the server has read the last put's pixels: takes its answer, which has
    // usually come, and waits for it only when it has not.
    void settle();

private:
    explicit ShmPresenter(XConnection& x);

    XConnection& x_;
    unsigned long window_ = 0;
    void* gc_ = nullptr;  // GC; made once the segment is attached
    struct Segment;
    std::unique_ptr<Segment> segment_;
    std::uint32_t* pixels_ = nullptr;
    Size size_;
    int depth_ = 0;
    bool awaiting_ = false;  // the last put's answer has not been taken
    unsigned answer_ = 0;    // the request whose reply answers it
};

}  // namespace win16::host::sdl
