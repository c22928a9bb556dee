// RIFF WAVE decoding of our own: PCM of 8 or 16 bits, Microsoft and IMA ADPCM, A-law and
// µ-law, the formats the sounds of the era were written in. It reads only memory, so both
// hosts (and the tools that look at a formation) decode the same image to the same samples.
#include "mmsystem/wave.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "win16/little_endian.h"

namespace win16::mmsystem {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatMsAdpcm = 2;
constexpr std::uint16_t kFormatALaw = 6;
constexpr std::uint16_t kFormatMuLaw = 7;
constexpr std::uint16_t kFormatImaAdpcm = 0x11;

bool Fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return false;
}

// The chunks a decoder needs, each the first of its id; empty when the image has none.
struct Chunks {
    std::span<const std::uint8_t> format;
    std::span<const std::uint8_t> fact;
    std::span<const std::uint8_t> data;
    bool haveFormat = false;
    bool haveData = false;
};

// Walks the chunks after the RIFF header until both the format and the data are found. A data
// chunk that claims more than the image holds means a damaged file; so does any chunk before
// it that runs past the end.
bool FindChunks(std::span<const std::uint8_t> image, Chunks& chunks, std::string* error) {
    std::size_t at = kRiffHeaderSize;
    while (image.size() - at >= 8) {
        const std::uint8_t* id = image.data() + at;
        const std::size_t length = ReadLe32(id + 4);
        const std::size_t body = at + 8;
        if (length > image.size() - body) {
            if (std::memcmp(id, "data", 4) == 0) break;
            return Fail(error, "a chunk runs past the end of the image");
        }
        const std::span<const std::uint8_t> bytes = image.subspan(body, length);
        if (std::memcmp(id, "fmt ", 4) == 0 && !chunks.haveFormat) {
            chunks.format = bytes;
            chunks.haveFormat = true;
        } else if (std::memcmp(id, "fact", 4) == 0 && chunks.fact.empty()) {
            chunks.fact = bytes;
        } else if (std::memcmp(id, "data", 4) == 0 && !chunks.haveData) {
            chunks.data = bytes;
            chunks.haveData = true;
        }
        if (chunks.haveFormat && chunks.haveData) return true;
        at = body + length + (length & 1);
        if (at > image.size()) break;
    }
    if (!chunks.haveData) return Fail(error, "no data chunk inside the image");
    return Fail(error, "no format chunk");
}

// The fields of the format chunk that every format has.
struct Format {
    std::uint16_t tag = 0;
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
};

void DecodePcm(const Format& format, std::span<const std::uint8_t> data, host::Pcm& pcm) {
    const std::size_t sampleBytes = format.bitsPerSample / 8;
    // Whole frames only: an odd byte at the end is no sample.
    const std::size_t count = data.size() / (sampleBytes * format.channels) * format.channels;
    pcm.samples.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        pcm.samples[i] = sampleBytes == 1
                             ? static_cast<std::int16_t>((data[i] - 128) * 256)
                             : static_cast<std::int16_t>(ReadLe16(data.data() + 2 * i));
    }
}

// G.711: a sign, a 3-bit segment and a 4-bit step within it, with the A-law bits inverted
// alternately and the µ-law ones all inverted.
std::int16_t FromALaw(std::uint8_t byte) {
    const int a = byte ^ 0x55;
    const int segment = (a >> 4) & 7;
    int magnitude = (a & 0x0F) << 4 | 8;
    if (segment > 0) magnitude = (magnitude + 0x100) << (segment - 1);
    return static_cast<std::int16_t>(a & 0x80 ? magnitude : -magnitude);
}

std::int16_t FromMuLaw(std::uint8_t byte) {
    const int u = ~byte & 0xFF;
    const int magnitude = (((u & 0x0F) << 3) + 0x84) << ((u >> 4) & 7);
    return static_cast<std::int16_t>(u & 0x80 ? 0x84 - magnitude : magnitude - 0x84);
}

