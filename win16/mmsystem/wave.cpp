// RIFF WAVE decoding through SDL's loader, which knows PCM and Microsoft ADPCM. It needs no
// SDL_Init: it only reads memory and allocates.
#include "mmsystem/wave.h"

#include <SDL.h>

#include <memory>
#include <mutex>

namespace win16::mmsystem {
namespace {

std::uint32_t ReadLe32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// The loader's hints are process-wide. They are set once, at override priority, so that the
// environment cannot make the same image decode differently.
void SetWaveHints() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The fact chunk gives the true length of a compressed sound; without it the padding
        // of the last block would be played as silence. A count of zero is a writer that never
        // filled it in (with "truncate" such a file would play nothing): then the data decides.
        SDL_SetHintWithPriority(SDL_HINT_WAVE_FACT_CHUNK, "ignorezero", SDL_HINT_OVERRIDE);
        // The stream handed over ends at the RIFF size; the chunk search stops there too.
        SDL_SetHintWithPriority(SDL_HINT_WAVE_RIFF_CHUNK_SIZE, "force", SDL_HINT_OVERRIDE);
        // Decode a short last block and an odd trailing byte too: files of the era end so and
        // play elsewhere. (A data chunk longer than the image is refused before this.)
        SDL_SetHintWithPriority(SDL_HINT_WAVE_TRUNCATION, "dropframe", SDL_HINT_OVERRIDE);
    });
}

struct SdlWaveBuffer {
    Uint8* data = nullptr;
    ~SdlWaveBuffer() { SDL_FreeWAV(data); }
};

// Whether the data chunk lies wholly inside the image. The loader would play the part that is
// there; a data chunk that claims more than the image holds means a damaged file.
bool DataChunkFits(std::span<const std::uint8_t> image) {
    std::size_t at = kRiffHeaderSize;
    while (image.size() - at >= 8) {
        const std::size_t length = ReadLe32(image.data() + at + 4);
        const std::size_t body = at + 8;
        if (SDL_memcmp(image.data() + at, "data", 4) == 0) return length <= image.size() - body;
        if (length > image.size() - body) return false;
        at = body + length + (length & 1);
        if (at > image.size()) return false;
    }
    return false;
}

bool Fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return false;
}

}  // namespace

std::optional<std::size_t> WaveImageSize(std::span<const std::uint8_t, kRiffHeaderSize> header) {
    const std::uint8_t* p = header.data();
    if (SDL_memcmp(p, "RIFF", 4) != 0 || SDL_memcmp(p + 8, "WAVE", 4) != 0) return std::nullopt;
    const std::size_t size = std::size_t{ReadLe32(p + 4)} + 8;
    if (size < kRiffHeaderSize || size > kMaxWaveImage) return std::nullopt;
    return size;
}

std::optional<host::Pcm> DecodeWave(std::span<const std::uint8_t> bytes, std::string* error) {
    if (bytes.size() < kRiffHeaderSize) {
        Fail(error, "shorter than a RIFF header");
        return std::nullopt;
    }
    const std::optional<std::size_t> size = WaveImageSize(bytes.first<kRiffHeaderSize>());
    if (!size) {
        Fail(error, "not a RIFF WAVE image of a sensible size");
        return std::nullopt;
    }
    if (*size > bytes.size()) {
        Fail(error, "the image is shorter than its RIFF header states");
        return std::nullopt;
    }

    const std::span<const std::uint8_t> image = bytes.first(*size);
    if (!DataChunkFits(image)) {
        Fail(error, "no data chunk inside the image");
        return std::nullopt;
    }

    SetWaveHints();
    SDL_RWops* stream = SDL_RWFromConstMem(image.data(), static_cast<int>(image.size()));
    if (!stream) {
        Fail(error, SDL_GetError());
        return std::nullopt;
    }
    SDL_AudioSpec audio{};
    SdlWaveBuffer buffer;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(stream, 1, &audio, &buffer.data, &length)) {
        Fail(error, SDL_GetError());
        return std::nullopt;
    }
    if (audio.channels != 1 && audio.channels != 2) {
        Fail(error, "neither mono nor stereo");
        return std::nullopt;
    }
    if (audio.freq <= 0) {
        Fail(error, "no sample rate");
        return std::nullopt;
    }

    host::Pcm pcm;
    pcm.rate = audio.freq;
    pcm.channels = audio.channels;
    switch (audio.format) {
        case AUDIO_U8:
            pcm.samples.resize(length);
            for (Uint32 i = 0; i < length; ++i) {
                pcm.samples[i] = static_cast<std::int16_t>((buffer.data[i] - 128) * 256);
            }
            break;
        case AUDIO_S16LSB:
        case AUDIO_S16MSB: {
            // The loader hands ADPCM out in the host's byte order, PCM in the file's.
            const int low = audio.format == AUDIO_S16LSB ? 0 : 1;
            pcm.samples.resize(length / 2);
            for (std::size_t i = 0; i < pcm.samples.size(); ++i) {
                const Uint8* p = buffer.data + 2 * i;
                pcm.samples[i] = static_cast<std::int16_t>(p[low] | p[1 - low] << 8);
            }
            break;
        }
        default:
            Fail(error, "a sample format other than 8- or 16-bit");
            return std::nullopt;
    }
    // A whole number of frames: the backend plays frames.
    pcm.samples.resize(pcm.frames() * pcm.channels);
    return pcm;
}

}  // namespace win16::mmsystem
