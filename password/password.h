// Password protection: the scrambled password entry and the password dialogs.
#pragma once

#include "shell/skeleton.h"

namespace zanto {

// The scrambler's fixed constant. The entry lives in a section that every saver of the system
// reads, each with this one constant: an entry made with another never matches.
constexpr BYTE kScrambleKey = 0xA7;

BOOL TwiddleBits(BYTE* lpByte, SHORT nOperand);
void Encrypt(LPSTR lpszText);
// Upper-cases and scrambles a typed password in place, giving the form the entry holds.
void ConvertString(LPSTR lpszText);
// Overwrites a buffer that held a password, so the typed text does not linger in memory.
void ClearPassword(LPSTR lpszText, SHORT nSize);

}  // namespace zanto
