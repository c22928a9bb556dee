// The scrambled form in which the password is stored: the typed text upper-cased, then passed
// over twice, each byte XORed with the length, its position and its neighbour, each step kept
// only when the result is a byte that can stand in a profile file's value.
#include "password/password.h"
#include "saver/zanto.h"

namespace zanto {

using namespace win16;

// Accepted bytes: printable ASCII but "=", "[" and "]", 0x91 and 0x92, and 0xA0 to 0xFF.
BOOL TwiddleBits(BYTE* lpByte, SHORT nOperand) {
    BYTE t = static_cast<BYTE>(*lpByte ^ (nOperand & 0xFF));
    BOOL bAccepted;
    if (t <= 0x20) bAccepted = FALSE;
    else if (t <= 0x7E) bAccepted = t != '=' && t != '[' && t != ']';
    else if (t <= 0x90) bAccepted = FALSE;
    else if (t <= 0x92) bAccepted = TRUE;
    else if (t <= 0x9F) bAccepted = FALSE;
    else bAccepted = TRUE;
    if (bAccepted) *lpByte = t;
    return bAccepted;
}

void Encrypt(LPSTR lpszText) {
    SHORT n = lstrlen(lpszText);
    BYTE* p = reinterpret_cast<BYTE*>(lpszText);
    if (n == 0) return;
    // Pass 1: rising, each byte after the first mixed with the one before it.
    for (SHORT i = 0; i < n; ++i) {
        BYTE b = p[i];
        TwiddleBits(&b, n);
        if (i == 0) {
            TwiddleBits(&b, kScrambleKey);
        } else {
            TwiddleBits(&b, i);
            TwiddleBits(&b, p[i - 1]);
        }
        p[i] = b;
    }
    if (n < 2) return;
    // Pass 2: falling, each byte before the last mixed with the one after it.
    for (SHORT i = static_cast<SHORT>(n - 1); i >= 0; --i) {
        BYTE b = p[i];
        TwiddleBits(&b, n);
        if (i == n - 1) {
            TwiddleBits(&b, kScrambleKey);
        } else {
            TwiddleBits(&b, i);
            TwiddleBits(&b, p[i + 1]);
        }
        p[i] = b;
    }
}

void ConvertString(LPSTR lpszText) {
    AnsiUpper(lpszText);
    Encrypt(lpszText);
}

void ClearPassword(LPSTR lpszText, SHORT nSize) {
    volatile char* p = lpszText;
    for (SHORT i = 0; i < nSize; ++i) p[i] = 0;
}

}  // namespace zanto
