// sndPlaySound: decodes the image and hands it to the backend, which plays it asynchronously
// and cuts off whatever was playing.
#include "mmsystem/sound.h"

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/platform.h"
#include "host/reset.h"
#include "kernel/dospath.h"
#include "kernel/global.h"
#include "mmsystem/wave.h"
#include "win16/mmsystem.h"

namespace win16::mmsystem {
namespace {

using Bytes = std::span<const std::uint8_t>;

// A saver plays the same image every pass: keep its decoded samples. The address and the size
// alone would not do, since a buffer can be refilled with another sound in place.
struct DecodedImage {
    const void* address = nullptr;
    std::size_t size = 0;
    std::uint64_t hash = 0;
    std::shared_ptr<const host::Pcm> pcm;
};

struct SoundState {
    std::optional<DecodedImage> cache;
    std::size_t lastStartedSize = 0;
    // When the sound last started ends, on the backend's clock (for SND_NOSTOP).
    std::uint32_t playingUntil = 0;
};

SoundState& State() {
    static SoundState state;
    return state;
}

host::ResetHook reset(ResetSound);

std::uint64_t Fnv1a(Bytes bytes) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (std::uint8_t b : bytes) {
        hash ^= b;
        hash *= 1099511628211ULL;
    }
    return hash;
}

std::shared_ptr<const host::Pcm> Decode(Bytes image) {
    std::optional<host::Pcm> pcm = DecodeWave(image);
    if (!pcm) return nullptr;
    return std::make_shared<const host::Pcm>(std::move(*pcm));
}

std::shared_ptr<const host::Pcm> DecodeCached(Bytes image) {
    SoundState& state = State();
    const std::uint64_t hash = Fnv1a(image);
    if (state.cache && state.cache->address == image.data() && state.cache->size == image.size() &&
        state.cache->hash == hash) {
        return state.cache->pcm;
    }
    std::shared_ptr<const host::Pcm> pcm = Decode(image);
    if (pcm) state.cache = DecodedImage{image.data(), image.size(), hash, pcm};
    return pcm;
}

// The image a SND_MEMORY pointer holds: as long as its RIFF header states, and never longer
// than the global block it lies in, when it lies in one.
std::optional<Bytes> MemoryImage(LPCSTR sound) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(sound);
    const std::optional<std::size_t> inBlock = kernel::BytesLeftInBlock(p);
    if (inBlock && *inBlock < kRiffHeaderSize) return std::nullopt;
    const std::optional<std::size_t> size =
        WaveImageSize(std::span<const std::uint8_t, kRiffHeaderSize>(p, kRiffHeaderSize));
    if (!size || (inBlock && *size > *inBlock)) return std::nullopt;
    return Bytes(p, *size);
}

// A sound file named by its DOS path, or searched for as OpenFile does when it is a bare name.
std::optional<std::vector<std::uint8_t>> ReadSoundFile(LPCSTR name) {
    std::optional<std::filesystem::path> path = kernel::SearchBareName(name);
    if (!path) path = kernel::MapDosPath(name, kernel::PathUse::Existing);
    if (!path) return std::nullopt;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(*path, ec);
    if (ec || size > kMaxWaveImage) return std::nullopt;
    std::ifstream file(*path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) return std::nullopt;
    return bytes;
}

std::uint32_t DurationMs(const host::Pcm& pcm) {
    return static_cast<std::uint32_t>(pcm.frames() * 1000 / static_cast<std::size_t>(pcm.rate));
}

void Stop() {
    host::CurrentBackend().playSound(nullptr);
    State().playingUntil = 0;
    host::Trace(host::TraceEvent::SoundStop, std::to_string(State().lastStartedSize));
}

void Start(std::shared_ptr<const host::Pcm> pcm, std::size_t imageSize) {
    SoundState& state = State();
    host::Backend& backend = host::CurrentBackend();
    state.lastStartedSize = imageSize;
    state.playingUntil = backend.now() + DurationMs(*pcm);
    backend.playSound(std::move(pcm));
    host::Trace(host::TraceEvent::SoundStart, std::to_string(imageSize));
}

bool Playing() {
    return State().playingUntil != 0 && host::CurrentBackend().now() < State().playingUntil;
}

}  // namespace

void ResetSound() { State() = SoundState(); }

}  // namespace win16::mmsystem

namespace win16 {

BOOL sndPlaySound(LPCSTR sound, UINT flags) {
    using namespace mmsystem;
    if (!host::SessionActive()) return FALSE;  // no host to play on
    if (!sound) {
        Stop();
        return TRUE;
    }
    if ((flags & SND_NOSTOP) && Playing()) return FALSE;

    std::shared_ptr<const host::Pcm> pcm;
    std::size_t size = 0;
    if (flags & SND_MEMORY) {
        if (const std::optional<Bytes> image = MemoryImage(sound)) {
            pcm = DecodeCached(*image);
            size = image->size();
        }
    } else if (const std::optional<std::vector<std::uint8_t>> file = ReadSoundFile(sound)) {
        pcm = Decode(*file);
        if (pcm) size = WaveImageSize(Bytes(*file).first<kRiffHeaderSize>()).value_or(0);
    }
    if (!pcm) {
        // The request still cuts off the sound that was playing; there is no default sound to
        // put in its place.
        if (Playing()) Stop();
        return FALSE;
    }
    Start(std::move(pcm), size);
    return TRUE;
}

}  // namespace win16
