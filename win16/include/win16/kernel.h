// KERNEL: modules, memory, resources, files, profile files, text helpers and the C run-time
// routines that a Win16 module calls.
#pragma once

#include "win16/types.h"

namespace win16 {

// ---- Modules, tasks and procedure instances ------------------------------------------------

// Milliseconds since the system started (the host's clock; virtual on the headless host).
DWORD GetTickCount();

// The entry `name` of a loaded module, or null. The layer exports no entries by name, so pen
// windows and similar optional extensions are never found.
FARPROC GetProcAddress(HMODULE module, LPCSTR name);

// A callable instance of `proc` for `instance`. Instances are the procedure itself, but they are
// counted: FreeProcInstance of an instance not made here is ignored.
FARPROC MakeProcInstance(FARPROC proc, HINSTANCE instance);
void FreeProcInstance(FARPROC proc);
template <class Proc>
FARPROC MakeProcInstance(Proc proc, HINSTANCE instance) {
    return MakeProcInstance(reinterpret_cast<FARPROC>(proc), instance);
}
template <class Proc>
void FreeProcInstance(Proc proc) {
    FreeProcInstance(reinterpret_cast<FARPROC>(proc));
}

// Copies the DOS path of the Windows folder ("C:\WINDOWS") into `buffer`; returns its length,
// or the size needed when the buffer is too small (then nothing is copied).
UINT GetWindowsDirectory(LPSTR buffer, UINT size);
UINT GetSystemDirectory(LPSTR buffer, UINT size);

// ---- Global memory -------------------------------------------------------------------------

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_NOCOMPACT = 0x0010;
constexpr UINT GMEM_NODISCARD = 0x0020;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_MODIFY = 0x0080;
constexpr UINT GMEM_DISCARDABLE = 0x0100;
constexpr UINT GMEM_SHARE = 0x2000;
constexpr UINT GMEM_DDESHARE = 0x2000;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;
// GlobalFlags: the lock count is in the low byte.
constexpr UINT GMEM_LOCKCOUNT = 0x00FF;
constexpr UINT GMEM_DISCARDED = 0x4000;

// The largest block the platform hands out (16 MB less 64 KB in enhanced mode); larger requests
// fail as "no memory".
constexpr DWORD kGlobalBlockLimit = 0x00FF0000;

// A new block of `bytes`, or 0. GMEM_ZEROINIT fills it with zeros; without it the contents are
// unspecified (this layer fills them with 0xCC so that reliance on them shows).
HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
// Resizes a block, keeping its contents up to the smaller size; 0 when it cannot. With
// GMEM_MODIFY only the flags change. A locked fixed block cannot move, so it cannot grow.
HGLOBAL GlobalReAlloc(HGLOBAL block, DWORD bytes, UINT flags);
// The address of the block's bytes, and one more lock; null for a bad handle. The address stays
// the same for the life of the block.
void* GlobalLock(HGLOBAL block);
// One lock less; returns TRUE while the block is still locked.
BOOL GlobalUnlock(HGLOBAL block);
// Frees the block; returns 0 on success and the handle when it was not a block.
HGLOBAL GlobalFree(HGLOBAL block);
DWORD GlobalSize(HGLOBAL block);
UINT GlobalFlags(HGLOBAL block);

// ---- Resources -----------------------------------------------------------------------------

// Resource types; a type or name is a text or MAKEINTRESOURCE(number).
inline LPCSTR RT_CURSOR() { return MAKEINTRESOURCE(1); }
inline LPCSTR RT_BITMAP() { return MAKEINTRESOURCE(2); }
inline LPCSTR RT_ICON() { return MAKEINTRESOURCE(3); }
inline LPCSTR RT_MENU() { return MAKEINTRESOURCE(4); }
inline LPCSTR RT_DIALOG() { return MAKEINTRESOURCE(5); }
inline LPCSTR RT_STRING() { return MAKEINTRESOURCE(6); }
inline LPCSTR RT_RCDATA() { return MAKEINTRESOURCE(10); }
inline LPCSTR RT_GROUP_ICON() { return MAKEINTRESOURCE(14); }

// Finds a resource by name and type (text names match without regard to ASCII case); 0 when
// the module has none.
HRSRC FindResource(HINSTANCE instance, LPCSTR name, LPCSTR type);
// Loads a found resource; 0 on failure.
HGLOBAL LoadResource(HINSTANCE instance, HRSRC resource);
// The resource's bytes, which stay in place until it is freed; null on failure.
void* LockResource(HGLOBAL resource);
BOOL FreeResource(HGLOBAL resource);

// Copies string `id` into `buffer`, at most size - 1 bytes (whole characters) and a zero;
// returns the bytes copied, 0 when the string does not exist.
SHORT LoadString(HINSTANCE instance, UINT id, LPSTR buffer, SHORT size);

// ---- Files ---------------------------------------------------------------------------------

struct OFSTRUCT {
    BYTE cBytes = 0;
    BYTE fFixedDisk = 0;
    UINT nErrCode = 0;
    BYTE reserved[4] = {};
    char szPathName[128] = {};
};
using LPOFSTRUCT = OFSTRUCT*;

constexpr UINT OF_READ = 0x0000;
constexpr UINT OF_WRITE = 0x0001;
constexpr UINT OF_READWRITE = 0x0002;
constexpr UINT OF_PARSE = 0x0100;
constexpr UINT OF_DELETE = 0x0200;
constexpr UINT OF_EXIST = 0x4000;

// Opens a file by its DOS path (drive letter, backslashes, CP932, any letter case) or by a bare
// name searched in the current folder, the Windows folder, the system folder, the program's
// folder and PATH. Fills `of` with the DOS path found. Returns a handle, or HFILE_ERROR; with
// OF_EXIST the file is closed again and the result only tells that it exists.
HFILE OpenFile(LPCSTR fileName, LPOFSTRUCT of, UINT style);
// Reads up to `count` bytes; the number read, or (UINT)-1 on error.
UINT _lread(HFILE file, void* buffer, UINT count);
// Moves the file position from the start (origin 0), the current position (1) or the end (2);
// the new position, or -1.
LONG _llseek(HFILE file, LONG offset, SHORT origin);
// Closes the file; 0, or HFILE_ERROR for a bad handle.
HFILE _lclose(HFILE file);

// ---- Profile files -------------------------------------------------------------------------

// A bare file name (as "control.ini") names a file in the Windows folder.
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, SHORT defaultValue, LPCSTR fileName);
SHORT GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer,
                              SHORT size, LPCSTR fileName);
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);

