// A Wayland compositor of the tests' own that never configures a surface: it offers
// wl_compositor, wl_shm, xdg_wm_base and one output of 1280 x 720, takes every request and
// answers none of them (no configure, no frame callback, no seat), so a client that waits for
// its first configure waits for ever.
//
//   zanto_test_withholding SOCKET      (in $XDG_RUNTIME_DIR)
//
// Prints "ready" once it listens; runs until it is ended by a signal.
#include <unistd.h>
#include <wayland-server.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>

extern "C" const wl_interface xdg_wm_base_interface;

namespace {

// Every request of every object: the objects it makes are made (and take requests the same
// way), the file descriptors it passes are closed, a destructor destroys; nothing is answered.
int Take(const void*, void* target, std::uint32_t opcode, const wl_message* message, wl_argument* args) {
    auto* resource = static_cast<wl_resource*>(target);
    int arg = 0;
    for (const char* s = message->signature; *s; ++s) {
        if (*s == '?' || (*s >= '0' && *s <= '9')) continue;
        if (*s == 'n' && message->types[arg]) {
            wl_resource* made = wl_resource_create(wl_resource_get_client(resource), message->types[arg],
                                                   wl_resource_get_version(resource), args[arg].n);
            if (made) wl_resource_set_dispatcher(made, &Take, nullptr, nullptr, nullptr);
        } else if (*s == 'h') {
            close(args[arg].h);
        }
        ++arg;
    }
    if (std::strcmp(message->name, "destroy") == 0 || std::strcmp(message->name, "release") == 0)
        wl_resource_destroy(resource);
    (void)opcode;
    return 0;
}

wl_resource* Bound(wl_client* client, const wl_interface* interface, std::uint32_t version, std::uint32_t id) {
    wl_resource* resource = wl_resource_create(client, interface, static_cast<int>(version), id);
    if (resource) wl_resource_set_dispatcher(resource, &Take, nullptr, nullptr, nullptr);
    return resource;
}

void BindPlain(wl_client* client, void* interface, std::uint32_t version, std::uint32_t id) {
    Bound(client, static_cast<const wl_interface*>(interface), version, id);
}

void BindShm(wl_client* client, void*, std::uint32_t version, std::uint32_t id) {
    if (wl_resource* shm = Bound(client, &wl_shm_interface, version, id)) {
        wl_shm_send_format(shm, WL_SHM_FORMAT_ARGB8888);
        wl_shm_send_format(shm, WL_SHM_FORMAT_XRGB8888);
    }
}

void BindOutput(wl_client* client, void*, std::uint32_t version, std::uint32_t id) {
    wl_resource* output = Bound(client, &wl_output_interface, version, id);
    if (!output) return;
    wl_output_send_geometry(output, 0, 0, 340, 190, WL_OUTPUT_SUBPIXEL_UNKNOWN, "test", "withholding",
                            WL_OUTPUT_TRANSFORM_NORMAL);
    wl_output_send_mode(output, WL_OUTPUT_MODE_CURRENT, 1280, 720, 60000);
    if (version >= 2) wl_output_send_scale(output, 1);
    if (version >= 2) wl_output_send_done(output);
}

int Stop(int, void* display) {
    wl_display_terminate(static_cast<wl_display*>(display));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zanto_test_withholding SOCKET\n");
        return 2;
    }
    wl_display* display = wl_display_create();
    if (!display || wl_display_add_socket(display, argv[1]) != 0) {
        std::fprintf(stderr, "zanto_test_withholding: cannot listen on %s\n", argv[1]);
        return 1;
    }
    wl_global_create(display, &wl_compositor_interface, 4, const_cast<wl_interface*>(&wl_compositor_interface),
                     &BindPlain);
    wl_global_create(display, &wl_subcompositor_interface, 1,
                     const_cast<wl_interface*>(&wl_subcompositor_interface), &BindPlain);
    wl_global_create(display, &wl_shm_interface, 1, nullptr, &BindShm);
    wl_global_create(display, &xdg_wm_base_interface, 2, const_cast<wl_interface*>(&xdg_wm_base_interface),
                     &BindPlain);
    wl_global_create(display, &wl_output_interface, 3, nullptr, &BindOutput);
    wl_event_loop* loop = wl_display_get_event_loop(display);
    wl_event_loop_add_signal(loop, SIGTERM, &Stop, display);
    wl_event_loop_add_signal(loop, SIGINT, &Stop, display);
    std::printf("ready\n");
    std::fflush(stdout);
    wl_display_run(display);
    wl_display_destroy(display);
    return 0;
}
