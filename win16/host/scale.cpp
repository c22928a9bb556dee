/*
 * Chooses a whole-number factor for showing the screen on a host surface, converts coordinates
 * between the two, and enlarges the picture by repeating each pixel as a square block. The factor
 * comes from AutoScale or ParseScale and is carried by a PixelScale. ScaleToHost and ScaledArea
 * both take their geometry from Place, so the area one reports is the area the other writes.
 * Nothing is kept between calls, so they can come in any order.
 */
#include "host/scale.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <optional>

#include "common/ascii.h"
#include "common/integer_division.h"

namespace win16::host {
namespace {

// Resolutions outside this range are no measurement (a screen of no physical size, or one that
// makes it up); the rule then looks further.
constexpr double kLeastDpi = 24.0;
constexpr double kMostDpi = 2000.0;
// The resolution shown at factor 1; 192 dpi asks for 2.
constexpr double kReferenceDpi = 96.0;
constexpr int kRowsPerStep = 1080;

// Clamps while the value is still a long, so narrowing to int cannot wrap.
int Held(long value) { return static_cast<int>(std::clamp<long>(value, kMinScale, kMaxScale)); }

// Written as a negated range test so that NaN, which fails every comparison, is refused too.
// Halves round up: 144 dpi is 1.5 and gives 2, while 140 dpi gives 1, before Held limits it.
std::optional<int> FromDpi(const std::optional<double>& dpi) {
    if (!dpi || !(*dpi >= kLeastDpi && *dpi <= kMostDpi)) return std::nullopt;
    return Held(std::lround(*dpi / kReferenceDpi));
}

// `pitch` counts bytes, not pixels, as rows may be padded; hence the step through a byte pointer.
// The product is taken as ptrdiff_t so that a large surface does not overflow int.
std::uint32_t* Row(std::uint32_t* target, int pitch, int y) {
    return reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(target) +
                                            static_cast<std::ptrdiff_t>(y) * pitch);
}

// Writes `set` itself, which is what Widen makes of a black pixel.
void Black(std::uint32_t* target, int pitch, const Rect& r, std::uint32_t set) {
    for (int y = r.top; y < r.bottom; ++y) std::fill_n(Row(target, pitch, y) + r.left, r.width(), set);
}

// One host row of blocks: `count` host pixels from `skip` pixels into the blocks of `in`, each
// with the bits of `set` set.
void Widen(const std::uint32_t* in, int n, int skip, int count, std::uint32_t set, std::uint32_t* out) {
    // At factor 1 a block is one pixel, so the row is a plain copy unless bits must be set.
    if (n == 1) {
        if (set == 0)
            std::memcpy(out, in + skip, static_cast<std::size_t>(count) * sizeof *out);
        else
            for (int i = 0; i < count; ++i) out[i] = in[skip + i] | set;
        return;
    }
    in += skip / n;
    // The rest of a block cut on the left.
    if (const int into = skip % n; into != 0) {
        // With n = 3, skip = 4 and count = 7, this writes 2 host pixels of in[1]; then come 3 of
        // in[2] and 2 of in[3]. The min matters when the whole run lies inside one block.
        const int run = std::min(n - into, count);
        std::fill_n(out, run, *in++ | set);
        out += run;
        count -= run;
    }
    // in[whole] is read further down only when a cut block remains, so a run ending on a block
    // edge never reads past its last pixel.
    const int whole = count / n;
    if (n == 2) {
        for (int i = 0; i < whole; ++i) {
            const std::uint32_t v = in[i] | set;
            out[2 * i] = v;
            out[2 * i + 1] = v;
        }
    } else {
        for (int i = 0; i < whole; ++i) std::fill_n(out + i * n, n, in[i] | set);
    }
    // A block cut on the right.
    if (const int rest = count - whole * n; rest != 0) std::fill_n(out + whole * n, rest, in[whole] | set);
}

}  // namespace

// The first usable clue wins: window density, desktop dpi, display dpi, then surface height. A
// density of exactly 1 decides nothing and falls through to the others.
int AutoScale(const ScaleClues& clues) {
    if (clues.pixelDensity > 1.0 && clues.pixelDensity <= kMaxScale + 0.5)
        return Held(std::lround(clues.pixelDensity));
    if (auto n = FromDpi(clues.desktopDpi)) return *n;
    if (auto n = FromDpi(clues.displayDpi)) return *n;
    // Whole steps only: 2160 rows give 2 and 1440 give 1; below 1080 the quotient is 0, which Held
    // raises to the minimum.
    return Held(clues.surface.height / kRowsPerStep);
}

std::optional<int> ParseScale(std::string_view text) {
    if (SameIgnoringAsciiCase(text, "auto")) return kAutoScale;
    // Takes a single digit, so "02", "2x" and an empty text are refused. This works only while
    // kMaxScale is at most 9.
    if (text.size() == 1 && text[0] >= '0' + kMinScale && text[0] <= '0' + kMaxScale) return text[0] - '0';
    return std::nullopt;
}

PixelScale::PixelScale(int factor) : n_(std::clamp(factor, kMinScale, kMaxScale)) {}

// Rounds down to whole blocks: a width of 1921 at factor 2 gives 960 and leaves one host column
// over, which ScaleToHost fills. A tiny surface still gets one pixel.
Size PixelScale::toScreen(Size surface) const {
    return {std::max(surface.width / n_, 1), std::max(surface.height / n_, 1)};
}

