// Decoding a RIFF WAVE image (PCM 8- or 16-bit, Microsoft or IMA ADPCM, A-law or µ-law; mono or
// stereo) into the signed 16-bit samples a backend plays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "host/backend.h"

namespace win16::mmsystem {

// The largest image accepted, far above any sound of the era; a larger stated size is taken as
// garbage rather than read.
constexpr std::size_t kMaxWaveImage = 16u * 1024 * 1024;
// "RIFF", the size, "WAVE".
constexpr std::size_t kRiffHeaderSize = 12;

// The size of the whole image as its RIFF header states it (the size field + 8), or nothing when
// the 12 bytes are not "RIFF....WAVE" or the stated size is below the header or above
// kMaxWaveImage.
std::optional<std::size_t> WaveImageSize(std::span<const std::uint8_t, kRiffHeaderSize> header);

// Decodes the image in `bytes`. Only the stated size is read; an image shorter than it states,
// with a chunk that runs past its end, or in a format other than those above is refused with
// nothing (and a reason in `error`). The fact chunk's sample count, where there is one and it
// is not zero, is honoured where it is shorter than the data, so a compressed sound does not
// end in the padding of its last block. A short last block is decoded as far as it goes (an
// IMA ADPCM one as far as its whole groups of four bytes a channel go); a part frame at the
// end of the data is dropped.
std::optional<host::Pcm> DecodeWave(std::span<const std::uint8_t> bytes,
                                    std::string* error = nullptr);

}  // namespace win16::mmsystem
