#include "host/sdl/desktop_windows.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <string>

#include "host/sdl/surface_copy.h"

namespace win16::host::sdl {
namespace {

bool Inside(Point p, const Rect& r) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

Rect Intersect(const Rect& a, const Rect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

// The program's name, for a window whose caption is empty: the window manager lists every
// window by its title.
constexpr const char* kUntitled = "ZANTO";

// Titles `window` in UTF-8. SDL sets _NET_WM_NAME in UTF-8 but WM_NAME in the locale's charset,
// which mangles Japanese in the C locale; WM_NAME is set here as UTF8_STRING too, for the
// window managers and tools that read only that.
void SetTitle(SDL_Window* window, const std::string& caption) {
    const std::string title = caption.empty() ? kUntitled : caption;
    SDL_SetWindowTitle(window, title.c_str());
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const auto* bytes = reinterpret_cast<const unsigned char*>(title.data());
    for (Atom name : {Atom{XA_WM_NAME}, XInternAtom(display, "_NET_WM_NAME", False)})
        XChangeProperty(display, info.info.x11.window, name, utf8, 8, PropModeReplace, bytes,
                        static_cast<int>(title.size()));
    XFlush(display);
}

bool InsideOrEmptyFalse(Point p, const Rect& r) { return !r.empty() && Inside(p, r); }

// Tells the window manager whether `window` is modal (_NET_WM_STATE_MODAL): in the window's
// state itself while it is not shown yet, by a request to the root window once it is.
void SetModal(SDL_Window* window, bool modal) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    Atom modalState = XInternAtom(display, "_NET_WM_STATE_MODAL", False);
    if (!(SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN)) {
        if (modal)
            XChangeProperty(display, info.info.x11.window, state, XA_ATOM, 32, PropModeAppend,
                            reinterpret_cast<unsigned char*>(&modalState), 1);
    } else {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = info.info.x11.window;
        event.xclient.message_type = state;
        event.xclient.format = 32;
        event.xclient.data.l[0] = modal ? 1 : 0;  // _NET_WM_STATE_ADD or _REMOVE
        event.xclient.data.l[1] = static_cast<long>(modalState);
        event.xclient.data.l[3] = 1;  // from an application
        XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &event);
    }
    XFlush(display);
}

// A press on the caption bar drags the window, as on the platform; the system-menu box and the
// rest of the window take presses as ever.
SDL_HitTestResult HitTest(SDL_Window*, const SDL_Point* point, void* data) {
    const auto& hits = *static_cast<const HitAreas*>(data);
    const Point p{point->x, point->y};
    if (InsideOrEmptyFalse(p, hits.caption) && !InsideOrEmptyFalse(p, hits.systemMenu)) return SDL_HITTEST_DRAGGABLE;
    return SDL_HITTEST_NORMAL;
}

BackendOptions::Icon programIcon;

}  // namespace

void DesktopWindows::UseIcon(const BackendOptions::Icon& icon) {
    const bool whole = icon.size > 0 && icon.rgba.size() == static_cast<std::size_t>(icon.size) * icon.size * 4;
    programIcon = whole ? icon : BackendOptions::Icon{};
}

DesktopWindows::~DesktopWindows() {
    for (View& v : views_) SDL_DestroyWindow(v.sdl);
}

DesktopWindows::View DesktopWindows::make(const TopLevel& window) {
    View v;
    v.window = window;
    // A pop-up is a pop-up menu window to the window manager: above its owner, no frame, and
    // never given the focus, which stays with the owner. A window with a caption of its own
    // has no frame of the window manager's either (one title bar, not two): its caption drags
    // it, through SDL's hit test. Every window but a pop-up is a dialog to the window manager
    // (window lists and task bars treat it as other programs' dialogs); a modal one is made
    // hidden, so that it is modal from the start, and shown once it is.
    const bool ownCaption = !window.popup && !window.caption.empty();
    const Uint32 shown = window.modal ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    const Uint32 flags = window.popup ? SDL_WINDOW_SHOWN | SDL_WINDOW_POPUP_MENU | SDL_WINDOW_BORDERLESS |
                                            SDL_WINDOW_SKIP_TASKBAR
                         : ownCaption ? shown | SDL_WINDOW_BORDERLESS
                                      : shown;
    const Rect place = geometry_.place(window.rect);
    if (!window.popup) SDL_SetHint(SDL_HINT_X11_WINDOW_TYPE, "_NET_WM_WINDOW_TYPE_DIALOG");
    v.sdl = SDL_CreateWindow(window.title.empty() ? kUntitled : window.title.c_str(), place.left, place.top,
                             place.width(), place.height(), flags);
    SDL_ResetHint(SDL_HINT_X11_WINDOW_TYPE);
    v.id = v.sdl ? SDL_GetWindowID(v.sdl) : 0;
    if (!v.sdl) return v;
    if (window.modal) {
        SetModal(v.sdl, true);
        SDL_ShowWindow(v.sdl);
    }
    SetTitle(v.sdl, window.title);
    if (programIcon.size > 0) {
        // SDL copies the pixels into the window's icon property.
        if (SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
                const_cast<std::uint8_t*>(programIcon.rgba.data()), programIcon.size, programIcon.size, 32,
                programIcon.size * 4, SDL_PIXELFORMAT_RGBA32)) {
            SDL_SetWindowIcon(v.sdl, icon);
            SDL_FreeSurface(icon);
        }
    }
    v.hits = std::make_shared<HitAreas>(geometry_.hits(window));
    if (ownCaption) SDL_SetWindowHitTest(v.sdl, &HitTest, v.hits.get());
    return v;
}

