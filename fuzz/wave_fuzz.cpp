// Fuzz target of the WAV loader: any bytes, decoded as a whole image and, where the RIFF header
// can be read, through the size it states.
#include <cstddef>
#include <cstdint>
#include <span>

#include "mmsystem/wave.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    if (const std::optional<win16::host::Pcm> pcm = win16::mmsystem::DecodeWave(bytes)) {
        // What a backend relies on: whole frames of a playable shape.
        if ((pcm->channels != 1 && pcm->channels != 2) || pcm->rate <= 0 ||
            pcm->samples.size() % static_cast<std::size_t>(pcm->channels) != 0) {
            __builtin_trap();
        }
    }
    if (size >= win16::mmsystem::kRiffHeaderSize) {
        (void)win16::mmsystem::WaveImageSize(bytes.first<win16::mmsystem::kRiffHeaderSize>());
    }
    return 0;
}