void DecodeLaw(std::span<const std::uint8_t> data, std::size_t channels, std::int16_t (*decode)(std::uint8_t),
               host::Pcm& pcm) {
    pcm.samples.resize(data.size() / channels * channels);
    for (std::size_t i = 0; i < pcm.samples.size(); ++i) pcm.samples[i] = decode(data[i]);
}

// Microsoft ADPCM. A block starts with a header for each channel (the predictor's number,
// the step, and the two samples before the first nibble, given newest first); then come the
// nibbles, high one first, channel by channel. Each nibble is the signed error of a prediction
// from the two samples before it.
struct AdpcmChannel {
    int coefficient1 = 0;
    int coefficient2 = 0;
    int step = 0;
    int sample1 = 0;  // the newer of the two
    int sample2 = 0;
};

std::int16_t DecodeNibble(AdpcmChannel& c, int nibble) {
    static constexpr std::array<int, 16> kAdapt{230, 230, 230, 230, 307, 409, 512, 614,
                                                768, 614, 512, 409, 307, 230, 230, 230};
    const int error = nibble >= 8 ? nibble - 16 : nibble;
    const int predicted = (c.sample1 * c.coefficient1 + c.sample2 * c.coefficient2) / 256;
    const int sample = std::clamp(predicted + c.step * error, -32768, 32767);
    c.step = std::clamp(c.step * kAdapt[static_cast<std::size_t>(nibble)] / 256, 16, 0xFFFF);
    c.sample2 = c.sample1;
    c.sample1 = sample;
    return static_cast<std::int16_t>(sample);
}

bool DecodeMsAdpcm(const Format& format, const Chunks& chunks, host::Pcm& pcm, std::string* error) {
    const std::span<const std::uint8_t> fmt = chunks.format;
    const std::size_t channels = format.channels;
    const std::size_t headerBytes = 7 * channels;
    if (format.bitsPerSample != 4) return Fail(error, "an ADPCM sound of other than 4 bits a sample");
    if (format.blockAlign < headerBytes) return Fail(error, "an ADPCM block smaller than its header");
    // The extra fields: the frames of a block and the predictors' coefficient pairs.
    if (fmt.size() < 22) return Fail(error, "an ADPCM format chunk without its extra fields");
    // A frame count of zero is a writer that left it out: then the block is full.
    const std::size_t mostFrames = (format.blockAlign - headerBytes) * 2 / channels + 2;
    const std::size_t framesPerBlock = ReadLe16(fmt.data() + 18) ? ReadLe16(fmt.data() + 18) : mostFrames;
    if (framesPerBlock < 2 || framesPerBlock > mostFrames)
        return Fail(error, "an ADPCM block's frame count does not fit its size");
    // The table starts with the seven pairs every encoder uses; more may follow.
    static constexpr int kStandardPairs[7][2] = {{256, 0},   {512, -256}, {0, 0},     {192, 64},
                                                 {240, 0},   {460, -208}, {392, -232}};
    const std::size_t pairs = ReadLe16(fmt.data() + 20);
    if (pairs < 7 || pairs > 256 || fmt.size() < 22 + 4 * pairs)
        return Fail(error, "an ADPCM coefficient table of fewer than 7 pairs or cut short");
    auto coefficient = [&](std::size_t pair, int which) {
        return static_cast<int>(static_cast<std::int16_t>(ReadLe16(fmt.data() + 22 + 4 * pair + 2 * which)));
    };
    for (std::size_t pair = 0; pair < 7; ++pair)
        if (coefficient(pair, 0) != kStandardPairs[pair][0] || coefficient(pair, 1) != kStandardPairs[pair][1])
            return Fail(error, "an ADPCM coefficient table that does not start with the standard pairs");

    const std::span<const std::uint8_t> data = chunks.data;
    std::vector<std::int16_t>& out = pcm.samples;
    std::array<AdpcmChannel, 2> state;
    for (std::size_t at = 0; at < data.size() && data.size() - at >= headerBytes; at += format.blockAlign) {
        // A short last block is decoded as far as its bytes go.
        const std::size_t blockBytes = std::min<std::size_t>(format.blockAlign, data.size() - at);
        const std::uint8_t* block = data.data() + at;
        for (std::size_t c = 0; c < channels; ++c) {
            const std::size_t predictor = block[c];
            if (predictor >= pairs) return Fail(error, "an ADPCM block names a predictor the table lacks");
            AdpcmChannel& s = state[c];
            s.coefficient1 = coefficient(predictor, 0);
            s.coefficient2 = coefficient(predictor, 1);
            s.step = ReadLe16(block + channels + 2 * c);
            s.sample1 = static_cast<std::int16_t>(ReadLe16(block + 3 * channels + 2 * c));
            s.sample2 = static_cast<std::int16_t>(ReadLe16(block + 5 * channels + 2 * c));
        }
        for (std::size_t c = 0; c < channels; ++c) out.push_back(static_cast<std::int16_t>(state[c].sample2));
        for (std::size_t c = 0; c < channels; ++c) out.push_back(static_cast<std::int16_t>(state[c].sample1));
        const std::size_t frames =
            std::min(framesPerBlock, (blockBytes - headerBytes) * 2 / channels + 2);
        for (std::size_t n = 0; n < (frames - 2) * channels; ++n) {
            const std::uint8_t byte = block[headerBytes + n / 2];
            out.push_back(DecodeNibble(state[n % channels], n % 2 == 0 ? byte >> 4 : byte & 0x0F));
        }
    }
    return true;
}

