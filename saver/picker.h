// The formation-file picker and the messages of common-dialog failures.
#pragma once

#include "shell/skeleton.h"

namespace zanto {

// The block one Open dialog works on.
struct FOCHUNK {
    OPENFILENAME of;
    char szFile[256];
    char szFileTitle[256];
};
using LPFOCHUNK = FOCHUNK*;

extern char gszFilter[256];
extern char gszBuffer[256];
extern HWND ghWnd;
extern char gszAppName[];

BOOL CD_FileOpen(HWND hDlg);
void InitializeStruct(WORD wCommDlgType, LPVOID lpStruct);
BOOL FormatFilterString();
LPVOID AllocAndLockMem(HGLOBAL* hChunk, WORD wSize);
void ProcessCDError(DWORD dwErrorCode);
void ReportError(WORD wErrorType);

}  // namespace zanto