void DesktopWindows::update(const std::vector<TopLevel>& windows, DirtyRegion& dirty) {
    auto listed = [&](std::uint16_t handle) {
        return std::any_of(windows.begin(), windows.end(),
                           [&](const TopLevel& w) { return w.handle == handle; });
    };
    // Owned windows are above their owners in the list, so they go first here.
    std::erase_if(views_, [&](View& v) {
        if (listed(v.window.handle)) return false;
        SDL_DestroyWindow(v.sdl);
        if (focused_ == v.window.handle) focused_ = 0;
        return true;
    });

    // Bottom first, so that owners exist before the windows they own and new windows stack in
    // order; `stacked` follows the desktop's order as SDL leaves it (topmost first).
    std::vector<std::uint16_t> stacked;
    for (const View& v : views_) stacked.push_back(v.window.handle);
    std::vector<View> next;
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        const TopLevel& w = *it;
        auto old = std::find_if(views_.begin(), views_.end(),
                                [&](const View& v) { return v.window.handle == w.handle; });
        View v;
        if (old == views_.end()) {
            v = make(w);
            if (!v.sdl) continue;  // tried again at the next change
            stacked.insert(stacked.begin(), w.handle);
            dirty.add(w.rect);
        } else {
            v = *old;
            if (w.rect != v.window.rect) {
                const Rect place = geometry_.place(w.rect);
                SDL_SetWindowPosition(v.sdl, place.left, place.top);
                if (w.rect.width() != v.window.rect.width() || w.rect.height() != v.window.rect.height())
                    SDL_SetWindowSize(v.sdl, place.width(), place.height());
                dirty.add(w.rect);
            }
            if (w.title != v.window.title) SetTitle(v.sdl, w.title);
            if (w.modal != v.window.modal) SetModal(v.sdl, w.modal);
            *v.hits = geometry_.hits(w);
        }
        const bool newOwner = old == views_.end() || w.owner != v.window.owner;
        v.window = w;
        if (newOwner && w.owner) {
            // The window manager keeps a window above the one it is "modal for" (on X11 a
            // transient-for hint), as the layer keeps owned windows above their owners.
            auto owner = std::find_if(next.begin(), next.end(),
                                      [&](const View& o) { return o.window.handle == w.owner; });
            if (owner != next.end()) SDL_SetWindowModalFor(v.sdl, owner->sdl);
        }
        next.insert(next.begin(), v);
    }
    views_ = std::move(next);

    // Restack only when the desktop's order is not the layer's: raising takes the focus on
    // some window managers.
    std::vector<std::uint16_t> wanted;
    for (const View& v : views_) wanted.push_back(v.window.handle);
    std::erase_if(stacked, [&](std::uint16_t h) { return !listed(h); });
    if (stacked != wanted)
        for (auto it = views_.rbegin(); it != views_.rend(); ++it) SDL_RaiseWindow(it->sdl);

    auto active = std::find_if(views_.begin(), views_.end(),
                               [](const View& v) { return v.window.active && !v.window.popup; });
    if (active != views_.end() && active->window.handle != focused_) {
        focused_ = active->window.handle;
        SDL_SetWindowInputFocus(active->sdl);
    }
}

void DesktopWindows::present(const std::vector<Rect>& dirty, const Framebuffer& screen) {
    std::vector<SDL_Rect> updated;
    for (const View& v : views_) {
        SDL_Surface* surface = SDL_GetWindowSurface(v.sdl);
        if (!surface) continue;
        updated.clear();
        if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
        for (const Rect& d : dirty) {
            const Rect r = Intersect(d, v.window.rect);
            if (r.empty()) continue;
            const Rect done = CopyScaledToSurface(screen, r, geometry_.scale(), surface,
                                                  geometry_.toView(v.window.rect, {r.left, r.top}));
            if (!done.empty()) updated.push_back({done.left, done.top, done.width(), done.height()});
        }
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        if (!updated.empty())
            SDL_UpdateWindowSurfaceRects(v.sdl, updated.data(), static_cast<int>(updated.size()));
    }
}

const DesktopWindows::View* DesktopWindows::moved(std::uint32_t id, Point at) {
    for (View& v : views_) {
        if (v.id != id) continue;
        const Point to = geometry_.fromDesktop(at);
        v.window.rect = {to.x, to.y, to.x + v.window.rect.width(), to.y + v.window.rect.height()};
        return &v;
    }
    return nullptr;
}

const DesktopWindows::View* DesktopWindows::find(std::uint32_t id) const {
    for (const View& v : views_)
        if (v.id == id) return &v;
    return nullptr;
}

const DesktopWindows::View* DesktopWindows::find(const SDL_Window* window) const {
    for (const View& v : views_)
        if (v.sdl == window) return &v;
    return nullptr;
}

const DesktopWindows::View* DesktopWindows::at(Point point) const {
    for (const View& v : views_)
        if (Inside(point, v.window.rect)) return &v;
    return nullptr;
}

}  // namespace win16::host::sdl
