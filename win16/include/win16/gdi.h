// GDI: device contexts, device bitmaps, bit-block transfers, stock objects, palettes and the
// conversion of device-independent bitmaps.
//
// The screen is true-colour; device bitmaps are kept in the screen's format, so a transfer
// between them copies pixels without converting them.
#pragma once

#include "win16/types.h"

namespace win16 {

#pragma pack(push, 1)
// The 14-byte header in front of a bitmap file.
struct BITMAPFILEHEADER {
    WORD bfType;
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    DWORD bfOffBits;
};
// The 12-byte header of an OS/2-style bitmap.
struct BITMAPCOREHEADER {
    DWORD bcSize;
    SHORT bcWidth;
    SHORT bcHeight;
    WORD bcPlanes;
    WORD bcBitCount;
};
struct RGBTRIPLE {
    BYTE rgbtBlue;
    BYTE rgbtGreen;
    BYTE rgbtRed;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPFILEHEADER) == 14);
static_assert(sizeof(BITMAPCOREHEADER) == 12);

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);
using LPBITMAPINFOHEADER = BITMAPINFOHEADER*;

struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};
using LPBITMAPINFO = BITMAPINFO*;

constexpr DWORD BI_RGB = 0;
constexpr DWORD BI_RLE8 = 1;
constexpr DWORD BI_RLE4 = 2;
constexpr DWORD BI_BITFIELDS = 3;

constexpr DWORD CBM_INIT = 4;
constexpr UINT DIB_RGB_COLORS = 0;
constexpr UINT DIB_PAL_COLORS = 1;

// What GetObject tells of a bitmap.
struct BITMAP {
    SHORT bmType;
    SHORT bmWidth;
    SHORT bmHeight;
    SHORT bmWidthBytes;
    BYTE bmPlanes;
    BYTE bmBitsPixel;
    void* bmBits;
};
using LPBITMAP = BITMAP*;

struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    SHORT lbHatch;
};

struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};
struct LOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[1];
};

constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
           (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>(c >> 8); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>(c >> 16); }

// Stock objects.
constexpr SHORT WHITE_BRUSH = 0;
constexpr SHORT LTGRAY_BRUSH = 1;
constexpr SHORT GRAY_BRUSH = 2;
constexpr SHORT DKGRAY_BRUSH = 3;
constexpr SHORT BLACK_BRUSH = 4;
constexpr SHORT NULL_BRUSH = 5;
constexpr SHORT HOLLOW_BRUSH = NULL_BRUSH;
constexpr SHORT WHITE_PEN = 6;
constexpr SHORT BLACK_PEN = 7;
constexpr SHORT NULL_PEN = 8;
constexpr SHORT SYSTEM_FONT = 13;
constexpr SHORT DEFAULT_PALETTE = 15;
// A stock object; stock objects are never deleted (DeleteObject of one does nothing).
HGDIOBJ GetStockObject(SHORT index);

// A memory context with a 1 × 1 monochrome bitmap selected, compatible with `dc` (the screen
// for null).
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
// Selects an object into the context and returns the one displaced, 0 on failure. A bitmap can
// be selected into one memory context at a time.
HBITMAP SelectObject(HDC dc, HBITMAP bitmap);
HBRUSH SelectObject(HDC dc, HBRUSH brush);
HPEN SelectObject(HDC dc, HPEN pen);
HFONT SelectObject(HDC dc, HFONT font);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Deletes the object; FALSE for a stock object, a bad handle or an object still selected.
BOOL DeleteObject(HGDIOBJ object);
// Copies up to `size` bytes of the object's description (BITMAP, LOGBRUSH, ...) into `buffer`;
// returns the bytes copied.
SHORT GetObject(HGDIOBJ object, SHORT size, void* buffer);

// A device bitmap of the screen's format, filled black.
HBITMAP CreateCompatibleBitmap(HDC dc, SHORT width, SHORT height);
// A device bitmap of one plane: 1 bit a pixel (rows padded to 16 bits, a set bit white) or 32
// (0x00RRGGBB). Without `bits` it is black; 0 for any other format.
HBITMAP CreateBitmap(SHORT width, SHORT height, UINT planes, UINT bitsPerPixel,
                     const void* bits);
// A device bitmap made from a DIB: 1, 4, 8, 16, 24 and 32 bits, bottom-up or top-down, BI_RGB,
// BI_RLE8, BI_RLE4 and BI_BITFIELDS. With CBM_INIT the pixels come from `bits` and `info`;
// without it the bitmap is black. 0 for a header it cannot use.
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage);

constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;
constexpr DWORD PATCOPY = 0x00F00021;
// Copies a rectangle of `source` to `dest`, clipped to both; only SRCCOPY, BLACKNESS,
// WHITENESS and PATCOPY are supported. FALSE for a raster operation it does not know.
BOOL BitBlt(HDC dest, SHORT x, SHORT y, SHORT width, SHORT height, HDC source, SHORT xSource,
            SHORT ySource, DWORD rop);
BOOL PatBlt(HDC dc, SHORT x, SHORT y, SHORT width, SHORT height, DWORD rop);

HBRUSH CreateSolidBrush(COLORREF color);
COLORREF SetPixel(HDC dc, SHORT x, SHORT y, COLORREF color);
COLORREF GetPixel(HDC dc, SHORT x, SHORT y);

HPALETTE CreatePalette(const LOGPALETTE* palette);
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL background);
UINT RealizePalette(HDC dc);

// Text in the system font: the Japanese system font of the platform, 8 x 16 pixels for a
// single-byte character (ASCII, half-width katakana) and 16 x 16 for a double-byte one. Strings
// are CP932 bytes with a count; a lead byte is always taken with the byte after it, so a
// double-byte character is never split, and a lead byte left alone at the end draws nothing.

constexpr SHORT TRANSPARENT = 1;
constexpr SHORT OPAQUE = 2;
// OPAQUE fills each character cell with the background colour before drawing the character;
// TRANSPARENT draws the character's pixels only. Both return the previous mode, 0 for a bad
// context.
SHORT SetBkMode(HDC dc, SHORT mode);
SHORT GetBkMode(HDC dc);
// The colours of the characters and of the cell background; each setter returns the previous
// colour, and 0 for a bad context.
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);

constexpr UINT TA_NOUPDATECP = 0;
constexpr UINT TA_UPDATECP = 1;
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;
// Which point of the text the (x, y) of TextOut names: one of TA_LEFT, TA_CENTER, TA_RIGHT with
// one of TA_TOP, TA_BASELINE, TA_BOTTOM. Returns the previous alignment. There is no current
// position here: TA_UPDATECP is kept and reported but changes nothing.
UINT SetTextAlign(HDC dc, UINT flags);
UINT GetTextAlign(HDC dc);

// Draws `count` bytes of text at (x, y) in the text colour, over the background as the mode
// says, clipped to the context. FALSE for a bad context.
BOOL TextOut(HDC dc, SHORT x, SHORT y, LPCSTR text, SHORT count);

constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;
// TextOut with a rectangle: ETO_OPAQUE fills it with the background colour first (whatever the
// mode), ETO_CLIPPED keeps the text inside it. `dx`, when given, holds one advance per byte: a
// character moves the next one on by the sum of its bytes' entries.
BOOL ExtTextOut(HDC dc, SHORT x, SHORT y, UINT options, LPCRECT rect, LPCSTR text, UINT count,
                const SHORT* dx);

// The size of `count` bytes of text: MAKELONG(width, height).
DWORD GetTextExtent(HDC dc, LPCSTR text, SHORT count);
BOOL GetTextExtentPoint(HDC dc, LPCSTR text, SHORT count, SIZE* size);

constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE SHIFTJIS_CHARSET = 128;
constexpr BYTE OEM_CHARSET = 255;
constexpr BYTE FIXED_PITCH = 1;
constexpr BYTE FF_MODERN = 0x30;
constexpr SHORT FW_NORMAL = 400;
constexpr SHORT FW_BOLD = 700;

struct TEXTMETRIC {
    SHORT tmHeight;
    SHORT tmAscent;
    SHORT tmDescent;
    SHORT tmInternalLeading;
    SHORT tmExternalLeading;
    SHORT tmAveCharWidth;
    SHORT tmMaxCharWidth;
    SHORT tmWeight;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
    SHORT tmOverhang;
    SHORT tmDigitizedAspectX;
    SHORT tmDigitizedAspectY;
};
using LPTEXTMETRIC = TEXTMETRIC*;
// The metrics of the context's font: 16 high (14 above the baseline), 8 across on average and
// 16 at most, SHIFTJIS_CHARSET.
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics);

constexpr int LF_FACESIZE = 32;
struct LOGFONT {
    SHORT lfHeight;
    SHORT lfWidth;
    SHORT lfEscapement;
    SHORT lfOrientation;
    SHORT lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];
};
using LPLOGFONT = LOGFONT*;
// A font. There is one face, the system font, so every request gets its 8 x 16 cells whatever
// it asks for; GetObject tells the LOGFONT of that.
HFONT CreateFont(SHORT height, SHORT width, SHORT escapement, SHORT orientation, SHORT weight,
                 BYTE italic, BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                 BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, LPCSTR face);
HFONT CreateFontIndirect(const LOGFONT* font);

}  // namespace win16
