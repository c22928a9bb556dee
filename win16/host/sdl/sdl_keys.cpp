#include "host/sdl/sdl_keys.h"

#include <SDL.h>

namespace win16::host::sdl {
namespace {

// SDL numbers its scancodes as KeyPlace does: the keyboard page's usages, then its own for the
// consumer keys.
constexpr bool Same(SDL_Scancode code, KeyPlace place) { return static_cast<int>(code) == static_cast<int>(place); }
static_assert(Same(SDL_SCANCODE_A, KeyPlace::A) && Same(SDL_SCANCODE_0, KeyPlace::Digit0) &&
              Same(SDL_SCANCODE_RETURN, KeyPlace::Return) && Same(SDL_SCANCODE_CAPSLOCK, KeyPlace::CapsLock) &&
              Same(SDL_SCANCODE_F12, KeyPlace::F12) && Same(SDL_SCANCODE_DOWN, KeyPlace::Down) &&
              Same(SDL_SCANCODE_KP_PERIOD, KeyPlace::KpPeriod) && Same(SDL_SCANCODE_APPLICATION, KeyPlace::Application) &&
              Same(SDL_SCANCODE_F24, KeyPlace::F24) && Same(SDL_SCANCODE_SELECT, KeyPlace::Select) &&
              Same(SDL_SCANCODE_VOLUMEDOWN, KeyPlace::VolumeDown) && Same(SDL_SCANCODE_KP_COMMA, KeyPlace::KpComma) &&
              Same(SDL_SCANCODE_INTERNATIONAL5, KeyPlace::International5) && Same(SDL_SCANCODE_LANG5, KeyPlace::Lang5) &&
              Same(SDL_SCANCODE_CLEAR, KeyPlace::Clear) && Same(SDL_SCANCODE_RGUI, KeyPlace::RightGui) &&
              Same(SDL_SCANCODE_AC_BOOKMARKS, KeyPlace::BrowserBookmarks) && Same(SDL_SCANCODE_SLEEP, KeyPlace::Sleep));

}  // namespace

std::uint16_t VirtualKeyFor(const SDL_Keysym& key) {
    HostKey host;
    host.place = static_cast<KeyPlace>(key.scancode);
    // SDL's keycode of a key with a character is that character; the others carry a mask.
    if (!(key.sym & SDLK_SCANCODE_MASK)) host.character = static_cast<char32_t>(key.sym);
    host.numLock = (key.mod & KMOD_NUM) != 0;
    host.shift = (key.mod & KMOD_SHIFT) != 0;
    host.ctrl = (key.mod & KMOD_CTRL) != 0;
    return VirtualKeyOf(host);
}

}  // namespace win16::host::sdl