// Plain division would round host -1 to screen 0 at factor 2, taking a point outside the screen
// for its first pixel.
Point PixelScale::toScreen(Point p) const { return {FloorDiv(p.x, n_), FloorDiv(p.y, n_)}; }

Rect PixelScale::toHost(const Rect& r) const { return {r.left * n_, r.top * n_, r.right * n_, r.bottom * n_}; }

Point PixelScale::toHost(Point p) const { return {p.x * n_, p.y * n_}; }

Rect PixelScale::covering(const Rect& r) const {
    // Rounding outwards would make an empty rectangle grow: {3, 3, 3, 3} at factor 2 would become
    // {1, 1, 2, 2}.
    if (r.empty()) return {};
    // Every pixel touched is included: {3, 3, 5, 5} at factor 2 gives {1, 1, 3, 3}.
    return {FloorDiv(r.left, n_), FloorDiv(r.top, n_), CeilDiv(r.right, n_), CeilDiv(r.bottom, n_)};
}

namespace {

// Where ScaleToHost puts `from`'s blocks in the target: the blocks of the part of `from` on the
// screen (`blocks`, which may reach past the target), those held to the target (`held`), and
// all it writes (`written`: `held` with the rest of the target beyond the screen's last blocks).
struct Placement {
    // `src` is in screen pixels, the other three in target pixels.
    Rect src, blocks, held, written;
};

std::optional<Placement> Place(const Framebuffer& screen, const Rect& from, const PixelScale& scale, Size targetSize,
                               Point to) {
    const int n = scale.factor();
    Placement p;
    p.src = {std::max(from.left, 0), std::max(from.top, 0), std::min(from.right, screen.width),
             std::min(from.bottom, screen.height)};
    if (p.src.empty()) return std::nullopt;
    // The corner moves by what was cut off `from`: with from.left = -2, n = 3 and to.x = 10, the
    // blocks start at 16.
    const Point corner{to.x + (p.src.left - from.left) * n, to.y + (p.src.top - from.top) * n};
    p.blocks = {corner.x, corner.y, corner.x + p.src.width() * n, corner.y + p.src.height() * n};
    p.held = {std::max(p.blocks.left, 0), std::max(p.blocks.top, 0), std::min(p.blocks.right, targetSize.width),
              std::min(p.blocks.bottom, targetSize.height)};
    if (p.held.empty()) return std::nullopt;
    p.written = p.held;
    // Only a part that reaches the screen's last column, with its blocks uncut by the target, also
    // takes the margin beyond; an update in the middle leaves the margin alone.
    if (p.src.right == screen.width && p.held.right == p.blocks.right && p.held.right < targetSize.width)
        p.written.right = targetSize.width;
    if (p.src.bottom == screen.height && p.held.bottom == p.blocks.bottom && p.held.bottom < targetSize.height)
        p.written.bottom = targetSize.height;
    return p;
}

}  // namespace

Rect ScaleToHost(const Framebuffer& screen, const Rect& from, const PixelScale& scale, std::uint32_t* target,
                 int pitch, Size targetSize, Point to, std::uint32_t set) {
    const auto placed = Place(screen, from, scale, targetSize, to);
    if (!placed) return {};
    const int n = scale.factor();
    const Rect& src = placed->src;
    const Rect& t = placed->blocks;
    const Rect& held = placed->held;
    const int skip = held.left - t.left;
    for (int y = held.top; y < held.bottom;) {
        // Not zero only on the first pass, when the target cuts the top block: with n = 3 and
        // t.top = -2, row 0 is the last row of its block, so `rows` is 1.
        const int intoBlock = (y - t.top) % n;
        const int rows = std::min(n - intoBlock, held.bottom - y);
        std::uint32_t* first = Row(target, pitch, y) + held.left;
        Widen(screen.row(src.top + (y - t.top) / n) + src.left, n, skip, held.width(), set, first);
        // The other rows of the block repeat the first, copied only across `held` so that pixels
        // beside it stay untouched.
        for (int r = 1; r < rows; ++r)
            std::memcpy(Row(target, pitch, y + r) + held.left, first,
                        static_cast<std::size_t>(held.width()) * sizeof *first);
        y += rows;
    }

    // The rest of the surface beyond the screen's last blocks.
    const Rect& written = placed->written;
    if (written.right > held.right) Black(target, pitch, {held.right, held.top, written.right, held.bottom}, set);
    // Runs to written.right, so it also fills the corner that the right strip, ending at
    // held.bottom, leaves out.
    if (written.bottom > held.bottom) Black(target, pitch, {held.left, held.bottom, written.right, written.bottom}, set);
    return written;
}

Rect ScaledArea(const Framebuffer& screen, const Rect& from, const PixelScale& scale, Size targetSize, Point to) {
    const auto placed = Place(screen, from, scale, targetSize, to);
    return placed ? placed->written : Rect{};
}

Framebuffer ScaledScreen(const Framebuffer& screen, const PixelScale& scale) {
    Framebuffer scaled;
    scaled.width = screen.width * scale.factor();
    scaled.height = screen.height * scale.factor();
    scaled.pixels.assign(static_cast<std::size_t>(scaled.width) * scaled.height, 0);
    // The target fits the enlarged screen exactly, so nothing is cut and no margin remains. The
    // pitch is in bytes: 1280 pixels make 5120.
    ScaleToHost(screen, {0, 0, screen.width, screen.height}, scale, scaled.pixels.data(),
                scaled.width * static_cast<int>(sizeof(std::uint32_t)), {scaled.width, scaled.height}, {0, 0});
    return scaled;
}

}  // namespace win16::host
