// MMSYSTEM: playing a RIFF WAVE sound.
#pragma once

#include "win16/types.h"

namespace win16 {

constexpr UINT SND_SYNC = 0x0000;
constexpr UINT SND_ASYNC = 0x0001;
constexpr UINT SND_NODEFAULT = 0x0002;
constexpr UINT SND_MEMORY = 0x0004;
constexpr UINT SND_LOOP = 0x0008;
constexpr UINT SND_NOSTOP = 0x0010;

// Plays a sound. With SND_MEMORY, `sound` points at the image of a whole RIFF WAVE file (PCM 8-
// or 16-bit, or Microsoft ADPCM; mono or stereo) that must stay in place while it plays; its RIFF
// header gives its size. Without SND_MEMORY, `sound` is the DOS file name of such a file (a bare
// name is searched for as OpenFile does). A new sound cuts off the one playing; null stops it.
//
// Sound is always asynchronous here: the call returns as soon as the sound has started, whether
// or not SND_ASYNC is given (SND_SYNC does not wait). SND_LOOP plays the sound once. SND_NOSTOP
// returns FALSE, leaving the playing sound alone, while one plays. FALSE when the sound cannot
// be played; there is no default sound, so then nothing is heard, with or without
// SND_NODEFAULT.
BOOL sndPlaySound(LPCSTR sound, UINT flags);

}  // namespace win16
