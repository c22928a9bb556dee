// How USER draws its own parts (frames, captions, controls): the colours of the default scheme
// and the few shapes they are made of.
#pragma once

#include <string_view>

#include "win16/gdi.h"
#include "win16/user.h"

namespace win16::user {

// The default colour scheme of the platform.
constexpr COLORREF kWindowColor = RGB(255, 255, 255);      // dialog and control faces
constexpr COLORREF kWindowText = RGB(0, 0, 0);
constexpr COLORREF kWindowFrame = RGB(0, 0, 0);
constexpr COLORREF kActiveCaption = RGB(0, 0, 128);
constexpr COLORREF kCaptionText = RGB(255, 255, 255);
constexpr COLORREF kInactiveCaption = RGB(255, 255, 255);
constexpr COLORREF kInactiveCaptionText = RGB(0, 0, 0);
constexpr COLORREF kButtonFace = RGB(192, 192, 192);
constexpr COLORREF kButtonShadow = RGB(128, 128, 128);
constexpr COLORREF kButtonHighlight = RGB(255, 255, 255);
constexpr COLORREF kButtonText = RGB(0, 0, 0);
constexpr COLORREF kGrayText = RGB(128, 128, 128);
constexpr COLORREF kHighlight = RGB(0, 0, 128);
constexpr COLORREF kHighlightText = RGB(255, 255, 255);

void Fill(HDC dc, const RECT& r, COLORREF color);
// A one-pixel outline just inside `r`.
void Outline(HDC dc, const RECT& r, COLORREF color);
// Raised edges of `width` pixels just inside `r`: light on the top and left, dark below and right.
void Bevel(HDC dc, const RECT& r, int width, COLORREF light, COLORREF dark);

// Text in the system font, with the mnemonic marks drawn as DrawText draws them.
void Label(HDC dc, std::string_view text, RECT r, UINT format, COLORREF color);
// The width and height of a single line of text.
SIZE TextSize(std::string_view text);

RECT Rc(int left, int top, int right, int bottom);
// The window's client rectangle, at (0, 0).
RECT ClientRc(HWND window);

}  // namespace win16::user
