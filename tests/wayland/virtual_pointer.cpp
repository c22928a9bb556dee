// A pointer device of the tests' own on a compositor that offers the virtual-pointer protocol
// (wlroots ones, e.g. sway): the device appears when the program starts and stays until its
// input ends, so a client started in between sees a seat with a pointer from its first moment.
//
//   zanto_test_pointer      (with WAYLAND_DISPLAY set)
//
// Commands on standard input, one a line:
//   move DX DY        relative motion, in the compositor's global space
//   to X Y W H        motion to X, Y of a W x H space laid over all the outputs
//   press BUTTON, release BUTTON, click BUTTON
//                     a press, a release, or both (a Linux input code: 272 is the left button)
// It prints "ready" once the compositor has the device, then "done" once each command has
// reached the compositor. Exit code 2 when the compositor offers no such protocol.
#include <wayland-client.h>

#include <cstdio>
#include <cstring>
#include <ctime>

#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace {

struct Globals {
    wl_seat* seat = nullptr;
    zwlr_virtual_pointer_manager_v1* manager = nullptr;
};

void Global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !globals->seat)
        globals->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        globals->manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
}

void GlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistry{Global, GlobalRemove};

uint32_t NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<uint32_t>(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

}  // namespace

int main() {
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "zanto_test_pointer: no Wayland display\n");
        return 2;
    }
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistry, &globals);
    wl_display_roundtrip(display);
    if (!globals.manager) {
        std::fprintf(stderr, "zanto_test_pointer: the compositor offers no virtual pointers\n");
        return 2;
    }
    zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.manager, globals.seat);
    if (wl_display_roundtrip(display) < 0) return 1;
    std::printf("ready\n");
    std::fflush(stdout);

    char line[128];
    int status = 0;
    while (std::fgets(line, sizeof line, stdin)) {
        double dx = 0, dy = 0;
        unsigned x = 0, y = 0, width = 0, height = 0, button = 0;
        auto buttonTo = [&](wl_pointer_button_state state) {
            zwlr_virtual_pointer_v1_button(pointer, NowMs(), button, state);
            zwlr_virtual_pointer_v1_frame(pointer);
        };
        if (std::sscanf(line, "move %lf %lf", &dx, &dy) == 2) {
            zwlr_virtual_pointer_v1_motion(pointer, NowMs(), wl_fixed_from_double(dx), wl_fixed_from_double(dy));
            zwlr_virtual_pointer_v1_frame(pointer);
        } else if (std::sscanf(line, "to %u %u %u %u", &x, &y, &width, &height) == 4) {
            zwlr_virtual_pointer_v1_motion_absolute(pointer, NowMs(), x, y, width, height);
            zwlr_virtual_pointer_v1_frame(pointer);
        } else if (std::sscanf(line, "press %u", &button) == 1) {
            buttonTo(WL_POINTER_BUTTON_STATE_PRESSED);
        } else if (std::sscanf(line, "release %u", &button) == 1) {
            buttonTo(WL_POINTER_BUTTON_STATE_RELEASED);
        } else if (std::sscanf(line, "click %u", &button) == 1) {
            buttonTo(WL_POINTER_BUTTON_STATE_PRESSED);
            buttonTo(WL_POINTER_BUTTON_STATE_RELEASED);
        } else {
            std::fprintf(stderr, "zanto_test_pointer: not a command: %s", line);
            status = 1;
            continue;
        }
        if (wl_display_roundtrip(display) < 0) return 1;
        std::printf("done\n");
        std::fflush(stdout);
    }
    zwlr_virtual_pointer_v1_destroy(pointer);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return status;
}
