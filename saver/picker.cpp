// The formation-file picker: the Open dialog in the formation folder, and what it picked
// written into the settings dialog.
#include "saver/picker.h"

#include "config/error.h"
#include "resources/ids.h"
#include "saver/zanto.h"

namespace zanto {

using namespace win16;

// Lets the user pick a formation file and shows its path and title line in the settings dialog.
// CD_FileOpen allocates one FOCHUNK, has InitializeStruct point the Open dialog's structure at the
// buffers inside it and at the module-wide filter and folder, and frees it at the end. ghWnd must
// be set before that, since InitializeStruct takes the owner from it. A pick changes only the
// dialog's controls; the setting itself changes when the dialog is saved.
static constexpr WORD FILEOPEN = 1;

// FALSE means only that the block could not be had; a cancelled dialog also gives TRUE.
BOOL CD_FileOpen(HWND hDlg) {
    HGLOBAL hfoChunk;
    char sz_tmpfn[260];
    ghWnd = hDlg;
    LPFOCHUNK lpFOChunk = static_cast<LPFOCHUNK>(AllocAndLockMem(&hfoChunk, sizeof(FOCHUNK)));
    if (!lpFOChunk) return FALSE;
    InitializeStruct(FILEOPEN, lpFOChunk);
    if (!GetOpenFileName(&lpFOChunk->of)) {
        ProcessCDError(CommDlgExtendedError());
    } else {
        OFSTRUCT ofs;
        // OF_EXIST opens the file and closes it again, so there is no handle to close here.
        if (OpenFile(lpFOChunk->szFile, &ofs, OF_EXIST) != HFILE_ERROR) {
            SetDlgItemText(hDlg, IDC_FORMATION, lpFOChunk->szFile);
            if (ReadTitleLine(lpFOChunk->szFile, sz_tmpfn)) SetDlgItemText(hDlg, IDC_TITLE, sz_tmpfn);
        }
    }
    GlobalUnlock(hfoChunk);
    GlobalFree(hfoChunk);
    return TRUE;
}

void InitializeStruct(WORD wCommDlgType, LPVOID lpStruct) {
    if (wCommDlgType != FILEOPEN) return;
    LPFOCHUNK lpFOChunk = static_cast<LPFOCHUNK>(lpStruct);
    GetWindowsDirectory(gszBuffer, sizeof(gszBuffer));
    lstrcat(gszBuffer, "\\zanto");
    FormatFilterString();
    // The Open dialog reads this buffer for an initial file name, so it must start out empty.
    lpFOChunk->szFile[0] = 0;
    lpFOChunk->szFileTitle[0] = 0;
    OPENFILENAME& of = lpFOChunk->of;
    of.lStructSize = sizeof(OPENFILENAME);
    of.hwndOwner = ghWnd;
    of.hInstance = HINSTANCE();
    of.lpstrFilter = gszFilter;
    of.lpstrCustomFilter = nullptr;
    of.nMaxCustFilter = 0;
    of.nFilterIndex = 1;
    of.lpstrFile = lpFOChunk->szFile;
    of.nMaxFile = sizeof(lpFOChunk->szFile);
    of.lpstrFileTitle = lpFOChunk->szFileTitle;
    of.nMaxFileTitle = sizeof(lpFOChunk->szFileTitle);
    of.lpstrInitialDir = gszBuffer;
    of.lpstrTitle = nullptr;
    of.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    of.nFileOffset = 0;
    of.nFileExtension = 0;
    of.lpstrDefExt = nullptr;
    of.lCustData = 0;
    of.lpfnHook = nullptr;
    of.lpTemplateName = nullptr;
}

// The filter list from string 34: its last byte is the separator, and every separator becomes
// a zero, giving pairs of a description and a pattern.
BOOL FormatFilterString() {
    gszFilter[0] = 0;
    SHORT wStringLen = LoadString(hMainInstance, IDS_FILTER, gszFilter, sizeof(gszFilter));
    if (wStringLen == 0) {
        ReportError(3);
        return FALSE;
    }
    char chWildChar = gszFilter[wStringLen - 1];
    // The index moves past each zero just written, so the scan ends at the text's own terminator:
    // "A|*.x|" becomes "A", zero, "*.x", zero, and that terminator is the second zero that closes
    // the list.
    for (SHORT wCtr = 0; gszFilter[wCtr]; ++wCtr)
        if (gszFilter[wCtr] == chWildChar) gszFilter[wCtr] = 0;
    return TRUE;
}

// On success the caller must unlock and free the block; after nullptr there is nothing left to
// free.
LPVOID AllocAndLockMem(HGLOBAL* hChunk, WORD wSize) {
    *hChunk = GlobalAlloc(GMEM_FIXED, wSize);
    if (!*hChunk) {
        ReportError(1);
        return nullptr;
    }
    LPVOID lpChunk = GlobalLock(*hChunk);
    if (!lpChunk) {
        GlobalFree(*hChunk);
        ReportError(2);
        return nullptr;
    }
    return lpChunk;
}

}  // namespace zanto
