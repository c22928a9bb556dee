// zanto --check: what run mode does with a formation file, line by line, and why a car or the
// sound is not what the file names.
//
// Every verdict is the saver's own: its formation report (saver/report.h) is what loading the
// formation as the saver window does came to. This file only puts it in words, with what the
// layer can add about the host: where a name leads, what a file is that OpenFile refused, why a
// bitmap could not be made, and whether the sound plays.
#include "app/check.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/saver_settings.h"
#include "app/tool_session.h"
#include "saver/public.h"
#include "session/inspect.h"
#include "win16/little_endian.h"

namespace zanto::app {

using namespace win16;

namespace {
namespace fs = std::filesystem;

constexpr UINT kErrorFileNotFound = 2;

std::string Bytes(std::uintmax_t n) { return std::to_string(n) + (n == 1 ? " byte" : " bytes"); }

// Why OpenFile finds nothing for `name`, with what the user can do about it.
std::string NotFound(const std::string& name, const host::FileLookup& lookup) {
    // The first test that fits gives the reason, so their order counts: a bare name gets the
    // advice on the search before the drive or the folder is considered.
    if (lookup.searched)
        return "not found: a name without a folder is searched in C:\\WINDOWS, C:\\WINDOWS\\SYSTEM, the "
               "program's folder and PATH; write the full path, as C:\\WINDOWS\\ZANTO\\" +
               Utf8(name);
    if (lookup.hostPath) return "not found: no such file";
    if (lookup.otherDrive) return "not found: only drive C: exists here";
    // The folder exists here and only the file is missing, so the message gives the folder in its
    // DOS form and, where known, its host path. A missing folder is told further down.
    if (lookup.error == kErrorFileNotFound && !lookup.dosFolder.empty()) {
        std::string where = Utf8(lookup.dosFolder);
        if (!lookup.hostFolder.empty()) where += " (" + lookup.hostFolder.string() + ")";
        return "not found: no file " + Utf8(lookup.fileName) + " in " + where;
    }
    if (!lookup.missingFolder.empty())
        return "not found: there is no folder " + Utf8(lookup.missingFolder) + " on drive C: (" +
               host::DriveCFolder().string() + ")";
    return "not found: not a path";
}

// What a file that OpenFile found but would not open is. Only its status is asked, which
// opens nothing, so a named pipe or a device cannot hang the check.
std::string Refused(const fs::path& host) {
    // fs::status follows links, so a link to a pipe is reported as a pipe. With `ec` a failure
    // does not throw: it gives a type that no case names and ends in the default wording.
    std::error_code ec;
    const fs::file_status status = fs::status(host, ec);
    switch (status.type()) {
        case fs::file_type::fifo: return "refused: a named pipe, not a file";
        case fs::file_type::character:
        case fs::file_type::block: return "refused: a device, not a file";
        case fs::file_type::socket: return "refused: a socket, not a file";
        case fs::file_type::directory: return "refused: a folder, not a file";
        default: return "refused: it cannot be opened for reading (no permission)";
    }
}

// "NAME -> HOST: " for a name OpenFile found, "NAME: " for one it did not, and in `why` what
// keeps OpenFile from opening it (empty when it opened).
std::string Named(const std::string& name, bool opened, std::string* why) {
    // The name is looked up afresh, while `opened` comes from the saver's report. `why` is written
    // only when something is wrong, so the caller must pass it empty and can take an empty one as
    // success.
    host::FileLookup lookup = host::LookUpFile(name);
    if (lookup.host.empty()) {
        *why = NotFound(name, lookup);
        return Utf8(name) + ": ";
    }
    if (!opened) *why = Refused(lookup.host);
    return Utf8(name) + " -> " + lookup.host.string() + ": ";
}

// What the platform said of each car while the saver loaded it, and of the file's sound.
std::vector<host::BitmapRefusal> g_refusals;
// Filled by Loaded while the saver loads the formation, and read by SaySound once the report is
// complete.
struct LoadedSound {
    bool image = false;
    host::SoundVerdict verdict;
    std::string format;
} g_sound;

// The sound format of a RIFF WAVE image, from its "fmt " chunk, as "PCM, 16 bits, mono,
// 11025 Hz"; empty when there is none.
std::string WaveFormat(std::span<const std::uint8_t> image) {
    std::size_t at = 12;  // "RIFF", the size, "WAVE"
    // A chunk starts with a 4-byte name and a 4-byte length. Both must lie inside the image before
    // they are read, which also keeps the subtractions below from wrapping.
    while (image.size() >= at + 8) {
        const std::uint32_t length = win16::ReadLe32(image.data() + at + 4);
        // The chunk must claim at least the 16 bytes of the basic format fields, and the image
        // must really hold them: the last read below, the bits at offset 14, ends at byte 16.
        if (std::equal(image.data() + at, image.data() + at + 4, "fmt ") && length >= 16 &&
            image.size() - at - 8 >= 16) {
            const std::uint8_t* f = image.data() + at + 8;
            const unsigned tag = win16::ReadLe16(f), channels = win16::ReadLe16(f + 2), bits = win16::ReadLe16(f + 14);
            std::string name = tag == 1 ? "PCM" : tag == 2 ? "Microsoft ADPCM" : "format " + std::to_string(tag);
            return name + ", " + std::to_string(bits) + " bits, " +
                   (channels == 1 ? std::string("mono") : channels == 2 ? "stereo" : std::to_string(channels) + " channels") +
                   ", " + std::to_string(win16::ReadLe32(f + 4)) + " Hz";
        }
        // A length that runs past the image ends the walk. Past this test it is less than the
        // image's size, so the sum in the next step cannot overflow.
        if (image.size() - at - 8 < length) break;
        // RIFF chunks are padded to an even length: a chunk of 5 bytes at offset 12 puts the next
        // one at 12 + 8 + 5 + 1 = 26.
        at += 8 + length + (length & 1);
    }
    return {};
}

// A hook that ReportFormation is given. It takes the platform's latest refusal at once and stores
// it under the car's index, which must not be negative. The list grows as needed: index 2 on an
// empty list makes three entries, the first two blank.
void AfterCar(SHORT iCar) {
    if (g_refusals.size() <= static_cast<std::size_t>(iCar)) g_refusals.resize(static_cast<std::size_t>(iCar) + 1);
    g_refusals[static_cast<std::size_t>(iCar)] = host::LastBitmapRefusal();
}

// The other hook. It clears the old result before the null test, so that a load without an image
// leaves no verdict from an earlier one. What SaySound needs later is worked out here, while the
// image is at hand.
void Loaded(const void* lpImage, DWORD dwImageSize) {
    g_sound = {};
    if (!lpImage) return;
    std::span<const std::uint8_t> image(static_cast<const std::uint8_t*>(lpImage), dwImageSize);
    g_sound.image = true;
    g_sound.verdict = host::InspectSound(image);
    g_sound.format = WaveFormat(image);
}

// Why the reader refused a car, and what to do about it.
std::string DibRefusal(const CARREPORT& car, const host::BitmapRefusal& platform) {
    // What this number means depends on the error: a header size, a count of colours or a count of
    // bytes.
    const DWORD v = car.dwDibErrorValue;
    const std::string convert = "; convert it with `convert in.bmp BMP3:out.bmp`";
    switch (car.wDibError) {
        case DIBERR_SHORTFILE:
        case DIBERR_SHORTHEADER: return "too short for a bitmap: " + Bytes(car.dri.dwFileSize) + " in all";
        case DIBERR_NOTDIB: {
            std::string shown;
            // Bytes outside printable ASCII become dots, so no control character of the file
            // reaches the output: 89 50 4E 47 shows as ".PNG".
            for (WORD k = 0; k < car.dri.cbHead; ++k) {
                const BYTE c = car.dri.abHead[k];
                shown += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '.';
            }
            return "not a bitmap file: no \"BM\" file header and no 40- or 12-byte bitmap header (it begins \"" +
                   shown + "\")";
        }
        case DIBERR_HEADERSIZE: {
            std::string kind = v == 108   ? " (a Windows 95 bitmap)"
                               : v == 124 ? " (a Windows 98 bitmap)"
                               : v == 64  ? " (an OS/2 2.x bitmap)"
                                          : "";
            return std::to_string(v) + "-byte header" + kind + ": not a Windows 3.1 bitmap" + convert;
        }
        case DIBERR_COLORS:
            return "its header asks for " + std::to_string(v) + " colours, more than a colour table holds" + convert;
        case DIBERR_MEMORY: return "too large: " + Bytes(v) + " of pixels do not fit in memory";
        case DIBERR_CONVERT:
            // Without a reason from the platform only the bare fact is told. The advice to convert
            // is added only when the refusal has `form` set.
            if (platform.reason.empty()) return "the bitmap cannot be drawn";
            return "the bitmap cannot be drawn: " + platform.reason + (platform.form ? convert : "");
        default: return "the bitmap cannot be read";
    }
}

// One car line. False when the car does not run as the file has it.
bool SayCar(std::ostream& out, const FORMATIONREPORT& fr, SHORT iCar) {
    const CARREPORT& car = fr.acar[iCar];
    const std::string name = fr.aszLines[iCar + 2];
    std::string why;
    out << "line " << iCar + 3 << ", car " << iCar + 1 << " "
        << Named(name, car.wDibError != DIBERR_OPEN, &why);
    if (!why.empty()) {
        out << why;
    } else if (!car.fMade) {
        const host::BitmapRefusal none;
        // The list is only as long as the highest car that AfterCar saw, so a car beyond its end
        // gets a blank refusal instead of a read out of bounds.
        const std::size_t at = static_cast<std::size_t>(iCar);
        out << "refused: " << DibRefusal(car, at < g_refusals.size() ? g_refusals[at] : none);
    } else {
        const BITMAPINFOHEADER& bi = car.bi;
        out << car.lWidth << " x " << car.lHeight << ", " << bi.biBitCount << " bits, "
            << (car.dri.dwHeaderSize == 12 ? "12-byte OS/2 header" : "40-byte header")
            << (bi.biCompression == BI_RLE8   ? ", RLE8"
                : bi.biCompression == BI_RLE4 ? ", RLE4"
                                              : "")
            << ", " << Bytes(car.dri.dwFileSize);
        if (car.dri.dwBitsMissing) {
            out << "; cut short: the file lacks " << Bytes(car.dri.dwBitsMissing) << " of its pixels, so ";
            // A count of zero gives the vaguer wording, as there is no number of rows to tell.
            if (car.dri.lRowsBlank)
                out << car.dri.lRowsBlank << " of its " << car.lHeight << " rows show black";
            else
                out << "its last rows show black";
        }
    }
    const bool shown = car.fMade && iCar < fr.nFileCars;
    if (car.fMade && !shown) {
        out << "; not shown: the unit ends before line " << fr.nFileCars + 3 << "'s car";
    }
    out << "\n";
    // A bitmap cut short is still shown, but it does not count as running the way the file has it.
    return shown && car.dri.dwBitsMissing == 0;
}

enum class Sound { File, BuiltIn, Silent };

// The sound line: what it gave, and why.
Sound SaySound(std::ostream& out, const FORMATIONREPORT& fr) {
    const SOUNDREPORT& sr = fr.sound;
    const std::string name = fr.aszLines[1];
    const std::string instead = "; the built-in sound plays instead";
    std::string why;
    out << "line 2, sound " << Named(name, sr.wResult != SR_NOFILE, &why);
    // The built-in sound is the starting answer, so the branches for a refused file need not set
    // it; only the two for a loaded image change it.
    Sound sound = Sound::BuiltIn;
    if (!why.empty()) {
        out << why << instead;
    } else if (sr.wResult == SR_SHORT) {
        out << "too short for a sound: " << Bytes(sr.dwFileSize) << instead;
    } else if (sr.wResult == SR_NOTRIFF) {
        // The two bytes are looked at only when the report holds that many.
        const bool bitmap = sr.cbHead >= 2 && sr.abHead[0] == 'B' && sr.abHead[1] == 'M';
        out << "not a RIFF file" << (bitmap ? " (a bitmap)" : "") << instead;
    } else if (sr.wResult == SR_NOMEMORY) {
        // A size of zero stands for one too large to give in the report's field, hence the other
        // wording.
        out << "its RIFF header asks for " << (sr.dwImageSize ? Bytes(sr.dwImageSize) : "more than 4 GB")
            << ", which cannot be had in memory" << instead;
    } else if (sr.wResult == SR_IMAGE && !g_sound.verdict.playable) {
        out << "a RIFF file, but no sound that can be played (" << g_sound.verdict.reason
            << "): the saver stays silent (it does not fall back to the built-in sound)";
        sound = Sound::Silent;
    } else if (sr.wResult == SR_IMAGE) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.2f s", g_sound.verdict.seconds);
        out << "RIFF WAVE, " << (g_sound.format.empty() ? std::string() : g_sound.format + ", ") << seconds << ", "
            << Bytes(sr.dwImageSize);
        if (sr.dwRead < sr.dwImageSize)
            out << "; cut short: the file holds " << Bytes(sr.dwRead) << " of them, the rest plays as silence";
        sound = Sound::File;
    }
    out << "\n";
    return sound;
}

}  // namespace

