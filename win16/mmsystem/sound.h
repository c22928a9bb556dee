// What the rest of the layer shares about sndPlaySound.
#pragma once

namespace win16::mmsystem {

// Forgets the decoded sound kept for the next pass and the size of the sound last started; a
// session starts and ends with neither. (Registered as a reset hook as well.)
void ResetSound();

}  // namespace win16::mmsystem
