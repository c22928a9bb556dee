// The DIB file reader and the conversion of a packed DIB into a device bitmap.
#include "dib/dib.h"

namespace zanto {

using namespace win16;

HCURSOR hcurSave;
WORD wDibError;
DWORD dwDibErrorValue;
DIBREADINFO driLast;

// Every value above back to where it starts: a value added above gets its line here.
void ResetDibState() {
    hcurSave = HCURSOR();
    wDibError = DIBERR_NONE;
    dwDibErrorValue = 0;
    driLast = DIBREADINFO();
}

namespace {

constexpr WORD BFT_BITMAP = 0x4D42;  // "BM"
constexpr WORD MAXREAD = 0x8000;     // bytes per _lread

// The largest colour count kept: the colour table of a packed DIB, with the three masks of a
// bit-field bitmap in front of it, must stay within the 16-bit size that PaletteSize gives.
// A header that asks for more is refused rather than cut, so that the header, the table and the
// place of the bits in the block always agree.
constexpr DWORD MAXCOLORS = (0xFFFF - 3 * sizeof(DWORD)) / sizeof(RGBQUAD);

bool IsCoreHeader(const void* pv) { return static_cast<const BITMAPINFOHEADER*>(pv)->biSize == sizeof(BITMAPCOREHEADER); }

// Bytes of bits in `rows` rows of `lpbi`'s shape, or 0xFFFFFFFF when that does not fit in 32
// bits. The height counts without its sign, so a top-down bitmap gets the size of its rows too.
DWORD RowsSize(const BITMAPINFOHEADER* lpbi) {
    if (lpbi->biWidth <= 0 || lpbi->biBitCount == 0) return 0;
    DWORD dwWidth = static_cast<DWORD>(lpbi->biWidth);
    if (dwWidth > (0xFFFFFFFFu - 31) / lpbi->biBitCount) return 0xFFFFFFFF;
    DWORD dwRow = (dwWidth * lpbi->biBitCount + 31) / 32 * 4;
    DWORD dwHeight = lpbi->biHeight < 0 ? 0u - static_cast<DWORD>(lpbi->biHeight)
                                        : static_cast<DWORD>(lpbi->biHeight);
    if (dwHeight != 0 && dwRow > 0xFFFFFFFFu / dwHeight) return 0xFFFFFFFF;
    return dwRow * dwHeight;
}

// biSizeImage for a header that leaves it 0: whole 32-bit words per row, every row. A size
// that does not fit in 32 bits keeps its low 32 bits, as the arithmetic of the format gives it.
DWORD ComputedSizeImage(const BITMAPINFOHEADER* lpbi) {
    DWORD dwHeight = lpbi->biHeight < 0 ? 0u - static_cast<DWORD>(lpbi->biHeight)
                                        : static_cast<DWORD>(lpbi->biHeight);
    return (static_cast<DWORD>(lpbi->biWidth) * lpbi->biBitCount + 31) / 32 * 4 * dwHeight;
}

// Notes why a read or a conversion failed, for whoever wants to tell the user; 0 for the caller.
HGLOBAL DibFailed(WORD wError, DWORD dwValue) {
    wDibError = wError;
    dwDibErrorValue = dwValue;
    return HGLOBAL();
}

// What the bits the file holds leave blank: a run-length bitmap wants its biSizeImage bytes,
// any other its full rows, each row of its padded size; a row of which a byte is missing is
// blank in part at least.
void NoteMissingBits(const BITMAPINFOHEADER* lpbi, DWORD dwRows, DWORD dwLeft) {
    BOOL fRle = lpbi->biCompression == BI_RLE8 || lpbi->biCompression == BI_RLE4;
    DWORD dwWanted = fRle ? lpbi->biSizeImage : dwRows;
    driLast.dwBitsMissing = dwWanted > dwLeft ? dwWanted - dwLeft : 0;
    driLast.lRowsBlank = 0;
    if (fRle || driLast.dwBitsMissing == 0) return;
    DWORD dwHeight = lpbi->biHeight < 0 ? 0u - static_cast<DWORD>(lpbi->biHeight)
                                        : static_cast<DWORD>(lpbi->biHeight);
    DWORD dwRow = dwHeight ? dwRows / dwHeight : 0;
    if (dwRow) driLast.lRowsBlank = static_cast<LONG>(dwHeight - dwLeft / dwRow);
}

void CopyBytes(void* pvTo, const void* pvFrom, WORD cb) {
    LPBYTE pTo = static_cast<LPBYTE>(pvTo);
    const BYTE* pFrom = static_cast<const BYTE*>(pvFrom);
    while (cb--) *pTo++ = *pFrom++;
}

}  // namespace

WORD DibNumColors(const void* pv) {
    WORD bits;
    if (!IsCoreHeader(pv)) {
        const BITMAPINFOHEADER* lpbi = static_cast<const BITMAPINFOHEADER*>(pv);
        if (lpbi->biClrUsed != 0) return static_cast<WORD>(lpbi->biClrUsed);
        bits = lpbi->biBitCount;
    } else {
        bits = static_cast<const BITMAPCOREHEADER*>(pv)->bcBitCount;
    }
    switch (bits) {
        case 1: return 2;
        case 4: return 16;
        case 8: return 256;
        default: return 0;
    }
}

// The colour table's bytes: 3 per entry after a core header, 4 after an info header. A 16- or
// 32-bit info header with bit fields has its three masks in front of the table, and they travel
// with it, so that whoever draws the DIB finds them right behind the header.
WORD PaletteSize(const void* pv) {
    WORD nNumColors = DibNumColors(pv);
    if (IsCoreHeader(pv)) return static_cast<WORD>(nNumColors * sizeof(RGBTRIPLE));
    const BITMAPINFOHEADER* lpbi = static_cast<const BITMAPINFOHEADER*>(pv);
    WORD cbMasks = 0;
    if (lpbi->biCompression == BI_BITFIELDS && (lpbi->biBitCount == 16 || lpbi->biBitCount == 32))
        cbMasks = 3 * sizeof(DWORD);
    return static_cast<WORD>(nNumColors * sizeof(RGBQUAD) + cbMasks);
}

DWORD lread(HFILE fh, void* pv, DWORD ul) {
    DWORD ulT = ul;
    LPBYTE hp = static_cast<LPBYTE>(pv);
    while (ul > MAXREAD) {
        if (_lread(fh, hp, MAXREAD) != MAXREAD) return 0;
        ul -= MAXREAD;
        hp += MAXREAD;
    }
    if (_lread(fh, hp, static_cast<UINT>(ul)) != static_cast<UINT>(ul)) return 0;
    return ulT;
}

HGLOBAL ReadDibBitmapInfo(HFILE fh) {
    BITMAPFILEHEADER bf;
    BITMAPINFOHEADER bi;
    BITMAPCOREHEADER bc;
    BOOL fCore = FALSE;

    if (fh == HFILE_ERROR) return DibFailed(DIBERR_OPEN, 0);

    LONG off = _llseek(fh, 0, 1);
    UINT cbRead = _lread(fh, &bf, sizeof(bf));
    if (cbRead != static_cast<UINT>(-1)) {
        driLast.cbHead = static_cast<WORD>(cbRead < sizeof(driLast.abHead) ? cbRead : sizeof(driLast.abHead));
        CopyBytes(driLast.abHead, &bf, driLast.cbHead);
    }
    if (cbRead != sizeof(bf)) return DibFailed(DIBERR_SHORTFILE, cbRead == static_cast<UINT>(-1) ? 0 : cbRead);

    // Without a file header the bitmap header starts where we began.
    if (bf.bfType != BFT_BITMAP) {
        bf.bfOffBits = 0;
        _llseek(fh, off, 0);
    }
    cbRead = _lread(fh, &bi, sizeof(bi));
    if (cbRead != sizeof(bi)) return DibFailed(DIBERR_SHORTHEADER, cbRead == static_cast<UINT>(-1) ? 0 : cbRead);

    WORD nNumColors = DibNumColors(&bi);

    if (bi.biSize == sizeof(BITMAPCOREHEADER) || bi.biSize == sizeof(BITMAPINFOHEADER)) driLast.dwHeaderSize = bi.biSize;
    switch (bi.biSize) {
        case sizeof(BITMAPCOREHEADER):
            fCore = TRUE;
            CopyBytes(&bc, &bi, sizeof(bc));
            bi.biSize = sizeof(BITMAPINFOHEADER);
            bi.biWidth = bc.bcWidth;
            bi.biHeight = bc.bcHeight;
            bi.biPlanes = bc.bcPlanes;
            bi.biBitCount = bc.bcBitCount;
            bi.biCompression = BI_RGB;
            bi.biSizeImage = 0;
            bi.biXPelsPerMeter = 0;
            bi.biYPelsPerMeter = 0;
            bi.biClrUsed = nNumColors;
            bi.biClrImportant = nNumColors;
            // Back to the colour table right behind the 12-byte header.
            _llseek(fh, static_cast<LONG>(sizeof(BITMAPCOREHEADER)) -
                            static_cast<LONG>(sizeof(BITMAPINFOHEADER)), 1);
            break;
        case sizeof(BITMAPINFOHEADER):
            if (bi.biClrUsed > MAXCOLORS) return DibFailed(DIBERR_COLORS, bi.biClrUsed);
            break;
        default:
            return DibFailed(bf.bfType == BFT_BITMAP ? DIBERR_HEADERSIZE : DIBERR_NOTDIB, bi.biSize);
    }

    if (bi.biSizeImage == 0) bi.biSizeImage = ComputedSizeImage(&bi);
    if (bi.biClrUsed == 0) bi.biClrUsed = DibNumColors(&bi);

    // In the block the table has 4-byte entries, behind the masks of a bit-field bitmap.
    WORD cbTable = PaletteSize(&bi);
    HGLOBAL hbi = GlobalAlloc(GHND, bi.biSize + cbTable);
    if (!hbi) return DibFailed(DIBERR_MEMORY, 0);
    LPBITMAPINFOHEADER lpbi = static_cast<LPBITMAPINFOHEADER>(GlobalLock(hbi));
    *lpbi = bi;
    LPBYTE pTable = reinterpret_cast<LPBYTE>(lpbi) + bi.biSize;

    // What the file lacks of the table stays 0.
    if (fCore) {
        if (nNumColors != 0) {
            _lread(fh, pTable, nNumColors * sizeof(RGBTRIPLE));
            // Widen the 3-byte entries from the last to the first, so that none is
            // overwritten before it is read.
            for (SHORT i = static_cast<SHORT>(nNumColors - 1); i >= 0; i--) {
                RGBQUAD rgb;
                rgb.rgbBlue = pTable[i * 3 + 0];
                rgb.rgbGreen = pTable[i * 3 + 1];
                rgb.rgbRed = pTable[i * 3 + 2];
                rgb.rgbReserved = 0;
                CopyBytes(pTable + i * sizeof(RGBQUAD), &rgb, sizeof(rgb));
            }
        }
    } else if (cbTable != 0) {
        _lread(fh, pTable, cbTable);
    }

    if (bf.bfOffBits != 0) _llseek(fh, static_cast<LONG>(static_cast<DWORD>(off) + bf.bfOffBits), 0);

    GlobalUnlock(hbi);
    wDibError = DIBERR_NONE;
    return hbi;
}

BOOL DibInfo(HGLOBAL hbi, LPBITMAPINFOHEADER lpbi) {
    if (!hbi) return FALSE;
    *lpbi = *static_cast<LPBITMAPINFOHEADER>(GlobalLock(hbi));
    if (lpbi->biSize != sizeof(BITMAPCOREHEADER)) {
        if (lpbi->biSizeImage == 0) lpbi->biSizeImage = ComputedSizeImage(lpbi);
        if (lpbi->biClrUsed == 0) lpbi->biClrUsed = DibNumColors(lpbi);
    }
    GlobalUnlock(hbi);
    return TRUE;
}

// The bits reserved in the block: biSizeImage bytes, but
// - never more than the file still holds, so that an absurd size in a small file does not
//   make the block fail (or its length wrap past 32 bits), and
// - always at least the full rows that the header describes, so that a biSizeImage smaller
//   than the rows still leaves the converter every row to read; rows the file lacks stay 0.
// A header whose rows alone exceed the largest block is refused.
HGLOBAL OpenDIB(LPCSTR szFile) {
    BITMAPINFOHEADER bi;
    driLast = DIBREADINFO();
    HFILE fh = OpenFile(szFile, &driLast.of, OF_READ);
    if (fh == HFILE_ERROR) return DibFailed(DIBERR_OPEN, driLast.of.nErrCode);
    LONG lSize = _llseek(fh, 0, 2);
    driLast.dwFileSize = lSize > 0 ? static_cast<DWORD>(lSize) : 0;
    _llseek(fh, 0, 0);

    HGLOBAL hdib = ReadDibBitmapInfo(fh);
    if (!hdib) {
        _lclose(fh);
        return HGLOBAL();
    }
    DibInfo(hdib, &bi);

    LONG lPos = _llseek(fh, 0, 1);
    LONG lEnd = _llseek(fh, 0, 2);
    _llseek(fh, lPos, 0);
    DWORD dwLeft = lEnd > lPos ? static_cast<DWORD>(lEnd - lPos) : 0;

    DWORD dwBits = bi.biSizeImage;
    if (dwBits > dwLeft) dwBits = dwLeft;
    DWORD dwRows = RowsSize(&bi);
    if (dwBits < dwRows) dwBits = dwRows;
    NoteMissingBits(&bi, dwRows, dwLeft);

    DWORD dwOffBits = bi.biSize + PaletteSize(&bi);
    HGLOBAL h = HGLOBAL();
    if (dwBits <= kGlobalBlockLimit - dwOffBits) h = GlobalReAlloc(hdib, dwOffBits + dwBits, GHND);
    if (!h) {
        GlobalFree(hdib);
        hdib = DibFailed(DIBERR_MEMORY, dwBits);
    } else {
        hdib = h;
        LPBITMAPINFOHEADER lpbi = static_cast<LPBITMAPINFOHEADER>(GlobalLock(hdib));
        // Bits the file lacks stay 0.
        lread(fh, reinterpret_cast<LPBYTE>(lpbi) + lpbi->biSize + PaletteSize(lpbi), dwBits);
        GlobalUnlock(hdib);
    }
    _lclose(fh);
    return hdib;
}

// Given no DIB, it keeps the reason of the failure that gave none.
HBITMAP BitmapFromDib(HGLOBAL hdib, HPALETTE hpal) {
    hcurSave = SetCursor(LoadCursor(HINSTANCE(), IDC_WAIT));

    if (!hdib) {
        if (wDibError == DIBERR_NONE) DibFailed(DIBERR_NODIB, 0);
        SetCursor(hcurSave);
        return HBITMAP();
    }
    LPBITMAPINFOHEADER lpbi = static_cast<LPBITMAPINFOHEADER>(GlobalLock(hdib));
    if (!lpbi) {
        DibFailed(DIBERR_NODIB, 0);
        SetCursor(hcurSave);
        return HBITMAP();
    }

    HDC hdc = GetDC(HWND());
    HPALETTE hpalT;
    if (hpal) {
        hpalT = SelectPalette(hdc, hpal, FALSE);
        RealizePalette(hdc);
    }

    LPBYTE pBits = reinterpret_cast<LPBYTE>(lpbi) + lpbi->biSize + PaletteSize(lpbi);
    HBITMAP hbm = CreateDIBitmap(hdc, lpbi, CBM_INIT, pBits, reinterpret_cast<LPBITMAPINFO>(lpbi),
                                 DIB_RGB_COLORS);

    if (hpal) SelectPalette(hdc, hpalT, FALSE);
    ReleaseDC(HWND(), hdc);
    GlobalUnlock(hdib);
    if (hbm)
        wDibError = DIBERR_NONE;
    else
        DibFailed(DIBERR_CONVERT, 0);
    SetCursor(hcurSave);
    return hbm;
}

}  // namespace zanto
