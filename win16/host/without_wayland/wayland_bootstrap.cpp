// The wayland host of a build made without it (ZANTO_WAYLAND off): never available, so the
// program runs on the sdl host (or headless) and says why when the wayland host is asked for.
#include "host/backend.h"

namespace win16::host {
namespace {

constexpr const char* kAbsent = "this build has no wayland host (it was configured with ZANTO_WAYLAND off)";

bool Available(std::string* why) {
    if (why) *why = kAbsent;
    return false;
}

std::unique_ptr<Backend> Create(const BackendOptions&, std::string* error) {
    if (error) *error = kAbsent;
    return nullptr;
}

}  // namespace

const Bootstrap kWaylandBootstrap{"wayland", &Available, &Create, false};

}  // namespace win16::host
