#include "session/inspect.h"

#include <optional>
#include <vector>

#include "common/cp932.h"
#include "gdi/dib_decode.h"
#include "kernel/dospath.h"
#include "kernel/file.h"
#include "mmsystem/wave.h"

namespace win16::host {
namespace {

// The parent folder of a full DOS path and its last component, cut where a backslash is a
// character of its own (never a trail byte); "C:\" for a file at the root.
std::pair<std::string, std::string> SplitLast(const std::string& dos) {
    std::size_t cut = std::string::npos;
    for (std::size_t i = 0; i < dos.size(); ++i) {
        if (IsCp932Lead(static_cast<std::uint8_t>(dos[i])))
            ++i;
        else if (dos[i] == '\\')
            cut = i;
    }
    if (cut == std::string::npos) return {"", dos};
    std::string folder = dos.substr(0, cut);
    if (folder.size() == 2 && folder[1] == ':') folder += '\\';
    return {folder, dos.substr(cut + 1)};
}

}  // namespace

const std::filesystem::path& DriveCFolder() { return kernel::DriveRoot(); }

FileLookup LookUpFile(std::string_view name) {
    FileLookup lookup;
    if (auto found = kernel::FindFile(name, &lookup.error)) {
        lookup.host = std::move(*found);
        lookup.error = 0;
    }
    lookup.searched = kernel::IsBareName(name);
    if (!lookup.host.empty() || lookup.searched) return lookup;
    const std::optional<std::string> full = kernel::FullDosPath(name);
    if (!full) return lookup;
    if (!full->empty() && (*full)[0] == '/') {
        lookup.hostPath = true;
        return lookup;
    }
    if (full->size() < 3 || (*full)[0] != 'C') {
        lookup.otherDrive = true;
        return lookup;
    }
    auto [folder, file] = SplitLast(*full);
    if (lookup.error == kernel::kErrorFileNotFound) {
        lookup.dosFolder = folder;
        lookup.fileName = file;
        if (auto host = kernel::MapDosPath(folder, kernel::PathUse::Existing)) lookup.hostFolder = *host;
        return lookup;
    }
    // The first folder on the way that is missing, walking down from the root.
    std::vector<std::string> folders;
    for (std::string up = folder; up.size() > 3; up = SplitLast(up).first) folders.insert(folders.begin(), up);
    lookup.missingFolder = folder;
    for (const std::string& piece : folders) {
        if (!kernel::MapDosPath(piece, kernel::PathUse::Existing)) {
            lookup.missingFolder = piece;
            break;
        }
    }
    return lookup;
}

SoundVerdict InspectSound(std::span<const std::uint8_t> image) {
    SoundVerdict verdict;
    // As sndPlaySound takes an image from memory: as long as its RIFF header states.
    if (image.size() < mmsystem::kRiffHeaderSize) {
        verdict.reason = "shorter than a RIFF WAVE header";
        return verdict;
    }
    const std::optional<std::size_t> size =
        mmsystem::WaveImageSize(image.first<mmsystem::kRiffHeaderSize>());
    if (!size) {
        verdict.reason = "not a RIFF WAVE image of at most " + std::to_string(mmsystem::kMaxWaveImage >> 20) + " MB";
        return verdict;
    }
    if (*size > image.size()) {
        verdict.reason = "shorter than its RIFF header states";
        return verdict;
    }
    std::optional<Pcm> pcm = mmsystem::DecodeWave(image.first(*size), &verdict.reason);
    if (!pcm) return verdict;
    verdict.playable = true;
    verdict.reason.clear();
    verdict.seconds = pcm->rate ? static_cast<double>(pcm->frames()) / pcm->rate : 0;
    return verdict;
}

BitmapRefusal LastBitmapRefusal() {
    const gdi::DibRefusal& refusal = gdi::LastDibRefusal();
    return {refusal.reason, refusal.form};
}

}  // namespace win16::host
