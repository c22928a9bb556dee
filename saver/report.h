// The saver module's face for tools: what the saver makes of a formation file, line by line.
//
// The saver window fills frLoaded whenever it loads its formation; ReportFormation loads a
// formation the same way for no window, fills a report and lets everything go again. Every
// verdict in a report is the one the loading code reached (the lines it cut, what OpenFile
// answered for each name, why the bitmap reader refused a car, what the sound file held), so
// whoever reads a report decides nothing of its own.
#pragma once

#include "win16/windows.h"

namespace zanto {

// The lines the saver takes of a formation file (a title, a sound, at most 100 cars), and the
// bytes of the file that count.
constexpr win16::SHORT MAX_LINES = 102;
constexpr win16::SHORT MAX_CARS = 102;
constexpr win16::UINT FORMATION_TEXT_BYTES = 1023;

// Why the last OpenDIB, ReadDibBitmapInfo or BitmapFromDib gave 0 (DIBERR_NONE after one that
// succeeded), with the value that decided it in dwDibErrorValue: OpenFile's error for
// DIBERR_OPEN, the bytes the file held for DIBERR_SHORTFILE and DIBERR_SHORTHEADER, the header
// size for DIBERR_NOTDIB and DIBERR_HEADERSIZE, the colour count for DIBERR_COLORS, the bytes
// of bits for DIBERR_MEMORY.
constexpr win16::WORD DIBERR_NONE = 0;
constexpr win16::WORD DIBERR_OPEN = 1;         // OpenFile failed
constexpr win16::WORD DIBERR_SHORTFILE = 2;    // fewer than 14 bytes at the start
constexpr win16::WORD DIBERR_SHORTHEADER = 3;  // fewer than 40 bytes from the bitmap header on
constexpr win16::WORD DIBERR_NOTDIB = 4;       // no "BM" file header, and no 12- or 40-byte header
constexpr win16::WORD DIBERR_HEADERSIZE = 5;   // a "BM" file whose header is neither 12 nor 40 bytes
constexpr win16::WORD DIBERR_COLORS = 6;       // more colours than a colour table can hold
constexpr win16::WORD DIBERR_MEMORY = 7;       // no block for the header or for the bits
constexpr win16::WORD DIBERR_NODIB = 8;        // BitmapFromDib got no packed DIB, or could not lock it
constexpr win16::WORD DIBERR_CONVERT = 9;      // CreateDIBitmap made no device bitmap of it

// What the last OpenDIB met in its file, whatever it gave: OpenFile's answer for the name (the
// DOS path found, or nErrCode), the file's size and its first bytes,
// the size of its bitmap header as the file holds it (12 or 40; 0 when none was taken), and
// the bytes of pixel bits that the file lacks, which stay 0 in the DIB; for an uncompressed
// bitmap, the rows that stay blank (wholly or in part) for want of them.
struct DIBREADINFO {
    win16::OFSTRUCT of;
    win16::DWORD dwFileSize;
    win16::BYTE abHead[4];
    win16::WORD cbHead;
    win16::DWORD dwHeaderSize;
    win16::DWORD dwBitsMissing;
    win16::LONG lRowsBlank;
};

// One car line: what the reader met in the file it names, and the bitmap made.
struct CARREPORT {
    win16::WORD wDibError;       // why no bitmap came of the line; DIBERR_NONE when one did
    win16::DWORD dwDibErrorValue;
    DIBREADINFO dri;
    win16::BOOL fHeader;         // bi holds the header as the reader completed it
    win16::BITMAPINFOHEADER bi;
    win16::BOOL fMade;           // a device bitmap was made
    win16::LONG lWidth;          // its size
    win16::LONG lHeight;
};

// The sound line, as LoadFormationSound met it.
constexpr win16::WORD SR_NONE = 0;      // no sound line
constexpr win16::WORD SR_NOFILE = 1;    // OpenFile found nothing, or refused it (ofs.nErrCode)
constexpr win16::WORD SR_SHORT = 2;     // fewer than 8 bytes
constexpr win16::WORD SR_NOTRIFF = 3;   // it does not begin with "RIFF"
constexpr win16::WORD SR_NOMEMORY = 4;  // no block of the RIFF size + 8 bytes
constexpr win16::WORD SR_IMAGE = 5;     // read into memory: the sound image
struct SOUNDREPORT {
    win16::WORD wResult;
    win16::OFSTRUCT ofs;
    win16::DWORD dwFileSize;
    win16::BYTE abHead[8];      // the first bytes read
    win16::WORD cbHead;
    win16::DWORD dwImageSize;   // SR_IMAGE, SR_NOMEMORY: the RIFF size + 8 (0 when that passes 32 bits)
    win16::DWORD dwRead;        // SR_IMAGE: the bytes of it the file held; the rest is silence
};

struct FORMATIONREPORT {
    char szIniFile[13];          // the profile entry that names the formation: file,
    char szIniSection[40];       // section
    char szIniKey[13];           // and key
    char szFile[260];            // the formation file's name as set
    win16::OFSTRUCT ofs;         // OpenFile's answer for it
    win16::BOOL fOpened;
    win16::DWORD dwFileSize;
    win16::BOOL fCut;            // longer than the FORMATION_TEXT_BYTES that count
    win16::SHORT nLines;         // lines taken, at most MAX_LINES
    win16::BOOL fMoreLines;      // lines after those were left
    char aszLines[MAX_LINES][260];
    SOUNDREPORT sound;
    CARREPORT acar[MAX_LINES - 2];  // car k is line k + 3
    win16::SHORT nFileCars;      // cars of the file in the unit: those before the first that failed
    win16::BOOL fBuiltInCars;    // the built-in unit runs instead
    win16::SHORT nUnitCars;      // cars in the unit that runs
    win16::LONG lUnitWidth;      // its width in pixels
    win16::SHORT nUnits;         // the units setting
    win16::LONG lLength;         // the formation's length, as the pass-end test takes it
    win16::BOOL fBuiltInSound;   // the built-in sound plays instead of a file's
    win16::BOOL fSoundOn;        // the sound setting
};

// The report of the formation the saver window loaded last.
extern FORMATIONREPORT frLoaded;

// What a caller of ReportFormation may look at while the load lasts: the platform's side of each
// car right after its bitmap is made or refused (iCar indexes acar), and the file's sound image
// once everything is loaded (null when the file gave none). Either may be null.
struct REPORTHOOKS {
    void (*lpfnAfterCar)(win16::SHORT iCar);
    void (*lpfnLoaded)(const void* lpImage, win16::DWORD dwImageSize);
};
extern const REPORTHOOKS* lpReportHooks;  // the hooks of the ReportFormation running, or null

// Reads the settings and loads the formation file `szFile` (null: the one the settings name) as
// the saver window does at its creation, reports it into `lpReport`, then releases what it
// loaded; the settings read stay, the formation setting as control.ini has it. Needs the
// module's instance and names (GetIniEntries).
void ReportFormation(win16::LPCSTR szFile, FORMATIONREPORT* lpReport, const REPORTHOOKS* lpHooks);

}  // namespace zanto
