// Basic types of the 16-bit Windows API as this layer offers them.
//
// Integer widths are those of Win16: `int`-sized values are 16 bits, WPARAM is 16 bits, LPARAM
// and LRESULT are 32 bits. Handles are 16-bit values of distinct types, so that a bitmap cannot
// be passed where a window is expected; 0 (or NULL) is the null handle of every kind. Far
// pointers are host pointers; where one has to travel inside an LPARAM, PtrToLParam and
// LParamToPtr carry it through a selector.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace win16 {

#define FAR
#define NEAR
#define PASCAL
#define CALLBACK
#define WINAPI
#define EXPORT

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = std::uint16_t;
using SHORT = std::int16_t;
using INT16 = std::int16_t;
using LONG = std::int32_t;
using BOOL = std::int16_t;
using WPARAM = std::uint16_t;
using LPARAM = std::int32_t;
using LRESULT = std::int32_t;
using ATOM = std::uint16_t;
using HFILE = std::int16_t;
using COLORREF = std::uint32_t;

using LPSTR = char*;
using LPCSTR = const char*;
using LPVOID = void*;
using LPBYTE = BYTE*;
using LPWORD = WORD*;
using LPDWORD = DWORD*;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;
#ifndef NULL
#define NULL 0
#endif
constexpr HFILE HFILE_ERROR = -1;

// Tags of the handle kinds. GDI objects derive from GdiObjectKind, so that each converts to the
// generic HGDIOBJ and back.
struct GdiObjectKind {};
namespace tag {
struct Window {};
struct Instance {};
struct Task {};
struct Global {};
struct Resource {};
struct Dc {};
struct Icon {};
struct Cursor {};
struct Menu {};
struct GdiObject {};
struct Bitmap : GdiObjectKind {};
struct Brush : GdiObjectKind {};
struct Pen : GdiObjectKind {};
struct Font : GdiObjectKind {};
struct Palette : GdiObjectKind {};
}  // namespace tag

// A 16-bit handle of one kind. Default and NULL construct the null handle; a raw 16-bit value
// converts only explicitly (as in `(HDC)wParam`).
template <class Tag>
class Handle {
public:
    constexpr Handle() = default;
    constexpr Handle(std::nullptr_t) {}
    constexpr explicit Handle(WORD value) : value_(value) {}

    // Any GDI object handle widens to HGDIOBJ; HGDIOBJ narrows back only explicitly.
    template <class Other>
    constexpr Handle(Handle<Other> other)
        requires(std::is_same_v<Tag, tag::GdiObject> && std::is_base_of_v<GdiObjectKind, Other>)
        : value_(other.value()) {}
    template <class Other>
    constexpr explicit Handle(Handle<Other> other)
        requires(std::is_same_v<Other, tag::GdiObject> && std::is_base_of_v<GdiObjectKind, Tag>)
        : value_(other.value()) {}

    constexpr WORD value() const { return value_; }
    constexpr explicit operator bool() const { return value_ != 0; }
    constexpr explicit operator WORD() const { return value_; }
    friend constexpr bool operator==(Handle, Handle) = default;

private:
    WORD value_ = 0;
};

using HWND = Handle<tag::Window>;
using HINSTANCE = Handle<tag::Instance>;
using HMODULE = HINSTANCE;
using HTASK = Handle<tag::Task>;
using HGLOBAL = Handle<tag::Global>;
using HANDLE = HGLOBAL;
using HRSRC = Handle<tag::Resource>;
using HDC = Handle<tag::Dc>;
using HICON = Handle<tag::Icon>;
using HCURSOR = Handle<tag::Cursor>;
using HMENU = Handle<tag::Menu>;
using HGDIOBJ = Handle<tag::GdiObject>;
using HBITMAP = Handle<tag::Bitmap>;
using HBRUSH = Handle<tag::Brush>;
using HPEN = Handle<tag::Pen>;
using HFONT = Handle<tag::Font>;
using HPALETTE = Handle<tag::Palette>;

struct POINT {
    SHORT x = 0;
    SHORT y = 0;
};
using LPPOINT = POINT*;

struct RECT {
    SHORT left = 0;
    SHORT top = 0;
    SHORT right = 0;
    SHORT bottom = 0;
};
using LPRECT = RECT*;
using LPCRECT = const RECT*;

struct SIZE {
    SHORT cx = 0;
    SHORT cy = 0;
};

constexpr WORD LOWORD(DWORD l) { return static_cast<WORD>(l & 0xFFFF); }
constexpr WORD HIWORD(DWORD l) { return static_cast<WORD>(l >> 16); }
constexpr BYTE LOBYTE(WORD w) { return static_cast<BYTE>(w & 0xFF); }
constexpr BYTE HIBYTE(WORD w) { return static_cast<BYTE>(w >> 8); }
constexpr LONG MAKELONG(WORD low, WORD high) {
    return static_cast<LONG>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}
constexpr LPARAM MAKELPARAM(WORD low, WORD high) { return MAKELONG(low, high); }

// Resource names are either text or a 16-bit number carried in the pointer.
inline LPCSTR MAKEINTRESOURCE(WORD id) {
    return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(id));
}
inline bool IS_INTRESOURCE(LPCSTR name) {
    return (reinterpret_cast<std::uintptr_t>(name) >> 16) == 0;
}

// A far pointer inside a 32-bit LPARAM: the layer gives the host pointer a selector (as the
// platform's descriptor tables did) and the LPARAM holds selector:offset. The same pointer
// always gets the same selector while it is remembered; 0 stands for a null pointer. A selector
// nothing keeps may go to another pointer once thousands of others have been converted; one that
// a dialog's init parameter, a window long, a list item's data or a timer holds stays its
// pointer's until they let it go.
LPARAM PtrToLParam(const void* pointer);
// The host pointer behind an LPARAM made by PtrToLParam, or null when it names none.
void* LParamToPtr(LPARAM lParam);

// The generic procedure pointer; it converts to and from every procedure type by cast.
using FARPROC = void (*)();
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using DLGPROC = BOOL (*)(HWND, UINT, WPARAM, LPARAM);
using HOOKPROC = LRESULT (*)(SHORT code, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT, DWORD);

}  // namespace win16
