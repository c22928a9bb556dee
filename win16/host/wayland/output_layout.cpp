/*
 * Turns the outputs' logical rectangles into host pixels around one chosen screen output, and
 * works out the density for that. The screen is picked first because its corner is the zero point
 * of every part.
 */
#include "host/wayland/output_layout.h"

#include <algorithm>
#include <cmath>

namespace win16::host::wayland {
namespace {

int Scaled(int units, double density) { return static_cast<int>(std::lround(units * density)); }

// Right and bottom edges are exclusive, so of two outputs touching at x = 0 only the right one can
// hold the origin.
bool HoldsOrigin(const Rect& r) { return r.left <= 0 && r.top <= 0 && r.right > 0 && r.bottom > 0; }

}  // namespace

OutputLayout LayOutOutputs(const std::vector<Rect>& logical, double density) {
    density = std::max(density, 1.0);
    OutputLayout layout;
    for (std::size_t i = 0; i < logical.size() && layout.screen == OutputLayout::kNone; ++i)
        if (HoldsOrigin(logical[i])) layout.screen = i;
    for (std::size_t i = 0; i < logical.size() && layout.screen == OutputLayout::kNone; ++i)
        if (!logical[i].empty()) layout.screen = i;
    if (layout.screen == OutputLayout::kNone) {
        layout.parts.assign(logical.size(), Rect{});
        return layout;
    }
    const Rect& screen = logical[layout.screen];
    layout.host = {Scaled(screen.width(), density), Scaled(screen.height(), density)};
    for (const Rect& r : logical) {
        if (r.empty()) {
            layout.parts.push_back({});
            continue;
        }
        // Edges are scaled, not widths: at density 1.5 a screen 1281 wide ends at 1922 (1921.5
        // rounded), just where a neighbour starting at 1281 begins.
        layout.parts.push_back({Scaled(r.left - screen.left, density), Scaled(r.top - screen.top, density),
                                Scaled(r.right - screen.left, density), Scaled(r.bottom - screen.top, density)});
    }
    return layout;
}

double SurfaceDensity(const std::vector<int>& outputScales, const std::vector<std::uint32_t>& preferred120) {
    const auto preferred = std::max_element(preferred120.begin(), preferred120.end());
    // A largest value of 180 gives 1.5; an empty list or all zeros falls through to the integer
    // scales.
    if (preferred != preferred120.end() && *preferred > 0) return std::max(1.0, *preferred / 120.0);
    const auto scale = std::max_element(outputScales.begin(), outputScales.end());
    return scale != outputScales.end() ? std::max(1, *scale) : 1.0;
}

}  // namespace win16::host::wayland