// IMA ADPCM. A block starts with a header for each channel (the first sample and the index of
// the step); then come, in turn for each channel, four bytes of eight nibbles, low one first.
// Each nibble is a sign and three bits of a step that adapts with its index.
struct ImaChannel {
    int sample = 0;
    int index = 0;
};

std::int16_t DecodeNibble(ImaChannel& c, int nibble) {
    static constexpr std::array<int, 89> kSteps{
        7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,
        25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,
        88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,   253,   279,
        307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,   876,   963,
        1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749,  3024,  3327,
        3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493,  10442, 11487,
        12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
    static constexpr std::array<int, 8> kIndexMoves{-1, -1, -1, -1, 2, 4, 6, 8};
    const int step = kSteps[static_cast<std::size_t>(c.index)];
    int delta = step >> 3;
    if (nibble & 4) delta += step;
    if (nibble & 2) delta += step >> 1;
    if (nibble & 1) delta += step >> 2;
    c.sample = std::clamp(c.sample + (nibble & 8 ? -delta : delta), -32768, 32767);
    c.index = std::clamp(c.index + kIndexMoves[static_cast<std::size_t>(nibble & 7)], 0, 88);
    return static_cast<std::int16_t>(c.sample);
}

bool DecodeImaAdpcm(const Format& format, const Chunks& chunks, host::Pcm& pcm, std::string* error) {
    const std::size_t channels = format.channels;
    const std::size_t headerBytes = 4 * channels;
    if (format.bitsPerSample != 4) return Fail(error, "an ADPCM sound of other than 4 bits a sample");
    if (format.blockAlign < headerBytes) return Fail(error, "an ADPCM block smaller than its header");
    // Whole groups of four bytes for each channel; a given frame count may leave some unused.
    const std::size_t mostFrames = (format.blockAlign - headerBytes) / headerBytes * 8 + 1;
    // Without the extra field, or with a count of zero in it, the block is full.
    const std::size_t given = chunks.format.size() >= 20 ? ReadLe16(chunks.format.data() + 18) : 0;
    const std::size_t framesPerBlock = given ? given : mostFrames;
    if (framesPerBlock > mostFrames) return Fail(error, "an ADPCM block's frame count does not fit its size");

    const std::span<const std::uint8_t> data = chunks.data;
    std::vector<std::int16_t>& out = pcm.samples;
    std::array<ImaChannel, 2> state;
    for (std::size_t at = 0; at < data.size() && data.size() - at >= headerBytes; at += format.blockAlign) {
        // A short last block is decoded as far as its whole groups go.
        const std::size_t blockBytes = std::min<std::size_t>(format.blockAlign, data.size() - at);
        const std::uint8_t* block = data.data() + at;
        for (std::size_t c = 0; c < channels; ++c) {
            state[c].sample = static_cast<std::int16_t>(ReadLe16(block + 4 * c));
            // The index is a signed byte: one below the table is its first step, one past it
            // its last.
            const int index = static_cast<std::int8_t>(block[4 * c + 2]);
            state[c].index = std::clamp(index, 0, 88);
            out.push_back(static_cast<std::int16_t>(state[c].sample));
        }
        const std::size_t frames =
            std::min(framesPerBlock, (blockBytes - headerBytes) / headerBytes * 8 + 1);
        const std::size_t first = out.size();
        out.resize(first + (frames - 1) * channels);
        for (std::size_t c = 0; c < channels; ++c) {
            for (std::size_t n = 0; n + 1 < frames; ++n) {
                const std::uint8_t byte = block[headerBytes + (n / 8 * channels + c) * 4 + n % 8 / 2];
                out[first + n * channels + c] = DecodeNibble(state[c], n % 2 == 0 ? byte & 0x0F : byte >> 4);
            }
        }
    }
    return true;
}

}  // namespace

