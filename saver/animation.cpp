// The saver window: creation, the animation step, the black background and teardown.
#include "saver/zanto.h"

namespace zanto {

using namespace win16;

static constexpr LONG kStartX = -30000;      // the first step ends a pass at once
static constexpr LONG kPassEndMargin = 500;  // pixels past the left edge before the next pass
static constexpr UINT kSoundFlags = SND_ASYNC | SND_NODEFAULT | SND_MEMORY;

// Whether slot i holds the first appearance of its bitmap, so each bitmap is deleted once
// although the built-in unit uses three of them twice.
static BOOL IsFirstUse(SHORT i) {
    for (SHORT k = 0; k < i; ++k)
        if (hbmImage[k] == hbmImage[i]) return FALSE;
    return TRUE;
}

static void DeleteCars(SHORT nFrom, SHORT nTo) {
    for (SHORT i = nFrom; i < nTo; ++i)
        if (hbmImage[i] && IsFirstUse(i)) DeleteObject(hbmImage[i]);
}

// The built-in unit: five bitmaps in eight slots, 1 2 3 4 4 2 3 5. Bitmaps that the formation
// file made for these slots are deleted first; those behind them wait for teardown.
static void LoadBuiltInFormation() {
    DeleteCars(0, 8);
    hbmImage[0] = LoadBitmap(hMainInstance, szDIBName1);
    hbmImage[1] = LoadBitmap(hMainInstance, szDIBName2);
    hbmImage[2] = LoadBitmap(hMainInstance, szDIBName3);
    hbmImage[3] = LoadBitmap(hMainInstance, szDIBName4);
    hbmImage[4] = hbmImage[3];
    hbmImage[5] = hbmImage[1];
    hbmImage[6] = hbmImage[2];
    hbmImage[7] = LoadBitmap(hMainInstance, szDIBName5);
    xCar_Num = 8;
}

// The formation of the settings read: the file's cars or the built-in unit, its length, and the
// file's sound or the built-in one. What it came to is in frLoaded.
void LoadFormation() {
    BITMAP bm;
    LoadFormationFile();
    frLoaded.fBuiltInCars = !hbmImage[0];
    if (!hbmImage[0]) LoadBuiltInFormation();

    totalwidth = 0;
    for (SHORT i = 0; i < xCar_Num; ++i) {
        bm.bmWidth = 0;
        GetObject(hbmImage[i], sizeof(BITMAP), &bm);
        totalwidth += static_cast<LONG>(bm.bmWidth);
    }
    frLoaded.nUnitCars = xCar_Num;
    frLoaded.lUnitWidth = totalwidth;
    frLoaded.nUnits = xUnit_Num;
    totalwidth = FormationLength(totalwidth, xUnit_Num);
    frLoaded.lLength = totalwidth;

    lpWave = nullptr;
    LoadFormationSound();
    frLoaded.fBuiltInSound = !lpWave;
    frLoaded.fSoundOn = bSOUNDOK != 0;
    if (!lpWave) {
        HRSRC hResInfo = FindResource(hMainInstance, "Sound", "WAVE");
        if (hResInfo) hresWave = LoadResource(hMainInstance, hResInfo);
        if (hresWave) lpWave = static_cast<LPSTR>(LockResource(hresWave));
    }
}

// Every car bitmap and the sound's memory go; the sound must no longer play.
void ReleaseFormation() {
    DeleteCars(0, MAX_CARS);
    for (SHORT i = 0; i < MAX_CARS; ++i) hbmImage[i] = HBITMAP();
    xCar_Num = 0;
    if (hWave) {
        GlobalUnlock(hWave);
        GlobalFree(hWave);
        hWave = HGLOBAL();
    } else if (hresWave) {
        GlobalUnlock(hresWave);
        FreeResource(hresWave);
        hresWave = HGLOBAL();
    }
    lpWave = nullptr;
}

static void CreateSaver(HWND hWnd) {
    GetIniEntries();
    GetIniSettings();
    LoadFormation();
    wTimer = SetTimer(hWnd, ID_TIMER, wElapse, nullptr);
    // The platform's own generator, named with its layer: the C library's srand and rand have
    // the same names and other values.
    win16::srand(LOWORD(GetTickCount()));
    xPos = kStartX;
}

static void DestroySaver(HWND hWnd) {
    if (wTimer) KillTimer(hWnd, ID_TIMER);
    sndPlaySound(nullptr, 0);  // before the image goes
    ReleaseFormation();
}

// The longest formation that the pass-end test can compare: -totalwidth - 500 must still be a
// 32-bit value.
static constexpr LONG kMaxFormationLength = 0x7FFFFFFF - kPassEndMargin;

// The width of one unit times the units. A product that 32 bits cannot hold is cut to the
// longest length rather than wrapped: a wrapped, negative length would end a pass, and start
// the sound, at every step. No units, or a negative number, draw nothing and are 0 long.
LONG FormationLength(LONG lUnitWidth, SHORT nUnits) {
    if (lUnitWidth <= 0 || nUnits <= 0) return 0;
    if (lUnitWidth > kMaxFormationLength / nUnits) return kMaxFormationLength;
    return lUnitWidth * nUnits;
}

// A random value folded into 0..D, D being the lowest top edge at which the first car still
// fits; 0 when the window is no taller than the car.
SHORT FoldHeight(SHORT r, SHORT D) {
    if (D <= 0) return 0;
    while (r > D) r = static_cast<SHORT>(r - D);
    return r;
}

// The largest and smallest values a Win16 coordinate holds.
static constexpr LONG kMaxCoord = 32767;
static constexpr LONG kMinCoord = -32768;

static SHORT ClampCoord(LONG l) { return static_cast<SHORT>(l < kMinCoord ? kMinCoord : l > kMaxCoord ? kMaxCoord : l); }

// Moves xPos on by xSpeed; TRUE when that puts the formation's right end more than 500 pixels
// past the left edge: the pass has ended, and xPos is left for the new pass to set. The
// position is 32-bit so that a formation of any length up to the longest ends its passes; it
// never wraps: moving right (a negative speed), it stops at the largest position.
BOOL StepPosition() {
    const LONG lEnd = -totalwidth - kPassEndMargin;  // at least -0x7FFFFFFF
    if (xSpeed >= 0) {
        if (xPos < lEnd + xSpeed) return TRUE;
        xPos -= xSpeed;
        return FALSE;
    }
    xPos = xPos > 0x7FFFFFFF + xSpeed ? 0x7FFFFFFF : xPos - xSpeed;
    return xPos < lEnd;
}

void MoveImage(HWND hWnd) {
    RECT rcWnd, rcFill;
    BITMAP bm;
    GetClientRect(hWnd, &rcWnd);
    bm.bmWidth = bm.bmHeight = 0;
    GetObject(hbmImage[0], sizeof(BITMAP), &bm);
    SHORT yPosOld = yPos;

    if (StepPosition()) {
        xPos = rcWnd.right;
        yPos = FoldHeight(win16::rand(), static_cast<SHORT>(rcWnd.bottom - bm.bmHeight));
        if (bSOUNDOK && lpWave) sndPlaySound(lpWave, kSoundFlags);
    }

    HDC hDC = GetDC(hWnd);
    HDC hMemDC = CreateCompatibleDC(hDC);
    // The running x is 32-bit, as the position is. A car whose x a Win16 coordinate cannot hold
    // lies wholly outside the window (no car is wider than 32,767 pixels) and is not handed on.
    LONG xCar = xPos;
    for (SHORT nUnit = 0; nUnit < xUnit_Num; ++nUnit) {
        for (SHORT i = 0; i < xCar_Num; ++i) {
            HBITMAP hbmOld = SelectObject(hMemDC, hbmImage[i]);
            GetObject(hbmImage[i], sizeof(BITMAP), &bm);
            if (hbmOld && xCar >= kMinCoord && xCar <= kMaxCoord)
                BitBlt(hDC, static_cast<SHORT>(xCar), yPos, bm.bmWidth, bm.bmHeight, hMemDC, 0, 0, SRCCOPY);
            // Past the right edge of the coordinates every later car is too: the running x
            // stops there, so that a formation as long as the position allows never overflows it.
            if (xCar <= kMaxCoord) xCar += bm.bmWidth;
        }
    }
    // Behind the tail: a strip as wide as the last car at the old height, cut to what Win16
    // coordinates hold.
    rcFill.left = ClampCoord(xCar);
    rcFill.top = yPosOld;
    rcFill.right = ClampCoord(xCar + bm.bmWidth);
    rcFill.bottom = static_cast<SHORT>(yPosOld + bm.bmHeight);
    FillRect(hDC, &rcFill, HBRUSH(GetStockObject(BLACK_BRUSH)));
    DeleteDC(hMemDC);
    ReleaseDC(hWnd, hDC);
}

LRESULT CALLBACK ScreenSaverProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE:
            CreateSaver(hWnd);
            break;
        case WM_DESTROY:
            DestroySaver(hWnd);
            break;
        case WM_ERASEBKGND: {
            RECT rc;
            GetClientRect(hWnd, &rc);
            FillRect(HDC(wParam), &rc, HBRUSH(GetStockObject(BLACK_BRUSH)));
            return 0;
        }
        case WM_TIMER:
            MoveImage(hWnd);
            break;
    }
    return DefScreenSaverProc(hWnd, msg, wParam, lParam);
}

}  // namespace zanto
