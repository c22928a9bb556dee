// Password protection: the scrambled password entry and the password dialogs.
#pragma once

#include "shell/skeleton.h"

namespace zanto {

// The scrambler's fixed key, used unless control.ini's saver section names another under
// "PWKey". Every writer and matcher of the entry reads the same key, so an entry made with one
// key never matches under another.
constexpr BYTE kDefaultScrambleKey = 0xA7;
BYTE ScrambleKey();

BOOL TwiddleBits(BYTE* lpByte, SHORT nOperand);
void Encrypt(LPSTR lpszText);
// Upper-cases and scrambles a typed password in place, giving the form the entry holds.
void ConvertString(LPSTR lpszText);
// Overwrites a buffer that held a password, so the typed text does not linger in memory.
void ClearPassword(LPSTR lpszText, SHORT nSize);

}  // namespace zanto
