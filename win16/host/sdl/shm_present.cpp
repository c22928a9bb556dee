#include "host/sdl/shm_present.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>

// Xlib's own send of what it has buffered (Xlibint.h, for extensions), which XFlush calls.
extern "C" void _XSend(Display* display, const char* data, long size);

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

std::unique_ptr<ShmPresenter> ShmPresenter::Open(void* displayHandle, unsigned long window, Size size) {
    auto* display = static_cast<Display*>(displayHandle);
    if (!display || !window || size.width <= 0 || size.height <= 0 || !XShmQueryExtension(display)) return nullptr;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || !attributes.visual) return nullptr;
    const Visual* visual = attributes.visual;
    if ((attributes.depth != 24 && attributes.depth != 32) || visual->red_mask != 0xFF0000 ||
        visual->green_mask != 0xFF00 || visual->blue_mask != 0xFF)
        return nullptr;

    std::unique_ptr<ShmPresenter> presenter(new ShmPresenter);
    presenter->segment_ = std::make_unique<Segment>();
    XShmSegmentInfo& info = presenter->segment_->info;
    info.shmid = -1;
    XImage* image = XShmCreateImage(display, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap,
                                    nullptr, &info, static_cast<unsigned>(size.width),
                                    static_cast<unsigned>(size.height));
    if (!image) return nullptr;
    if (image->bits_per_pixel != 32 || image->bytes_per_line != size.width * 4) {
        XDestroyImage(image);
        return nullptr;
    }
    info.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * image->height, IPC_CREAT | 0600);
    if (info.shmid < 0) {
        XDestroyImage(image);
        return nullptr;
    }
    info.shmaddr = static_cast<char*>(shmat(info.shmid, nullptr, 0));
    // Marked for removal at once: it goes when both this process and the server let it go.
    shmctl(info.shmid, IPC_RMID, nullptr);
    if (info.shmaddr == reinterpret_cast<char*>(-1)) {
        XDestroyImage(image);
        return nullptr;
    }
    image->data = info.shmaddr;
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
        image->data = nullptr;
        XDestroyImage(image);
        shmdt(info.shmaddr);
        return nullptr;
    }
    presenter->display_ = display;
    presenter->window_ = window;
    presenter->gc_ = XCreateGC(display, window, 0, nullptr);
    presenter->image_ = image;
    presenter->pixels_ = reinterpret_cast<std::uint32_t*>(info.shmaddr);
    presenter->size_ = size;
    presenter->completionType_ = XShmGetEventBase(display) + ShmCompletion;
    return presenter;
}

ShmPresenter::~ShmPresenter() {
    auto* display = static_cast<Display*>(display_);
    if (!display) return;
    settle();
    XShmDetach(display, &segment_->info);
    XFreeGC(display, static_cast<GC>(gc_));
    XSync(display, False);
    auto* image = static_cast<XImage*>(image_);
    image->data = nullptr;
    XDestroyImage(image);
    shmdt(segment_->info.shmaddr);
}

void ShmPresenter::put(const std::vector<Rect>& rects) {
    auto* display = static_cast<Display*>(display_);
    settle();
    std::vector<Rect> clipped;
    for (const Rect& r : rects) {
        const Rect c{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, size_.width),
                     std::min(r.bottom, size_.height)};
        if (!c.empty()) clipped.push_back(c);
    }
    for (std::size_t i = 0; i < clipped.size(); ++i) {
        // Only the last put is answered: the server reads them in order.
        const Rect& c = clipped[i];
        const bool last = i + 1 == clipped.size();
        XShmPutImage(display, window_, static_cast<GC>(gc_), static_cast<XImage*>(image_), c.left, c.top, c.left,
                     c.top, static_cast<unsigned>(c.width()), static_cast<unsigned>(c.height()), last ? True : False);
        if (last) putRequest_ = XNextRequest(display) - 1;
    }
    if (clipped.empty()) return;
    // Sent as XFlush sends, without the read of the connection that XFlush follows it with.
    _XSend(display, nullptr, 0);
    // The connection's library reads what has come while it writes, and a server on this
    // machine has often answered by then: the answer is taken from the queue (reading nothing
    // more), so that no pump is woken for it.
    if (!busy()) takeAnswer();
}

bool ShmPresenter::busy() const {
    return putRequest_ && XLastKnownRequestProcessed(static_cast<Display*>(display_)) < putRequest_;
}

void ShmPresenter::settle() {
    auto* display = static_cast<Display*>(display_);
    if (!busy()) {
        // Heard of already (a read for input brought it): the answer is SDL's to drop.
        putRequest_ = 0;
        return;
    }
    XEventsQueued(display, QueuedAfterReading);
    if (busy()) XSync(display, False);
    takeAnswer();
}

void ShmPresenter::takeAnswer() {
    // The answer is in the queue now, and ours alone: taking it from there reads nothing.
    XEvent event;
    XCheckTypedEvent(static_cast<Display*>(display_), completionType_, &event);
    putRequest_ = 0;
}

}  // namespace win16::host::sdl
