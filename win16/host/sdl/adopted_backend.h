// Hack mode of the sdl host: the screen is another program's X window, adopted and never mapped,
// moved or grabbed by us: its size is the screen's, and follows it when it is resized. That
// program (a screen locker) owns input: none is taken from the window, the pointer is neither
// moved nor hidden, and the session ends only by a signal (SDL_QUIT) or when the window goes
// away, which failure() then tells.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "host/sdl/foreign_window.h"
#include "host/sdl/sdl_backend.h"

namespace win16::host::sdl {

class AdoptedBackend final : public SdlBackend {
public:
    // Adopts X window `id` (0: the screen's root window) on `video`; nullptr with `error` when
    // it cannot be drawn into.
    static std::unique_ptr<AdoptedBackend> Open(std::unique_ptr<SdlSubsystem> video, std::uint32_t id,
                                                std::string* error);
    ~AdoptedBackend() override;

    bool adopted() const override { return true; }
    // The locker's pointer is none of the saver's business: it is where the saver last saw it,
    // and stays where the locker has it.
    Point cursorPos() const override { return lastMouse(); }
    void setCursorPos(Point) override {}
    void setCursorVisible(bool) override {}
    void setTextInput(bool) override {}

private:
    using SdlBackend::SdlBackend;
    std::optional<InputEvent> windowEvent(const SDL_Event& event) override;
    bool takesInput() const override { return false; }
    bool lost(const SDL_Event* event) const override;

    std::unique_ptr<ForeignWindow> foreign_;
};

}  // namespace win16::host::sdl
