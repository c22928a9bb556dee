// The wayland host of a build made without it (ZANTO_WAYLAND off): never available, so the
// program runs on the sdl host (or headless) and says why when the wayland host is asked for.
#include "host/absent_backend.h"

namespace win16::host {
namespace {

constexpr char kAbsent[] = "this build has no wayland host (it was configured with ZANTO_WAYLAND off)";

}  // namespace

const Bootstrap kWaylandBootstrap = AbsentBootstrap<kAbsent>("wayland");

}  // namespace win16::host
