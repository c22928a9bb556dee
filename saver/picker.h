// The formation-file picker: the Open dialog in the formation folder.
#pragma once

#include "shell/skeleton.h"

namespace zanto {

// The block one Open dialog works on.
struct FOCHUNK {
    win16::OPENFILENAME of;
    char szFile[256];
    char szFileTitle[256];
};
using LPFOCHUNK = FOCHUNK*;

// The picker's module-wide values (saver/state.cpp, reset by ResetSaverState): the filter
// list, the buffer of the initial folder and of the failure messages, and the dialog that owns
// the Open dialog and the message boxes.
extern char gszFilter[256];
extern char gszBuffer[256];
extern win16::HWND ghWnd;

win16::BOOL CD_FileOpen(win16::HWND hDlg);
void InitializeStruct(win16::WORD wCommDlgType, win16::LPVOID lpStruct);
win16::BOOL FormatFilterString();
win16::LPVOID AllocAndLockMem(win16::HGLOBAL* hChunk, win16::WORD wSize);

}  // namespace zanto
