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

// Plays a sound. With SND_MEMORY, `sound` points at the image of a whole RIFF WAVE file (PCM or
// Microsoft ADPCM) that must stay in place while it plays. A new sound cuts off the one playing;
// null stops it. FALSE when the sound cannot be played (then, with SND_NODEFAULT, nothing is
// heard). Only SND_MEMORY images are supported, played asynchronously.
BOOL sndPlaySound(LPCSTR sound, UINT flags);

}  // namespace win16
