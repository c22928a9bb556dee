// Configure mode on the desktop: each visible top-level window of the layer is an SDL window of
// its own, with the window's title, at the window's place, showing the window's rectangle of
// the Win16 screen. The Win16 screen itself is never shown whole: the SDL windows are views of
// it, and the layer's drawing reaches them as the dirty rectangles that fall in each. At a pixel
// scale of N each view is N times its window's size and shows each pixel as an N x N block (see
// DesktopGeometry for where views lie and how their points meet the screen's).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/backend.h"
#include "host/sdl/desktop_geometry.h"
#include "host/sdl/dirty_region.h"

struct SDL_Window;

namespace win16::host::sdl {

class DesktopWindows {
public:
    // `geometry`: where the Win16 screen's top-left corner lies on the desktop, and its scale.
    explicit DesktopWindows(const DesktopGeometry& geometry) : geometry_(geometry) {}
    // The icon of the windows made from then on (the program's: BackendOptions::icon); none
    // when it is empty or not whole.
    static void UseIcon(const BackendOptions::Icon& icon);
    ~DesktopWindows();
    DesktopWindows(const DesktopWindows&) = delete;
    DesktopWindows& operator=(const DesktopWindows&) = delete;

    struct View {
        TopLevel window;
        SDL_Window* sdl = nullptr;
        std::uint32_t id = 0;  // SDL's window id
        // Held apart from the view, at an address that stays, for SDL's hit test to read.
        std::shared_ptr<HitAreas> hits;
    };

    // Brings the SDL windows in line with `windows` (topmost first): makes, moves, retitles,
    // restacks and destroys them, and gives the active one the keyboard. Adds to `dirty` what
    // must be copied into them anew.
    void update(const std::vector<TopLevel>& windows, DirtyRegion& dirty);
    // Copies the `dirty` rectangles of `screen` into the windows they fall in.
    void present(const std::vector<Rect>& dirty, const Framebuffer& screen);

    // The window manager moved SDL's window `id` to `at` on the desktop (its top-left corner,
    // the Win16 frame included, in host pixels): the view takes the screen point of that block
    // at once, so that the next update() moves nothing back. Returns the view, null for none of
    // ours.
    const View* moved(std::uint32_t id, Point at);

    // The view that SDL's window `id` is, or null (a window already gone, or none of ours).
    const View* find(std::uint32_t id) const;
    const View* find(const SDL_Window* window) const;
    // The topmost view over a screen point, or null.
    const View* at(Point point) const;
    const DesktopGeometry& geometry() const { return geometry_; }
    // Views, topmost first.
    const std::vector<View>& views() const { return views_; }

private:
    View make(const TopLevel& window);

    DesktopGeometry geometry_;
    std::vector<View> views_;  // topmost first
    std::uint16_t focused_ = 0;  // the handle whose view was last given the keyboard
};

}  // namespace win16::host::sdl
