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
// bytes. Returns the number of lines stored, or -1 when the file cannot be opened. With
// `lpfr`, notes there what OpenFile answered, the file's size, and whether bytes or lines were
// left.
static SHORT ReadLines(LPCSTR szFile, char (*lpLines)[260], SHORT nMax, FORMATIONREPORT* lpfr) {
    OFSTRUCT ofs;
    char buf[FORMATION_TEXT_BYTES + 1];
    HFILE hFile = OpenFile(szFile, &ofs, OF_READ);
    if (lpfr) lpfr->ofs = ofs;
    if (hFile == HFILE_ERROR) return -1;
    if (lpfr) {
        LONG lSize = _llseek(hFile, 0, 2);
        _llseek(hFile, 0, 0);
        lpfr->fOpened = TRUE;
        lpfr->dwFileSize = lSize > 0 ? static_cast<DWORD>(lSize) : 0;
        lpfr->fCut = lpfr->dwFileSize > FORMATION_TEXT_BYTES;
    }
    SHORT nRead = _read(hFile, buf, FORMATION_TEXT_BYTES);
    buf[nRead > 0 ? nRead : 0] = 0;
    _lclose(hFile);

    SHORT nLines = 0;
    const char* p = buf;
    while (*p) {
        while (*p == '\r' || *p == '\n') ++p;
        if (!*p) break;
        if (nLines == nMax) {
            if (lpfr) lpfr->fMoreLines = TRUE;
            break;
        }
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

SHORT ReadFormationLines(LPCSTR szFile, char (*lpLines)[260], SHORT nMax) {
    return ReadLines(szFile, lpLines, nMax, nullptr);
}

BOOL ReadTitleLine(LPCSTR szFile, LPSTR lpTitle) {
    char lines[1][260];
    SHORT n = ReadFormationLines(szFile, lines, 1);
    if (n < 0) return FALSE;
    lstrcpy(lpTitle, n > 0 ? lines[0] : "");
    return TRUE;
}

// The report of the load (frLoaded) is filled on the way: the lines, and for each car line
// what the reader met and the bitmap made.
void LoadFormationFile() {
    frLoaded = FORMATIONREPORT();
    lstrcpy(frLoaded.szFile, szZNDfn);
    SHORT nLines = ReadLines(szZNDfn, sz_fn, MAX_LINES, &frLoaded);
    if (nLines < 0) return;
    znd_num = nLines;
    frLoaded.nLines = nLines;
    for (SHORT i = 0; i < nLines; ++i) lstrcpy(frLoaded.aszLines[i], sz_fn[i]);
    for (SHORT i = 0; i + 2 < znd_num; ++i) {
        CARREPORT* lpcar = &frLoaded.acar[i];
        hDIB = OpenDIB(sz_fn[i + 2]);
        lpcar->dri = driLast;
        if (hDIB) lpcar->fHeader = DibInfo(hDIB, &lpcar->bi);
        hbmImage[i] = BitmapFromDib(hDIB, HPALETTE());
        lpcar->wDibError = wDibError;
        lpcar->dwDibErrorValue = dwDibErrorValue;
        if (hbmImage[i]) {
            BITMAP bm;
            GetObject(hbmImage[i], sizeof(BITMAP), &bm);
            lpcar->fMade = TRUE;
            lpcar->lWidth = bm.bmWidth;
            lpcar->lHeight = bm.bmHeight;
        }
        if (lpReportHooks && lpReportHooks->lpfnAfterCar) lpReportHooks->lpfnAfterCar(i);
        GlobalFree(hDIB);
        hDIB = HGLOBAL();
    }
    xCar_Num = 0;
    while (xCar_Num < MAX_CARS && hbmImage[xCar_Num]) ++xCar_Num;
    frLoaded.nFileCars = xCar_Num;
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

// What it met goes into frLoaded.sound.
void LoadFormationSound() {
    SOUNDREPORT* lpsr = &frLoaded.sound;
    *lpsr = SOUNDREPORT();
    if (!sz_fn[1][0]) return;
    OFSTRUCT ofs;
    HFILE hFile = OpenFile(sz_fn[1], &ofs, OF_READ);
    lpsr->ofs = ofs;
    lpsr->wResult = SR_NOFILE;
    if (hFile == HFILE_ERROR) return;
    LONG lSize = _llseek(hFile, 0, 2);
    _llseek(hFile, 0, 0);
    lpsr->dwFileSize = lSize > 0 ? static_cast<DWORD>(lSize) : 0;
    BYTE buf[8];
    DWORD lng = 0;
    SHORT nHead = _read(hFile, buf, 4);
    lpsr->wResult = SR_SHORT;
    if (nHead == 4 && buf[0] == 'R' && buf[1] == 'I' && buf[2] == 'F' && buf[3] == 'F') {
        SHORT nSize = _read(hFile, buf + 4, 4);
        if (nSize > 0) nHead = static_cast<SHORT>(nHead + nSize);
    }
    if (nHead > 0) {
        lpsr->cbHead = static_cast<WORD>(nHead);
        for (SHORT k = 0; k < nHead; ++k) lpsr->abHead[k] = buf[k];
    }
    if (nHead >= 4 && !(buf[0] == 'R' && buf[1] == 'I' && buf[2] == 'F' && buf[3] == 'F'))
        lpsr->wResult = SR_NOTRIFF;
    if (nHead == 8 && lpsr->wResult == SR_SHORT) {
        lng = ReadLe32(buf + 4);
        lpsr->wResult = SR_NOMEMORY;
        // A size whose image would not fit in 32 bits counts as memory that cannot be had.
        if (lng <= 0xFFFFFFF7u) {
            lpsr->dwImageSize = lng + 8;
            hWave = GlobalAlloc(GMEM_MOVEABLE, lng + 8);
        }
        if (hWave) lpWave = static_cast<LPSTR>(GlobalLock(hWave));
        if (hWave && !lpWave) {
            GlobalFree(hWave);
            hWave = HGLOBAL();
        }
        if (lpWave) {
            lpsr->wResult = SR_IMAGE;
            _lseek(hFile, 0, 0);
            DWORD dwTotal = lng + 8, dwDone = 0;
            while (dwDone < dwTotal) {
                UINT nChunk = static_cast<UINT>(dwTotal - dwDone > 0x8000 ? 0x8000 : dwTotal - dwDone);
                UINT nGot = _lread(hFile, lpWave + dwDone, nChunk);
                if (nGot == static_cast<UINT>(-1) || nGot == 0) break;
                dwDone += nGot;
            }
            lpsr->dwRead = dwDone;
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
