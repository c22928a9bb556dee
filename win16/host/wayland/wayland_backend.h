// The wayland host: the Win16 screen on a Wayland compositor through libwayland-client, with
// xdg-shell surfaces, wl_shm buffers and xkbcommon for the keymap; the sound through the sdl
// host's audio output (SDL's audio alone, no SDL video).
//
// Run mode shows the screen as one full-screen xdg_toplevel on every output, each showing its
// part of the screen (OutputLayout); outputs that come and go are followed. Configure mode shows
// each top-level window of the layer as an xdg_toplevel of its own with the window's own frame
// (the compositor draws none), moved by its caption; a window owned by another (a dialog over
// its owner) is a subsurface of its owner's, at its place on it; pop-ups (drop-down lists, menus)
// are xdg_popups of their owner's surface, or subsurfaces where they lie apart from it.
//
// Presenting is paced by the compositor: a surface gets new pixels only once the frame callback
// of its last ones came, so a surface the compositor shows at 60 Hz is drawn at most 60 times a
// second, and one it does not show (hidden) is not drawn at all. Each surface draws the changed
// rectangles into a free buffer of its two, damaged by what changed since that buffer was last
// shown.
//
// Input: keys through xkbcommon to the layer's virtual keys (host/virtual_keys.h), typed text
// from the keymap, the pointer as surface-local positions turned into screen points. In run
// mode only the pointer's own motion is a mouse move (PointerMotion): a surface that appears,
// moves or gets the focus under a still pointer is none. No client may move the pointer on
// Wayland, so setCursorPos leaves it where it is.
#pragma once

#include <memory>
#include <string>

#include "host/backend.h"

namespace win16::host::wayland {

// Opens the compositor that WAYLAND_DISPLAY names and the mode `options` ask for (run mode, or
// configure mode with desktopWindows); nullptr with `error` when it cannot be shown there (no
// compositor, no output, or a surface it never configured).
std::unique_ptr<Backend> CreateWaylandBackend(const BackendOptions& options, std::string* error);

// Whether a compositor answers on WAYLAND_DISPLAY; the connection is kept for the next create.
bool WaylandAvailable(std::string* why);

}  // namespace win16::host::wayland
