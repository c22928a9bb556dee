// The sdl host of a build made without it (ZANTO_SDL off): never available, so the program
// runs headless and says why when the sdl host is asked for.
#include "host/absent_backend.h"

namespace win16::host {
namespace {

constexpr char kAbsent[] = "this build has no sdl host (it was configured with ZANTO_SDL off)";

}  // namespace

const Bootstrap kSdlBootstrap = AbsentBootstrap<kAbsent>("sdl");

}  // namespace win16::host
