#include "host/sdl/adopted_backend.h"

#include <SDL.h>

#include <string_view>

namespace win16::host::sdl {

std::unique_ptr<AdoptedBackend> AdoptedBackend::Open(std::unique_ptr<SdlSubsystem> video, std::uint32_t id,
                                                     std::string* error) {
    std::unique_ptr<AdoptedBackend> backend(new AdoptedBackend(std::move(video)));
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string_view(driver) != "x11") {
        if (error) *error = std::string("a window id needs SDL's x11 video driver, not ") + (driver ? driver : "none");
        return nullptr;
    }
    if (id == 0 && (id = ForeignWindow::Root(error)) == 0) return nullptr;
    // Asked first on a connection of its own: SDL would end the program at the X error.
    if (!ForeignWindow::Exists(id, error)) return nullptr;
    SDL_Window* window = SDL_CreateWindowFrom(reinterpret_cast<const void*>(static_cast<std::uintptr_t>(id)));
    if (!window) {
        if (error) *error = std::string("SDL cannot adopt the window: ") + SDL_GetError();
        return nullptr;
    }
    backend->adoptWindow(window);
    // SDL wakes a wait for events with an X message to its newest window whenever another
    // thread queues an event; here that window is the locker's (a stray message to another
    // program, or an X error once it is gone). The only events other threads queue are the
    // audio devices' comings and goings, which the host has no use for: with them off nothing
    // needs waking, and no window of our own (an unmapped one left on the display) takes it.
    SDL_EventState(SDL_AUDIODEVICEADDED, SDL_IGNORE);
    SDL_EventState(SDL_AUDIODEVICEREMOVED, SDL_IGNORE);
    backend->foreign_ = std::make_unique<ForeignWindow>(window, id, error);
    if (!backend->foreign_->ok()) return nullptr;
    backend->showIn(window);
    return backend;
}

AdoptedBackend::~AdoptedBackend() {
    // The adopted window stays; SDL only lets go of it, while X errors about it (it may be
    // gone) are still taken as such.
    if (window()) SDL_DestroyWindow(window());
    foreign_.reset();
}

std::optional<InputEvent> AdoptedBackend::windowEvent(const SDL_Event& event) {
    // The locker owns input; of the window's events only the size and the exposures count.
    switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_CLOSE: return std::nullopt;
        default: return screenWindowEvent(event);
    }
}

bool AdoptedBackend::lost(const SDL_Event* event) const { return foreign_ && foreign_->gone(event); }

}  // namespace win16::host::sdl
