#include "session/resize.h"

#include <string>

#include "host/platform.h"
#include "user/screen_resize.h"

namespace win16::host {

void ResizeScreen(Size size) {
    constexpr int kLargestSide = 32767;
    if (!SessionActive()) return;
    if (size.width < 1 || size.height < 1 || size.width > kLargestSide || size.height > kLargestSide)
        return;
    Framebuffer& screen = Screen();
    const Size before{screen.width, screen.height};
    if (before.width == size.width && before.height == size.height) return;
    RemakeScreen(size);
    Trace(TraceEvent::ScreenResize, std::to_string(size.width) + "x" + std::to_string(size.height));
    user::FollowScreenSize(before, size);
    CurrentBackend().invalidate({0, 0, size.width, size.height});
}

}  // namespace win16::host
