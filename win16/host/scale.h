// The integer pixel scale of a host: the Win16 screen is the host's surface divided by N
// (rounded down), and each of its pixels is shown as an N x N block of the host's, without
// smoothing. Pointer positions go the same way: a host point is the Win16 pixel whose block
// holds it, and a Win16 point is the top-left corner of its block, so a point moved to and read
// back is the same point. Both hosts use what is here: the headless snapshot and the sdl present
// are one conversion.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "host/backend.h"

namespace win16::host {

inline constexpr int kMinScale = 1;
inline constexpr int kMaxScale = 8;

// What a host can learn of the output's own scale. Each is empty (or 1 for the density) when
// nothing could be learned of it.
struct ScaleClues {
    // Pixels of the window per unit of its size as the window system gives it (above 1 on an
    // output that the desktop scales, as Wayland's are).
    double pixelDensity = 1.0;
    // The desktop's font resolution, X11's Xft.dpi resource: what the desktop's scale setting
    // sets (96 at 100 %, 192 at 200 %).
    std::optional<double> desktopDpi;
    // The output's resolution from its physical size, as SDL or the X server give it.
    std::optional<double> displayDpi;
    // The host surface the Win16 screen is shown on, for the last resort.
    Size surface;
};

// The scale that keeps a Win16 pixel about as large as a pixel of a 96-dpi screen: from the
// pixel density when it is above 1, else from the desktop's dpi, else from the display's (each
// divided by 96 and rounded to the nearest whole number, at least 1); when none is known (or a
// value is out of all reason), 1 for each 1080 rows of the surface, at least 1. Always 1 to
// kMaxScale.
int AutoScale(const ScaleClues& clues);

// "auto" (in any case) or a whole number 1 to kMaxScale, the form of --scale and of the Scale
// setting: the scale, kAutoScale for "auto", nothing for anything else.
std::optional<int> ParseScale(std::string_view text);

class PixelScale {
public:
    // `factor` is held to 1 to kMaxScale.
    explicit PixelScale(int factor = 1);
    int factor() const { return n_; }

    // The Win16 screen on a host surface of `surface`: each side divided by N, rounded down,
    // at least 1.
    Size toScreen(Size surface) const;
    // The Win16 pixel whose block holds host point `p` (rounded towards minus infinity, so
    // points left of or above the surface stay off the screen).
    Point toScreen(Point p) const;
    // The host pixels of Win16 rectangle `r` (scaled host rectangles of blocks that `r` covers).
    Rect toHost(const Rect& r) const;
    // The top-left host pixel of the block of Win16 point `p`.
    Point toHost(Point p) const;
    // The Win16 pixels whose blocks meet host rectangle `r` (what must be shown again when `r`
    // of the surface was lost).
    Rect covering(const Rect& r) const;

private:
    int n_;
};

// Writes Win16 rectangle `from` of `screen`, each pixel as an N x N block, into the host pixel
// buffer `target` (0x00RRGGBB, `targetSize` pixels, rows `pitch` bytes apart) with the block of
// `from`'s top-left pixel at host point `to`; held to the screen and to the buffer. Where the
// rectangle reaches the screen's right or bottom edge, the strip of the buffer beyond the last
// block (the rest of a surface that N does not divide) is made black beside it, so a surface
// shown whole has no stale pixels there. Every pixel written has the bits of `set` set (0xFF000000
// for a buffer whose top byte its readers may take for alpha). Returns the host rectangle of the
// buffer written, empty when none was.
Rect ScaleToHost(const Framebuffer& screen, const Rect& from, const PixelScale& scale, std::uint32_t* target,
                 int pitch, Size targetSize, Point to, std::uint32_t set = 0);
// The host rectangle that ScaleToHost with the same arguments writes, without writing it (the
// damage of a rectangle already copied).
Rect ScaledArea(const Framebuffer& screen, const Rect& from, const PixelScale& scale, Size targetSize, Point to);

// The whole screen scaled: each pixel an N x N block, N times its size.
Framebuffer ScaledScreen(const Framebuffer& screen, const PixelScale& scale);

}  // namespace win16::host
