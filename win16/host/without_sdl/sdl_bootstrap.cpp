// The sdl host of a build made without it (ZANTO_SDL off): never available, so the program
// runs headless and says why when the sdl host is asked for.
#include "host/backend.h"

namespace win16::host {
namespace {

constexpr const char* kAbsent = "this build has no sdl host (it was configured with ZANTO_SDL off)";

bool Available(std::string* why) {
    if (why) *why = kAbsent;
    return false;
}

std::unique_ptr<Backend> Create(const BackendOptions&, std::string* error) {
    if (error) *error = kAbsent;
    return nullptr;
}

}  // namespace

const Bootstrap kSdlBootstrap{"sdl", &Available, &Create};

}  // namespace win16::host
