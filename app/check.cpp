// zanto --check: what run mode does with a formation file, line by line, and why a car or the
// sound is not what the file names.
//
// Every verdict comes from the saver's own code: the lines from ReadFormationLines, the files
// from OpenFile's lookup, the cars from OpenDIB and BitmapFromDib (with the reason the reader
// gives for a refusal), and the unit and the sound from LoadFormationFile and
// LoadFormationSound themselves, as the saver window calls them when it is created.
#include "app/check.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/pack_names.h"
#include "app/saver_settings.h"
#include "app/tool_session.h"
#include "dib/dib.h"
#include "gdi/dib_decode.h"
#include "common/cp932.h"
#include "kernel/dospath.h"
#include "kernel/file.h"
#include "mmsystem/wave.h"
#include "saver/zanto.h"

namespace zanto::app {

using namespace win16;

namespace {
namespace fs = std::filesystem;

// Only printed in the report; changing it does not change how many cars the saver runs.
constexpr SHORT kBuiltInCars = 8;
constexpr std::uintmax_t kTextBytes = 1023;  // what ReadFormationLines reads of a file

// Builds the value byte by byte, so neither alignment nor the host's byte order matters: 28 00 00
// 00 gives 40. Each byte is widened before its shift, since a last byte of 80 or more would
// overflow a signed int.
std::uint32_t Le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::string Bytes(std::uintmax_t n) { return std::to_string(n) + (n == 1 ? " byte" : " bytes"); }

// The first bytes of a host file, for describing what it is.
std::string Head(const fs::path& host, std::size_t count) {
    // The string is made `count` long for fread, then cut to what was read. A short file gives
    // fewer bytes and one that does not open gives none, so callers test the size before they
    // index.
    std::string bytes(count, '\0');
    FILE* file = std::fopen(host.c_str(), "rb");
    if (!file) return {};
    bytes.resize(std::fread(bytes.data(), 1, count, file));
    std::fclose(file);
    return bytes;
}

// The parent folder of a full DOS path, and its last component (CP932, cut where a backslash
// is a character of its own, never at a trail byte).
std::pair<std::string, std::string> SplitLast(const std::string& dos) {
    std::size_t cut = std::string::npos;
    // A CP932 trail byte can have the value of a backslash, so a lead byte skips the byte after
    // it. "C:\WINDOWS\ZANTO\A.BMP" gives "C:\WINDOWS\ZANTO" and "A.BMP".
    for (std::size_t i = 0; i < dos.size(); ++i) {
        if (win16::IsCp932Lead(static_cast<std::uint8_t>(dos[i])))
            ++i;
        else if (dos[i] == '\\')
            cut = i;
    }
    if (cut == std::string::npos) return {"", dos};
    std::string folder = dos.substr(0, cut);
    // "C:\A.BMP" is cut to "C:", which DOS takes as the current folder of the drive; the backslash
    // makes it the root again.
    if (folder.size() == 2 && folder[1] == ':') folder += '\\';
    return {folder, dos.substr(cut + 1)};
}

// Why OpenFile finds nothing for `name`, with what the user can do about it.
std::string NotFound(const std::string& name, UINT error) {
    if (win16::kernel::IsBareName(name))
        return "not found: a name without a folder is searched in C:\\WINDOWS, C:\\WINDOWS\\SYSTEM, the "
               "program's folder and PATH; write the full path, as C:\\WINDOWS\\ZANTO\\" +
               Utf8(name);
    std::optional<std::string> full = win16::kernel::FullDosPath(name);
    if (!full) return "not found: not a path";
    if (!full->empty() && (*full)[0] == '/') return "not found: no such file";
    // The length test comes first, so an empty path is never indexed.
    if (full->size() < 3 || (*full)[0] != 'C') return "not found: only drive C: exists here";
    auto [folder, file] = SplitLast(*full);
    // With this error only the file is missing, so its folder is shown with the host path it maps
    // to. Other errors go on to the search for a missing folder.
    if (error == win16::kernel::kErrorFileNotFound) {
        std::string where = Utf8(folder);
        if (auto host = win16::kernel::MapDosPath(folder, win16::kernel::PathUse::Existing))
            where += " (" + host->string() + ")";
        return "not found: no file " + Utf8(file) + " in " + where;
    }
    // The first folder on the way that is missing, walking down from the root.
    std::vector<std::string> folders;
    // Each parent goes in front, so the list runs from the top down: for "C:\A\B" it is "C:\A",
    // "C:\A\B". The root "C:\" has three characters and ends the loop. The first folder that does
    // not map is the one to report; if all map, the whole folder is named.
    for (std::string up = folder; up.size() > 3; up = SplitLast(up).first) folders.insert(folders.begin(), up);
    std::string missing = folder;
    for (const std::string& piece : folders) {
        if (!win16::kernel::MapDosPath(piece, win16::kernel::PathUse::Existing)) {
            missing = piece;
            break;
        }
    }
    return "not found: there is no folder " + Utf8(missing) + " on drive C: (" +
           win16::kernel::DriveRoot().string() + ")";
}

// Where a name is found, as "DOS NAME -> HOST PATH"; the host path alone when the name is one.
std::string Found(const std::string& name, const fs::path& host) { return Utf8(name) + " -> " + host.string(); }

// What the reader's reason for refusing a car means, and what to do about it.
std::string DibRefusal(const fs::path& host) {
    // Both globals describe the last refusal, so this must run before another OpenDIB. What the
    // value means depends on the code: a header size, a colour count or a number of bytes.
    const DWORD v = dwDibErrorValue;
    switch (wDibError) {
        case DIBERR_OPEN: return "cannot be opened (not a regular file, or not readable)";
        case DIBERR_SHORTFILE:
        case DIBERR_SHORTHEADER: {
            std::error_code ec;
            return "too short for a bitmap: " + Bytes(fs::file_size(host, ec)) + " in all";
        }
        case DIBERR_NOTDIB: {
            std::string head = Head(host, 4);
            std::string shown;
            // Bytes outside printable ASCII become dots, so a file that begins 50 4B 03 04 is
            // shown as "PK..".
            for (unsigned char c : head) shown += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '.';
            return "not a bitmap file: no \"BM\" file header and no 40- or 12-byte bitmap header (it begins \"" +
                   shown + "\")";
        }
        case DIBERR_HEADERSIZE: {
            std::string kind = v == 108   ? " (a Windows 95 bitmap)"
                               : v == 124 ? " (a Windows 98 bitmap)"
                               : v == 64  ? " (an OS/2 2.x bitmap)"
                                          : "";
            return std::to_string(v) + "-byte header" + kind +
                   ": not a Windows 3.1 bitmap; convert it with `convert in.bmp BMP3:out.bmp`";
        }
        case DIBERR_COLORS:
            return "its header asks for " + std::to_string(v) +
                   " colours, more than a colour table holds; convert it with `convert in.bmp BMP3:out.bmp`";
        case DIBERR_MEMORY: return "too large: " + Bytes(v) + " of pixels do not fit in memory";
        default: return "the bitmap cannot be read";
    }
}

struct CarLine {
    std::string text;  // what the line says after "car N ..."
    bool made = false;
};

// One car line, read and converted as LoadFormationFile does.
CarLine CheckCar(const std::string& name) {
    CarLine car;
    UINT error = 0;
    std::optional<fs::path> host = win16::kernel::FindFile(name, &error);
    if (!host) {
        car.text = Utf8(name) + ": " + NotFound(name, error);
        return car;
    }
    car.text = Found(name, *host) + ": ";
    // Reset so that a reason left by an earlier car cannot be given for this one.
    wDibError = DIBERR_NONE;
    HGLOBAL hdib = OpenDIB(name.c_str());
    if (!hdib) {
        car.text += "refused: " + DibRefusal(*host);
        return car;
    }
    BITMAPINFOHEADER bi;
    // The header is copied out first because the text below needs it after the DIB is freed.
    DibInfo(hdib, &bi);
    HBITMAP hbm = BitmapFromDib(hdib, HPALETTE());
    GlobalFree(hdib);
    if (!hbm) {
        // When the header check finds nothing wrong, the colour masks are given as the reason for
        // the failed conversion.
        const char* problem = win16::gdi::DibHeaderProblem(bi);
        car.text += std::string("refused: the bitmap cannot be drawn: ") +
                    (problem ? problem : "its colour masks are not runs of bits") +
                    "; convert it with `convert in.bmp BMP3:out.bmp`";
        return car;
    }
    // The bitmap was made only to learn whether it can be; the ones the formation runs with are in
    // hbmImage.
    DeleteObject(hbm);
    car.made = true;
    // The header as the file holds it: the reader widens a core header to 40 bytes.
    std::string head = Head(*host, 18);
    // The bitmap header follows a 14-byte file header when the file begins with "BM", and
    // otherwise starts at 0. Its size field takes 4 bytes, hence the 18 read above.
    std::size_t at = head.size() >= 2 && head[0] == 'B' && head[1] == 'M' ? 14 : 0;
    std::uint32_t size = head.size() >= at + 4 ? Le32(reinterpret_cast<const std::uint8_t*>(head.data() + at)) : 0;
    std::error_code ec;
    // A negative height marks a bitmap stored from the top down, so -30 is shown as 30.
    car.text += std::to_string(bi.biWidth) + " x " + std::to_string(bi.biHeight < 0 ? -bi.biHeight : bi.biHeight) +
                ", " + std::to_string(bi.biBitCount) + " bits, " +
                (size == 12 ? "12-byte OS/2 header" : "40-byte header") +
                (bi.biCompression == BI_RLE8   ? ", RLE8"
                 : bi.biCompression == BI_RLE4 ? ", RLE4"
                                               : "") +
                ", " + Bytes(fs::file_size(*host, ec));
    return car;
}

// The sound format of a RIFF WAVE image, from its "fmt " chunk, as "PCM, 16 bits, mono,
// 11025 Hz"; empty when there is none.
std::string WaveFormat(std::span<const std::uint8_t> image) {
    std::size_t at = win16::mmsystem::kRiffHeaderSize;
    // Walks the chunks, each an 8-byte header (name and length) and its data. The loop condition
    // guarantees that the header is inside the image, so the subtractions below cannot wrap.
    while (image.size() >= at + 8) {
        const std::uint32_t length = Le32(image.data() + at + 4);
        if (std::equal(image.data() + at, image.data() + at + 4, "fmt ") && length >= 16 &&
            image.size() - at - 8 >= 16) {
            const std::uint8_t* f = image.data() + at + 8;
            // Little-endian fields of the chunk: the format tag at 0, channels at 2, the sample
            // rate at 4 and bits per sample at 14. A rate stored as 11 2B 00 00 is 11025.
            const unsigned tag = f[0] | f[1] << 8, channels = f[2] | f[3] << 8, bits = f[14] | f[15] << 8;
            std::string name = tag == 1 ? "PCM" : tag == 2 ? "Microsoft ADPCM" : "format " + std::to_string(tag);
            return name + ", " + std::to_string(bits) + " bits, " +
                   (channels == 1 ? std::string("mono") : channels == 2 ? "stereo" : std::to_string(channels) + " channels") +
                   ", " + std::to_string(Le32(f + 4)) + " Hz";
        }
        if (image.size() - at - 8 < length) break;
        // RIFF pads chunks to an even length, so a chunk of 5 bytes advances by 8 + 5 + 1 = 14.
        at += 8 + length + (length & 1);
    }
    return {};
}

// Silent differs from BuiltIn: the file was taken as the sound but cannot be decoded, so nothing
// plays in its place.
enum class Sound { File, BuiltIn, Silent };

// The sound line, after LoadFormationSound has run: what it gave, and why.
Sound CheckSound(const std::string& name, std::string* text) {
    // A set lpWave means LoadFormationSound kept the file, and the verdict comes from that image
    // in memory, not from a second reading.
    if (lpWave) {
        const auto* image = reinterpret_cast<const std::uint8_t*>(lpWave);
        // The RIFF size field leaves out the 8 bytes of the tag and itself: a field of 36 means an
        // image of 44 bytes.
        const std::size_t size = std::size_t{Le32(image + 4)} + 8;
        UINT error = 0;
        std::optional<fs::path> host = win16::kernel::FindFile(name, &error);
        *text = (host ? Found(name, *host) : Utf8(name)) + ": ";
        std::string why;
        std::optional<win16::host::Pcm> pcm = win16::mmsystem::DecodeWave({image, size}, &why);
        if (!pcm) {
            *text += "a RIFF file, but no sound that can be played (" + why +
                     "): the saver stays silent (it does not fall back to the built-in sound)";
            return Sound::Silent;
        }
        char seconds[32];
        // Frames divided by the rate: 11025 frames at 22050 Hz give "0.50 s".
        std::snprintf(seconds, sizeof seconds, "%.2f s", static_cast<double>(pcm->frames()) / pcm->rate);
        std::string format = WaveFormat({image, size});
        *text += "RIFF WAVE, " + (format.empty() ? std::string() : format + ", ") + seconds + ", " + Bytes(size);
        return Sound::File;
    }
    const std::string instead = "; the built-in sound plays instead";
    UINT error = 0;
    std::optional<fs::path> host = win16::kernel::FindFile(name, &error);
    if (!host) {
        *text = Utf8(name) + ": " + NotFound(name, error) + instead;
        return Sound::BuiltIn;
    }
    *text = Found(name, *host) + ": ";
    // The loader took no sound from a file that exists, so the reason is worked out from its first
    // bytes. Once a short file and a wrong tag are ruled out, only the reading into memory is left
    // to blame.
    std::string head = Head(*host, 8);
    if (head.size() < 8)
        *text += "too short for a sound: " + Bytes(head.size()) + instead;
    else if (head.compare(0, 4, "RIFF") != 0)
        *text += "not a RIFF file" + std::string(head.compare(0, 2, "BM") == 0 ? " (a bitmap)" : "") + instead;
    else
        *text += "cannot be read into memory" + instead;
    return Sound::BuiltIn;
}

// Gives back what the two loaders left in the saver's globals and clears them, so no handle is
// left pointing at a freed object. The wave memory is unlocked before it is freed.
void ReleaseFormation() {
    for (SHORT i = 0; i < MAX_CARS; ++i) {
        if (hbmImage[i]) DeleteObject(hbmImage[i]);
        hbmImage[i] = HBITMAP();
    }
    xCar_Num = 0;
    if (hWave) {
        GlobalUnlock(hWave);
        GlobalFree(hWave);
    }
    hWave = HGLOBAL();
    lpWave = nullptr;
}

}  // namespace

// Joins two views of the formation: the globals set by the saver's loaders say what runs, while
// CheckSound and CheckCar look at the named files again to say why. `asWritten` starts true, is
// cleared by each departure from the file, and decides between 0 and 1 at the end.
int RunCheck(const Options& options, std::ostream& out, std::ostream& err) {
    std::string error;
    const fs::path driveC = options.root ? *options.root : DefaultDriveC();
    if (!StartToolSession(driveC, &error)) {
        err << "zanto: " << error << "\n";
        return 2;
    }
    // Ends the session on every return below. It is declared after the start has succeeded, so a
    // failed start is not ended.
    struct End {
        ~End() { EndToolSession(); }
    } end;

    // Must come before the option is applied, so that a formation named on the command line
    // replaces the one from control.ini.
    GetIniSettings();
    if (options.checkFormation) {
        std::optional<std::string> name = FormationSetting("--check", *options.checkFormation, &error);
        if (!name) {
            err << "zanto: " << error << "\n";
            return 2;
        }
        lstrcpy(szZNDfn, name->c_str());
    }
    const std::string builtIn = "runs: the built-in formation (" + std::to_string(kBuiltInCars) +
                                " cars a unit) with the built-in sound";
    if (!szZNDfn[0]) {
        out << "formation: none is set (control.ini, [" << Utf8(szAppName) << "] " << Utf8(szZNDName) << "=)\n"
            << builtIn << "\n";
        return 1;
    }
    UINT openError = 0;
    std::optional<fs::path> formationHost = win16::kernel::FindFile(szZNDfn, &openError);
    if (!formationHost) {
        out << "formation " << Utf8(szZNDfn) << ": " << NotFound(szZNDfn, openError) << "\n" << builtIn << "\n";
        return 1;
    }
    bool asWritten = true;
    std::error_code ec;
    const std::uintmax_t fileSize = fs::file_size(*formationHost, ec);
    out << "formation " << Found(szZNDfn, *formationHost) << ": " << Bytes(fileSize);
    // A failed file_size returns the largest value, which would pass for an oversized file; hence
    // the test of `ec`.
    if (!ec && fileSize > kTextBytes) {
        out << "; only the first 1023 bytes count, the rest is ignored";
        asWritten = false;
    }
    out << "\n";

    // One row more than the saver takes, so that a longer file shows itself by a count above
    // MAX_LINES; the count is then cut back and the extra row is not reported as a car.
    static char lines[MAX_LINES + 1][260];
    SHORT nLines = ReadFormationLines(szZNDfn, lines, MAX_LINES + 1);
    // A negative count means the file did not open; zero is a readable file without lines and is
    // reported further down.
    if (nLines < 0) {
        out << "formation " << Utf8(szZNDfn) << ": cannot be opened\n" << builtIn << "\n";
        return 1;
    }
    const bool tooMany = nLines > MAX_LINES;
    nLines = std::min<SHORT>(nLines, MAX_LINES);

    // What the saver window makes of it at creation.
    for (SHORT i = 0; i < MAX_CARS; ++i) hbmImage[i] = HBITMAP();
    // Cleared with the car handles so that what is set after the two loads can only come from
    // them: hbmImage[0] and lpWave are tested below to see what was accepted.
    hWave = HGLOBAL();
    lpWave = nullptr;
    LoadFormationFile();
    LoadFormationSound();
    // The first car decides: without it the built-in cars run, and `shown` is 0 whatever xCar_Num
    // holds.
    const bool fileCars = static_cast<bool>(hbmImage[0]);
    const SHORT shown = fileCars ? xCar_Num : 0;

    if (nLines == 0) {
        out << "the file holds no lines\n";
    } else {
        out << "line 1, title: " << Utf8(lines[0]) << "\n";
    }
    Sound sound = Sound::BuiltIn;
    if (nLines >= 2) {
        std::string text;
        sound = CheckSound(lines[1], &text);
        out << "line 2, sound " << text << "\n";
    } else {
        out << "no line 2: no sound file; the built-in sound plays\n";
    }
    if (sound != Sound::File) asWritten = false;
    if (nLines < 3) {
        out << "no car lines (a car file from line 3 on): the built-in cars run\n";
        asWritten = false;
    }
    SHORT firstMissing = -1;
    for (SHORT k = 2; k < nLines; ++k) {
        const SHORT car = k - 2;
        CarLine line = CheckCar(lines[k]);
        out << "line " << k + 1 << ", car " << car + 1 << " " << line.text;
        if (!line.made && firstMissing < 0) firstMissing = k;
        if (line.made && car >= shown) {
            out << "; not shown: the unit ends before line " << (firstMissing >= 0 ? firstMissing : k) + 1 << "'s car";
        }
        out << "\n";
        if (!line.made || car >= shown) asWritten = false;
    }
    if (tooMany) {
        // The numbers are written out and follow from MAX_LINES: 102 lines less the title and the
        // sound leave 100 cars. They must change with it.
        out << "line 103 and after: ignored (the saver takes at most 102 lines, so 100 cars)\n";
        asWritten = false;
    }

    // The formation that runs.
    std::string units = std::to_string(xUnit_Num) + (xUnit_Num == 1 ? " unit" : " units");
    std::string soundText;
    if (!bSOUNDOK)
        soundText = "no sound (sound is off in control.ini)";
    else if (sound == Sound::File)
        soundText = "the sound of line 2";
    else if (sound == Sound::Silent)
        soundText = "no sound (line 2's file cannot be played)";
    else
        soundText = "the built-in sound";
    if (!fileCars) {
        out << "runs: the built-in formation (" << kBuiltInCars << " cars a unit), " << units << ", with "
            << soundText << "\n";
    } else {
        // Adds up the widths of one unit's cars and multiplies by the units: two cars 100 pixels
        // wide in 3 units make 600.
        LONG width = 0;
        for (SHORT i = 0; i < xCar_Num; ++i) {
            BITMAP bm;
            GetObject(hbmImage[i], sizeof(BITMAP), &bm);
            width += bm.bmWidth;
        }
        out << "runs: " << shown << (shown == 1 ? " car" : " cars") << " of the file a unit (line" << (shown == 1 ? " 3" : "s 3 to " + std::to_string(shown + 2))
            << "), " << units << ", " << width * static_cast<LONG>(xUnit_Num) << " pixels, with " << soundText << "\n";
    }
    // Done by hand before the return, while the session is still open; `end` closes it afterwards.
    ReleaseFormation();
    return asWritten ? 0 : 1;
}

}  // namespace zanto::app