std::optional<std::size_t> WaveImageSize(std::span<const std::uint8_t, kRiffHeaderSize> header) {
    const std::uint8_t* p = header.data();
    if (std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) return std::nullopt;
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

    Chunks chunks;
    if (!FindChunks(bytes.first(*size), chunks, error)) return std::nullopt;
    if (chunks.format.size() < 16) {
        Fail(error, "a format chunk too short for its fields");
        return std::nullopt;
    }
    const std::uint8_t* f = chunks.format.data();
    const Format format{ReadLe16(f), ReadLe16(f + 2), ReadLe32(f + 4), ReadLe16(f + 12), ReadLe16(f + 14)};
    if (format.channels != 1 && format.channels != 2) {
        Fail(error, "neither mono nor stereo");
        return std::nullopt;
    }
    if (format.rate == 0 || format.rate > static_cast<std::uint32_t>(std::numeric_limits<int>::max())) {
        Fail(error, "no sample rate");
        return std::nullopt;
    }

    host::Pcm pcm;
    pcm.rate = static_cast<int>(format.rate);
    pcm.channels = format.channels;
    switch (format.tag) {
        case kFormatPcm:
            if (format.bitsPerSample != 8 && format.bitsPerSample != 16) {
                Fail(error, "a sample format other than 8- or 16-bit");
                return std::nullopt;
            }
            DecodePcm(format, chunks.data, pcm);
            break;
        case kFormatALaw:
        case kFormatMuLaw:
            if (format.bitsPerSample != 8) {
                Fail(error, "a logarithmic sound of other than 8 bits a sample");
                return std::nullopt;
            }
            DecodeLaw(chunks.data, format.channels, format.tag == kFormatALaw ? &FromALaw : &FromMuLaw, pcm);
            break;
        case kFormatMsAdpcm:
            if (!DecodeMsAdpcm(format, chunks, pcm, error)) return std::nullopt;
            break;
        case kFormatImaAdpcm:
            if (!DecodeImaAdpcm(format, chunks, pcm, error)) return std::nullopt;
            break;
        default:
            Fail(error, "a format other than PCM, Microsoft or IMA ADPCM, A-law and mu-law");
            return std::nullopt;
    }
    // The fact chunk gives the true length of the sound; without it the padding of a
    // compressed sound's last block would be played as silence. A count of zero is a writer that
    // never filled it in: then the data decides.
    if (chunks.fact.size() >= 4) {
        const std::size_t stated = ReadLe32(chunks.fact.data());
        if (stated != 0 && stated < pcm.frames()) pcm.samples.resize(stated * pcm.channels);
    }
    return pcm;
}

}  // namespace win16::mmsystem
