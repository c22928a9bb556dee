// What the control classes share: USER's part of them (user/controls.h) under the controls'
// namespace, and the reading of their messages' parameters.
#pragma once

#include <string_view>

#include "user/controls.h"

namespace win16::controls {

using user::Notify;
using user::SetTextOf;
using user::StateOf;
using user::TextOf;
using user::UpdateDefaultButton;
using user::WindowData;

using user::Bevel;
using user::ClientRc;
using user::Fill;
using user::Label;
using user::Outline;
using user::Rc;
using user::TextSize;
using user::kButtonFace;
using user::kButtonHighlight;
using user::kButtonShadow;
using user::kButtonText;
using user::kGrayText;
using user::kHighlight;
using user::kHighlightText;
using user::kWindowColor;
using user::kWindowFrame;
using user::kWindowText;

// The window procedures of the control classes (controls/register.cpp gives them to USER).
LRESULT CALLBACK ButtonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK EditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK StaticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ListBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ComboBoxProc(HWND, UINT, WPARAM, LPARAM);

// Presses a button as a click does: a check box changes, the parent hears BN_CLICKED.
void ClickButton(HWND button);

inline DWORD StyleOf(HWND control) { return static_cast<DWORD>(GetWindowLong(control, GWL_STYLE)); }
inline void SetStyle(HWND control, DWORD style) { SetWindowLong(control, GWL_STYLE, static_cast<LONG>(style)); }
inline bool Enabled(HWND control) { return !(StyleOf(control) & WS_DISABLED); }
// The window a child control is in; none for a control made as a top-level window (whose
// GetParent is its owner).
inline HWND ParentOf(HWND control) { return StyleOf(control) & WS_CHILD ? GetParent(control) : HWND(); }

// The point of a mouse message, in the control's client coordinates.
inline POINT PointOf(LPARAM lParam) {
    return {static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam))),
            static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam)))};
}

// The CP932 text an lParam points to; empty for none.
inline std::string_view TextParam(LPARAM lParam) {
    auto* text = static_cast<const char*>(LParamToPtr(lParam));
    return text ? std::string_view(text) : std::string_view();
}

}  // namespace win16::controls