// ---- Text ----------------------------------------------------------------------------------

SHORT lstrlen(LPCSTR text);
// Compares without regard to case; 0 when equal, else below or above zero.
SHORT lstrcmpi(LPCSTR a, LPCSTR b);
SHORT lstrcmp(LPCSTR a, LPCSTR b);
LPSTR lstrcpy(LPSTR destination, LPCSTR source);
LPSTR lstrcat(LPSTR destination, LPCSTR source);
// Upper-cases a text in place, leaving the trail bytes of double-byte characters untouched.
LPSTR AnsiUpper(LPSTR text);
LPSTR AnsiLower(LPSTR text);
// TRUE when `c` is a lead byte of a double-byte CP932 character.
BOOL IsDBCSLeadByte(BYTE c);
LPSTR AnsiNext(LPCSTR current);
LPSTR AnsiPrev(LPCSTR start, LPCSTR current);
// Formats into `buffer` (at most 1024 bytes, as the platform's): %d %u %x %X %s %c %ld %lu %lx
// with flags "-0", width and precision for %s. Arguments follow the Win16 widths: %d, %u, %x and
// %c take 16 bits, the l forms 32. Returns the bytes written.
SHORT wsprintf(LPSTR buffer, LPCSTR format, ...);

// ---- C run-time --------------------------------------------------------------------------

// The platform's own generator: state = state * 214013 + 2531011, result (state >> 16) & 0x7FFF.
void srand(UINT seed);
SHORT rand();
// Reads from a handle of OpenFile: the number of bytes read, or -1.
SHORT _read(SHORT file, void* buffer, UINT count);
LONG _lseek(SHORT file, LONG offset, SHORT origin);

}  // namespace win16
