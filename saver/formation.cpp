// The formation file: its lines (a title, a sound file, the car bitmap files of one unit), the
// cars made from them and the sound read whole into memory.
#include "dib/dib.h"
#include "saver/zanto.h"
#include "win16/little_endian.h"

namespace zanto {

using namespace win16;

// Reads the first 1023 bytes of a formation file and cuts them into lines: CR and LF separate
// lines unless they are the trail byte of a double-byte character, empty lines vanish, blanks
// belong to the line, and a zero byte ends the text. At most `nMax` lines go into `lpLines`; a
// line longer than an entry keeps its longest prefix of whole characters that fits in 259
// bytes. Returns the number of lines stored, or -1 when the file cannot be opened.
SHORT ReadFormationLines(LPCSTR szFile, char (*lpLines)[260], SHORT nMax) {
    OFSTRUCT ofs;
    char buf[1024];
    HFILE hFile = OpenFile(szFile, &ofs, OF_READ);
    if (hFile == HFILE_ERROR) return -1;
    SHORT nRead = _read(hFile, buf, 1023);
    buf[nRead > 0 ? nRead : 0] = 0;
    _lclose(hFile);

    SHORT nLines = 0;
    const char* p = buf;
    while (*p && nLines < nMax) {
        while (*p == '\r' || *p == '\n') ++p;
        if (!*p) break;
        SHORT n = 0;
        BOOL bFull = FALSE;  // a character did not fit: the rest of the line is dropped
        while (*p && *p != '\r' && *p != '\n') {
            SHORT step = (IsDBCSLeadByte(static_cast<BYTE>(*p)) && p[1]) ? 2 : 1;
            if (n + step > 259) bFull = TRUE;
            if (!bFull) {
                for (SHORT k = 0; k < step; ++k) lpLines[nLines][n++] = p[k];
            }
            p += step;
        }
        lpLines[nLines][n] = 0;
        ++nLines;
    }
    return nLines;
}

BOOL ReadTitleLine(LPCSTR szFile, LPSTR lpTitle) {
    char lines[1][260];
    SHORT n = ReadFormationLines(szFile, lines, 1);
    if (n < 0) return FALSE;
    lstrcpy(lpTitle, n > 0 ? lines[0] : "");
    return TRUE;
}

void LoadFormationFile() {
    SHORT nLines = ReadFormationLines(szZNDfn, sz_fn, MAX_LINES);
    if (nLines < 0) return;
    znd_num = nLines;
    for (SHORT i = 0; i + 2 < znd_num; ++i) {
        hDIB = OpenDIB(sz_fn[i + 2]);
        hbmImage[i] = BitmapFromDib(hDIB, HPALETTE());
        GlobalFree(hDIB);
        hDIB = HGLOBAL();
    }
    xCar_Num = 0;
    while (xCar_Num < MAX_CARS && hbmImage[xCar_Num]) ++xCar_Num;
}

// The format tags of the sounds whose silence is no zero byte.
static constexpr WORD kFormatPcm = 1;
static constexpr WORD kFormatALaw = 6;
static constexpr WORD kFormatMuLaw = 7;

// The byte that is silence in the samples of a RIFF WAVE image, of which the first `dwHave`
// bytes are known: 0x80 for 8-bit PCM, whose samples are unsigned; 0xD5 for A-law and 0xFF for
// mu-law, the codes nearest zero; 0 for every other format (signed PCM, and ADPCM, whose blocks
// of zeros decode to silence) and when the format chunk is not among the bytes known.
static BYTE SilenceByte(const BYTE* lpImage, DWORD dwHave) {
    DWORD dwAt = 12;  // "RIFF", the size, "WAVE"
    while (dwHave >= 8 && dwAt <= dwHave - 8) {
        const BYTE* lpChunk = lpImage + dwAt;
        DWORD dwLen = ReadLe32(lpChunk + 4);
        if (lpChunk[0] == 'f' && lpChunk[1] == 'm' && lpChunk[2] == 't' && lpChunk[3] == ' ') {
            if (dwLen < 16 || dwHave - dwAt - 8 < 16) return 0;
            WORD wFormatTag = ReadLe16(lpChunk + 8);
            WORD wBitsPerSample = ReadLe16(lpChunk + 22);
            if (wBitsPerSample != 8) return 0;
            switch (wFormatTag) {
                case kFormatPcm:
                    return 0x80;
                case kFormatALaw:
                    return 0xD5;
                case kFormatMuLaw:
                    return 0xFF;
            }
            return 0;
        }
        if (dwLen > dwHave - dwAt - 8) return 0;
        dwAt += 8 + dwLen + (dwLen & 1);
    }
    return 0;
}

void LoadFormationSound() {
    if (!sz_fn[1][0]) return;
    OFSTRUCT ofs;
    HFILE hFile = OpenFile(sz_fn[1], &ofs, OF_READ);
    if (hFile == HFILE_ERROR) return;
    BYTE buf[8];
    DWORD lng = 0;
    if (_read(hFile, buf, 4) == 4 && buf[0] == 'R' && buf[1] == 'I' && buf[2] == 'F' && buf[3] == 'F' &&
        _read(hFile, buf + 4, 4) == 4) {
        lng = ReadLe32(buf + 4);
        // A size whose image would not fit in 32 bits counts as memory that cannot be had.
        if (lng <= 0xFFFFFFF7u) hWave = GlobalAlloc(GMEM_MOVEABLE, lng + 8);
        if (hWave) lpWave = static_cast<LPSTR>(GlobalLock(hWave));
        if (hWave && !lpWave) {
            GlobalFree(hWave);
            hWave = HGLOBAL();
        }
        if (lpWave) {
            _lseek(hFile, 0, 0);
            DWORD dwTotal = lng + 8, dwDone = 0;
            while (dwDone < dwTotal) {
                UINT nChunk = static_cast<UINT>(dwTotal - dwDone > 0x8000 ? 0x8000 : dwTotal - dwDone);
                UINT nGot = _lread(hFile, lpWave + dwDone, nChunk);
                if (nGot == static_cast<UINT>(-1) || nGot == 0) break;
                dwDone += nGot;
            }
            // A short read keeps the block locked and plays what was read, then silence.
            if (dwDone == dwTotal) {
                GlobalUnlock(hWave);
            } else {
                BYTE bSilence = SilenceByte(reinterpret_cast<const BYTE*>(lpWave), dwDone);
                for (DWORD dw = dwDone; dw < dwTotal; ++dw) lpWave[dw] = static_cast<char>(bSilence);
            }
        }
    }
    _lclose(hFile);
}

}  // namespace zanto
