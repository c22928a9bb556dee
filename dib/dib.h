// The DIB file reader and the conversion of a packed DIB into a device bitmap.
//
// A packed DIB is one movable, zero-filled global block: the 40-byte info header, the colour
// table in 4-byte entries, then the pixel bits. Whoever gets its handle from OpenDIB owns it and
// frees it with GlobalFree.
#pragma once

#include "saver/report.h"
#include "win16/windows.h"

namespace zanto {

// Reads a bitmap file (a 40-byte info header or a 12-byte core header, with or without the
// 14-byte file header) into a packed DIB. 0 when the file cannot be opened or used.
win16::HGLOBAL OpenDIB(win16::LPCSTR szFile);

// Why the last read or conversion failed (the DIBERR_* codes of saver/report.h).
extern win16::WORD wDibError;
extern win16::DWORD dwDibErrorValue;

// What the last OpenDIB met in its file (saver/report.h).
extern DIBREADINFO driLast;
// Reads the header and colour table at the file's current position into a new block, the
// header always in its 40-byte form; leaves the file at the first byte of the pixel bits.
win16::HGLOBAL ReadDibBitmapInfo(win16::HFILE fh);
// Copies the header of `hbi` into `*lpbi`, completing biSizeImage and biClrUsed when they are 0.
win16::BOOL DibInfo(win16::HGLOBAL hbi, win16::LPBITMAPINFOHEADER lpbi);
// The colour count and the colour table's size in bytes of a core or info header.
win16::WORD DibNumColors(const void* pv);
win16::WORD PaletteSize(const void* pv);
// Reads `ul` bytes in pieces of at most 32768; `ul` when all were read, else 0.
win16::DWORD lread(win16::HFILE fh, void* pv, win16::DWORD ul);

// The cursor in effect before the running BitmapFromDib showed the wait cursor.
extern win16::HCURSOR hcurSave;
// A device bitmap compatible with the screen made from a packed DIB, realizing `hpal` first
// when it is not 0. The DIB stays the caller's, unchanged. 0 on failure.
win16::HBITMAP BitmapFromDib(win16::HGLOBAL hdib, win16::HPALETTE hpal);

// The reader's module-wide values (wDibError, dwDibErrorValue, hcurSave) back to zero, as when
// the module starts.
void ResetDibState();

}  // namespace zanto
