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
    const bool sameSize = before.width == size.width && before.height == size.height;
    // At the same size only lent pixels are made anew: the host's surface that held them was.
    if (sameSize && !screen.lent) return;
    RemakeScreen(size);
    if (!sameSize) Trace(TraceEvent::ScreenResize, std::to_string(size.width) + "x" + std::to_string(size.height));
    user::FollowScreenSize(before, size);
    CurrentBackend().invalidate({0, 0, size.width, size.height});
}

}  // namespace win16::host
