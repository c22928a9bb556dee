#include "host/sdl/shm_present.h"

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <algorithm>

#include "host/sdl/x_connection.h"

namespace win16::host::sdl {
namespace {

bool g_attachFailed = false;
int OnAttachError(Display*, XErrorEvent*) {
    g_attachFailed = true;
    return 0;
}

}  // namespace

struct ShmPresenter::Segment {
    XShmSegmentInfo info{};
};

ShmPresenter::ShmPresenter(XConnection& x) : x_(x) {}

std::unique_ptr<ShmPresenter> ShmPresenter::Open(XConnection& x, unsigned long window, Size size) {
    auto* display = static_cast<Display*>(x.display());
    if (!display || !window || size.width <= 0 || size.height <= 0 || !XShmQueryExtension(display)) return nullptr;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || !attributes.visual) return nullptr;
    const Visual* visual = attributes.visual;
    if ((attributes.depth != 24 && attributes.depth != 32) || visual->red_mask != 0xFF0000 ||
        visual->green_mask != 0xFF00 || visual->blue_mask != 0xFF)
        return nullptr;
    // The server must take the pixels as they are kept: 32 bits each.
    int formats = 0;
    bool packed = false;
    if (XPixmapFormatValues* format = XListPixmapFormats(display, &formats)) {
        for (int i = 0; i < formats; ++i)
            if (format[i].depth == attributes.depth) packed = format[i].bits_per_pixel == 32;
        XFree(format);
    }
    if (!packed) return nullptr;
    // Rows of 32-bit pixels, packed, as the screen's framebuffer holds them.
    const std::size_t bytes = static_cast<std::size_t>(size.width) * 4 * static_cast<std::size_t>(size.height);

    std::unique_ptr<ShmPresenter> presenter(new ShmPresenter(x));
    presenter->segment_ = std::make_unique<Segment>();
    XShmSegmentInfo& info = presenter->segment_->info;
    info.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (info.shmid < 0) return nullptr;
    info.shmaddr = static_cast<char*>(shmat(info.shmid, nullptr, 0));
    // Marked for removal at once: it goes when both this process and the server let it go.
    shmctl(info.shmid, IPC_RMID, nullptr);
    if (info.shmaddr == reinterpret_cast<char*>(-1)) return nullptr;
    info.readOnly = False;
    // A server that cannot reach the segment (another machine's) refuses the attach with an
    // error: that is an answer here, not a fault to report.
    XSync(display, False);
    g_attachFailed = false;
    XErrorHandler before = XSetErrorHandler(&OnAttachError);
    const bool attached = XShmAttach(display, &info) != 0;
    XSync(display, False);
    XSetErrorHandler(before);
    if (!attached || g_attachFailed) {
        shmdt(info.shmaddr);
        return nullptr;
    }
    presenter->window_ = window;
    presenter->gc_ = XCreateGC(display, window, 0, nullptr);
    presenter->pixels_ = reinterpret_cast<std::uint32_t*>(info.shmaddr);
    presenter->size_ = size;
    presenter->depth_ = attributes.depth;
    return presenter;
}

ShmPresenter::~ShmPresenter() {
    // One that Open gave up on holds nothing of the server's.
    if (!gc_) return;
    auto* display = static_cast<Display*>(x_.display());
    settle();
    XShmDetach(display, &segment_->info);
    XFreeGC(display, static_cast<GC>(gc_));
    XSync(display, False);
    shmdt(segment_->info.shmaddr);
}

void ShmPresenter::put(const std::vector<Rect>& rects) {
    settle();
    xcb_connection_t* c = x_.xcb();
    const auto gc = static_cast<xcb_gcontext_t>(XGContextFromGC(static_cast<GC>(gc_)));
    bool sent = false;
    for (const Rect& r : rects) {
        const Rect p{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, size_.width),
                     std::min(r.bottom, size_.height)};
        if (p.empty()) continue;
        const auto x = static_cast<std::uint16_t>(p.left), y = static_cast<std::uint16_t>(p.top);
        xcb_shm_put_image(c, static_cast<xcb_drawable_t>(window_), gc, static_cast<std::uint16_t>(size_.width),
                          static_cast<std::uint16_t>(size_.height), x, y, static_cast<std::uint16_t>(p.width()),
                          static_cast<std::uint16_t>(p.height()), static_cast<std::int16_t>(x),
                          static_cast<std::int16_t>(y), static_cast<std::uint8_t>(depth_), XCB_IMAGE_FORMAT_Z_PIXMAP,
                          0, static_cast<xcb_shm_seg_t>(segment_->info.shmseg), 0);
        sent = true;
    }
    if (!sent) return;
    // The cheapest request with a reply: its answer comes once the puts before it are done.
    answer_ = xcb_get_input_focus(c).sequence;
    awaiting_ = true;
    x_.send();
}

bool ShmPresenter::answered() {
    if (awaiting_ && x_.takeReply(answer_, false)) awaiting_ = false;
    return !awaiting_;
}

void ShmPresenter::settle() {
    if (!awaiting_) return;
    x_.takeReply(answer_, true);
    awaiting_ = false;
}

}  // namespace win16::host::sdl
