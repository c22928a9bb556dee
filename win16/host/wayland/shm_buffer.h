// One wl_shm buffer of XRGB8888 pixels in memory of its own, with what it has not been shown yet.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "host/backend.h"
#include "host/sdl/dirty_region.h"

struct wl_buffer;
struct wl_shm;

namespace win16::host::wayland {

class ShmBuffer {
public:
    // A buffer of `size` pixels on `shm`, all black; nullptr with `error` when the memory or the
    // buffer cannot be made. `screen` is the size of the Win16 screen its stale rectangles are in.
    static std::unique_ptr<ShmBuffer> Make(wl_shm* shm, Size size, Size screen, std::string* error);
    ~ShmBuffer();
    ShmBuffer(const ShmBuffer&) = delete;
    ShmBuffer& operator=(const ShmBuffer&) = delete;

    // Set in every pixel drawn into it: the format leaves the top byte unused, but some readers
    // of what a compositor shows (weston's screenshots) take it for alpha, and 0 for transparent.
    static constexpr std::uint32_t kOpaque = 0xFF000000;

    wl_buffer* buffer() const { return buffer_; }
    std::uint32_t* pixels() const { return pixels_; }
    Size size() const { return size_; }
    int pitch() const { return size_.width * static_cast<int>(sizeof(std::uint32_t)); }
    // Whether the compositor holds it (attached, not yet released): it must not be drawn into.
    bool busy() const { return busy_; }
    void attached() { busy_ = true; }
    // The rectangles of the Win16 screen that changed since this buffer was last drawn.
    sdl::DirtyRegion& stale() { return stale_; }

private:
    ShmBuffer(Size size, Size screen) : size_(size), stale_(screen) {}
    static void Released(void* self, wl_buffer* buffer);

    Size size_;
    sdl::DirtyRegion stale_;
    wl_buffer* buffer_ = nullptr;
    std::uint32_t* pixels_ = nullptr;
    std::size_t bytes_ = 0;
    bool busy_ = false;
};

}  // namespace win16::host::wayland
