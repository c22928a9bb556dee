// Configure mode of the sdl host: there is no window for the screen; each visible top-level
// window of the layer is a window of its own on the desktop (see DesktopWindows), the screen is
// the desktop divided by the pixel scale, and mouse positions in a window are the screen's (the
// window's place plus the point inside it, divided by the scale). Closing one of them asks its
// top-level window to close; giving one the focus activates it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/sdl/desktop_windows.h"
#include "host/sdl/sdl_backend.h"

namespace win16::host::sdl {

class DesktopBackend final : public SdlBackend {
public:
    // The screen over the desktop of `video`; nullptr with `error` when it has no bounds.
    static std::unique_ptr<DesktopBackend> Open(std::unique_ptr<SdlSubsystem> video, std::string* error);
    ~DesktopBackend() override;

    const DesktopWindows* desktopWindows() const override { return desktop_.get(); }
    Point cursorPos() const override;
    void setCursorPos(Point point) override;
    void topLevelsChanged(const std::vector<TopLevel>& windows) override;

private:
    using SdlBackend::SdlBackend;
    std::optional<InputEvent> windowEvent(const SDL_Event& event) override;
    std::optional<Point> onScreen(std::uint32_t windowId, Point local) const override;
    void copyToHost() override;
    void scaleChosen() override;

    Point origin_;  // the desktop's top-left corner
    std::unique_ptr<DesktopWindows> desktop_;  // made once the scale is chosen
};

}  // namespace win16::host::sdl
