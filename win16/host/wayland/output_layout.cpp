#include "host/wayland/output_layout.h"

#include <algorithm>
#include <cmath>

namespace win16::host::wayland {
namespace {

int Scaled(int units, double density) { return static_cast<int>(std::lround(units * density)); }

}  // namespace

OutputLayout LayOutOutputs(const std::vector<Rect>& logical, double density) {
    density = std::max(density, 1.0);
    OutputLayout layout;
    for (const Rect& r : logical) {
        if (r.empty()) continue;
        layout.span = layout.span.empty() ? r
                                          : Rect{std::min(layout.span.left, r.left), std::min(layout.span.top, r.top),
                                                 std::max(layout.span.right, r.right),
                                                 std::max(layout.span.bottom, r.bottom)};
    }
    layout.host = {Scaled(layout.span.width(), density), Scaled(layout.span.height(), density)};
    for (const Rect& r : logical) {
        if (r.empty()) {
            layout.parts.push_back({});
            continue;
        }
        const Point corner{layout.span.left, layout.span.top};
        layout.parts.push_back({Scaled(r.left - corner.x, density), Scaled(r.top - corner.y, density),
                                Scaled(r.right - corner.x, density), Scaled(r.bottom - corner.y, density)});
    }
    return layout;
}

}  // namespace win16::host::wayland
