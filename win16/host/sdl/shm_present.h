// Shows a window's pixels through the X server's shared-memory images without a round trip per
// present.
//
// The pixels live in a segment the server reads. A put asks the server to tell when it has read
// them (a completion event) and is only flushed: nothing waits for the answer then. The answer is
// read on the next wake, before anything draws into the pixels again (settle), where it has long
// come, so a frame costs the host one wake and no read of its own beyond that. While a put is
// unanswered the host's wait leaves the connection unwatched for up to a refresh, so that the
// answer does not wake it a moment after the present.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "common/geometry.h"

namespace win16::host::sdl {

class ShmPresenter {
public:
    // A presenter for X window `window` of connection `display` (a Display*) at `size`; null
    // when the server has no shared memory for this client (a remote display) or the window's
    // visual is not 32-bit 0x00RRGGBB.
    static std::unique_ptr<ShmPresenter> Open(void* display, unsigned long window, Size size);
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
    bool busy() const;
    // Returns once the server has read the last put's pixels: reads its answer, which has
    // usually come, and waits for it only when it has not.
    void settle();

private:
    ShmPresenter() = default;
    // Drops the server's answer to the last put, which has been read.
    void takeAnswer();

    void* display_ = nullptr;
    unsigned long window_ = 0;
    void* gc_ = nullptr;
    void* image_ = nullptr;       // XImage*
    struct Segment;
    std::unique_ptr<Segment> segment_;
    std::uint32_t* pixels_ = nullptr;
    Size size_;
    int completionType_ = 0;      // the event type of the server's answer
    unsigned long putRequest_ = 0;  // the request number of the last put, 0 for none
};

}  // namespace win16::host::sdl
