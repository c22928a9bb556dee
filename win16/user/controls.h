// USER's core and its control classes (win16/controls/): what a control needs of USER that the
// public API lacks, and how the controls give USER their classes. A control sees the public API
// (win16/include/win16/), this header and its own folder; the window table stays USER's, and
// USER names no function of the controls.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "kernel/farptr.h"  // KeptLong: a list item's data keeps a far pointer's selector
#include "user/draw.h"      // the default colour scheme and the shapes controls are drawn of
#include "win16/user.h"

namespace win16::user {

// What a class of the layer keeps per window (an edit control's text state, a dialog's
// procedure); it goes with the window and is destroyed with it.
struct WindowData {
    virtual ~WindowData() = default;
};

// The window's data, made by `make` for the window when it has none yet; null when there is no
// such window.
WindowData* DataOf(HWND window, std::unique_ptr<WindowData> (*make)(HWND));

// The window's data as a `State`, made on first use (from the window, where a `State` is made
// from one); null when there is no such window or its data is of another kind.
template <class State>
State* StateOf(HWND window) {
    return dynamic_cast<State*>(DataOf(window, [](HWND w) -> std::unique_ptr<WindowData> {
        if constexpr (std::is_constructible_v<State, HWND>)
            return std::make_unique<State>(w);
        else
            return std::make_unique<State>();
    }));
}

// The window's text as WM_GETTEXT gives it and the dialog manager reads its mnemonic from,
// read and set without a message: a control draws its own text with TextOf, and a control that
// keeps its text itself (the edit's typing, the combo box's chosen item) shows it there with
// SetTextOf. Empty, and nothing set, for no window.
std::string TextOf(HWND window);
void SetTextOf(HWND window, std::string_view text);

// Sends a control's notification to its parent: WM_COMMAND with the id, the control and the code.
void Notify(HWND control, WORD code);
// The focus moved to `control` (or away from the dialog's controls): a focused push button shows
// itself as the default, otherwise the dialog's default button does.
void UpdateDefaultButton(HWND dialog, HWND control);

// The control classes, which the controls give USER when a session starts
// (controls::RegisterControlClasses): USER registers them beside its dialog class as the system
// classes, and the dialog manager presses a button (for a mnemonic, or an arrow key in a group
// of radio buttons) through `clickButton`, as a click does.
struct ControlClass {
    const char* name;
    WNDPROC proc;
};
struct ControlClasses {
    std::span<const ControlClass> classes;
    void (*clickButton)(HWND button) = nullptr;
};
// Kept from one session to the next: the classes are the same in each.
void SetControlClasses(const ControlClasses& classes);

}  // namespace win16::user