// Loading comes first and the wording after: ReportFormation runs the whole load, with the hooks
// filling g_refusals and g_sound, and the lines are then written from the finished report.
int RunCheck(const Options& options, std::ostream& out, std::ostream& err) {
    std::string error;
    const fs::path driveC = options.root ? *options.root : DefaultDriveC();
    if (!StartToolSession(driveC, &error)) {
        err << "zanto: " << error << "\n";
        return 2;
    }
    // Declared only after the session has started, so that each return below ends it and the
    // failed start above does not.
    struct End {
        ~End() { EndToolSession(); }
    } end;

    std::optional<std::string> named;
    if (options.checkFormation) {
        named = FormationSetting("--check", *options.checkFormation, &error);
        if (!named) {
            err << "zanto: " << error << "\n";
            return 2;
        }
    }
    // Both hooks must be in place before ReportFormation is called, since what they gather is not
    // in the report itself. The refusals are cleared so that none from an earlier run is matched
    // to a car of this one.
    const REPORTHOOKS hooks = {AfterCar, Loaded};
    g_refusals.clear();
    auto report = std::make_unique<FORMATIONREPORT>();
    // A null name makes the saver take the current formation from its own settings.
    ReportFormation(named ? named->c_str() : nullptr, report.get(), &hooks);
    const FORMATIONREPORT& fr = *report;

    const std::string builtIn = "runs: the built-in formation (" + std::to_string(fr.nUnitCars) +
                                " cars a unit) with the built-in sound";
    // With no formation set there are no lines to tell of. The built-in one runs, which counts as
    // a fallback and so gives 1.
    if (!fr.szFile[0]) {
        out << "formation: none is set (" << Utf8(fr.szIniFile) << ", [" << Utf8(fr.szIniSection) << "] "
            << Utf8(fr.szIniKey) << "=)\n"
            << builtIn << "\n";
        return 1;
    }
    std::string why;
    out << "formation " << Named(fr.szFile, fr.fOpened, &why);
    if (!why.empty()) {
        out << why << "\n" << builtIn << "\n";
        return 1;
    }
    // Starts true and can only be cleared: each finding below that departs from the file sets it
    // to false, and it decides the exit status.
    bool asWritten = true;
    out << Bytes(fr.dwFileSize);
    if (fr.fCut) {
        out << "; only the first " << FORMATION_TEXT_BYTES << " bytes count, the rest is ignored";
        asWritten = false;
    }
    out << "\n";

    if (fr.nLines == 0)
        out << "the file holds no lines\n";
    else
        out << "line 1, title: " << Utf8(fr.aszLines[0]) << "\n";
    Sound sound = Sound::BuiltIn;
    if (fr.nLines >= 2)
        sound = SaySound(out, fr);
    else
        out << "no line 2: no sound file; the built-in sound plays\n";
    if (sound != Sound::File) asWritten = false;
    if (fr.nLines < 3) {
        out << "no car lines (a car file from line 3 on): the built-in cars run\n";
        asWritten = false;
    }
    for (SHORT iCar = 0; iCar + 2 < fr.nLines; ++iCar) asWritten = SayCar(out, fr, iCar) && asWritten;
    if (fr.fMoreLines) {
        out << "line " << MAX_LINES + 1 << " and after: ignored (the saver takes at most " << MAX_LINES
            << " lines, so " << MAX_LINES - 2 << " cars)\n";
        asWritten = false;
    }

    // The formation that runs.
    const std::string units = std::to_string(fr.nUnits) + (fr.nUnits == 1 ? " unit" : " units");
    std::string soundText;
    if (!fr.fSoundOn)
        soundText = "no sound (sound is off in control.ini)";
    else if (sound == Sound::File)
        soundText = "the sound of line 2";
    else if (sound == Sound::Silent)
        soundText = "no sound (line 2's file cannot be played)";
    else
        soundText = "the built-in sound";
    if (fr.fBuiltInCars) {
        out << "runs: the built-in formation (" << fr.nUnitCars << " cars a unit), " << units << ", with " << soundText
            << "\n";
    } else {
        const SHORT shown = fr.nFileCars;
        out << "runs: " << shown << (shown == 1 ? " car" : " cars") << " of the file a unit (line"
            << (shown == 1 ? " 3" : "s 3 to " + std::to_string(shown + 2)) << "), " << units << ", " << fr.lLength
            << " pixels, with " << soundText << "\n";
    }
    return asWritten ? 0 : 1;
}

}  // namespace zanto::app
