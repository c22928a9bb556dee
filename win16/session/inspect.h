// What a tool of the host program may ask the layer about the files a module names, without
// running the module: where OpenFile takes a name from on the host and why it finds nothing,
// what the sound layer makes of a sound image, and why the last CreateDIBitmap made no bitmap.
// Each is asked inside a session (session.h) and reads nothing but names and folders.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "win16/types.h"

namespace win16::host {

// The host folder of drive C: in this session.
const std::filesystem::path& DriveCFolder();

// Where OpenFile looks for `name` (CP932) and what it finds there; nothing is opened.
struct FileLookup {
    std::filesystem::path host;  // the host file OpenFile takes; empty when there is none
    UINT error = 0;              // then OpenFile's DOS error: 2 no such file, 3 no such folder
    bool searched = false;       // a bare name, searched along OpenFile's path
    bool hostPath = false;       // a host absolute path, taken as it is
    bool otherDrive = false;     // a DOS path of a drive other than C:
    std::string dosFolder;       // error 2 on drive C: the DOS folder (CP932) that lacks the file
    std::filesystem::path hostFolder;  // ... and that folder on the host
    std::string fileName;        // ... and the missing file's name (CP932)
    std::string missingFolder;   // error 3 on drive C: the first folder on the way that is not there
};
FileLookup LookUpFile(std::string_view name);

// What playing a RIFF WAVE image (the whole file, as a module hands it to sndPlaySound) gives:
// whether it plays, and why not; how long it plays.
struct SoundVerdict {
    bool playable = false;
    std::string reason;  // when it does not play, in words for the user
    double seconds = 0;
};
SoundVerdict InspectSound(std::span<const std::uint8_t> image);

// Why the last CreateDIBitmap made no bitmap, in words for the user; `form` when another form
// of the same picture would do (another depth, compression or header), not when its size is at
// fault. An empty reason after a call that made one.
struct BitmapRefusal {
    std::string reason;
    bool form = false;
};
BitmapRefusal LastBitmapRefusal();

}  // namespace win16::host
