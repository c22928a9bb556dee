/*
 * Makes shared memory that this process draws into and the compositor reads through a wl_buffer.
 * Make builds the object step by step, so on a failure the destructor frees only what was already
 * set.
 */
#include "host/wayland/shm_buffer.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cerrno>
#include <cstring>

namespace win16::host::wayland {

std::unique_ptr<ShmBuffer> ShmBuffer::Make(wl_shm* shm, Size size, Size screen, std::string* error) {
    std::unique_ptr<ShmBuffer> made(new ShmBuffer(size, screen));
    made->bytes_ = static_cast<std::size_t>(made->pitch()) * size.height;
    const int fd = memfd_create("zanto-shm", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0 || ftruncate(fd, static_cast<off_t>(made->bytes_)) != 0) {
        // The message is built before close, which may change errno.
        if (error) *error = std::string("shared memory for a Wayland buffer: ") + std::strerror(errno);
        if (fd >= 0) close(fd);
        return nullptr;
    }
    void* mapped = mmap(nullptr, made->bytes_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (mapped == MAP_FAILED) {
        if (error) *error = std::string("mapping a Wayland buffer: ") + std::strerror(errno);
        close(fd);
        return nullptr;
    }
    made->pixels_ = static_cast<std::uint32_t*>(mapped);  // all drawn before it is first shown (stale: all)
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<std::int32_t>(made->bytes_));
    made->buffer_ = wl_shm_pool_create_buffer(pool, 0, size.width, size.height, made->pitch(), WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    // The mapping and the compositor's own descriptor keep the memory alive, so neither the pool
    // nor this descriptor is needed any longer.
    close(fd);
    static const wl_buffer_listener kListener{&ShmBuffer::Released};
    // The listener holds the object's raw address, which stays valid when the unique_ptr is moved.
    wl_buffer_add_listener(made->buffer_, &kListener, made.get());
    made->stale_.addAll();
    return made;
}

ShmBuffer::~ShmBuffer() {
    if (buffer_) wl_buffer_destroy(buffer_);
    if (pixels_) munmap(pixels_, bytes_);
}

// The compositor's release event arrives here during dispatch and lets the buffer be drawn into
// again.
void ShmBuffer::Released(void* self, wl_buffer*) { static_cast<ShmBuffer*>(self)->busy_ = false; }

}  // namespace win16::host::wayland
