// RIFF WAVE decoding: the formats of the era decode to the expected samples, the built-in sound
// has its layout, and damaged images are refused without reading past them.
#include "mmsystem/wave.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using win16::mmsystem::DecodeWave;
using Bytes = std::vector<std::uint8_t>;

// The whole file, which must have `size` bytes. A missing or damaged file throws, so each test
// that needs it fails with the file's name instead of reading past an empty buffer.
Bytes ReadAll(const std::string& path, std::size_t size) {
    std::ifstream in(path, std::ios::binary);
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() != size)
        throw std::runtime_error(path + ": " + std::to_string(bytes.size()) + " bytes, want " +
                                 std::to_string(size));
    return bytes;
}

const Bytes& Fixture() {
    // Read on first use and then shared, so tests copy it before changing bytes. If ReadAll
    // throws, the static stays uninitialised and the next caller tries again, which makes each
    // dependent test report the file.
    static const Bytes bytes = ReadAll(ZANTO_FIXTURES "/wav/msadpcm-117251.wav", 61874);
    return bytes;
}

const Bytes& BuiltInSound() {
    static const Bytes bytes = ReadAll(ZANTO_SOURCE_DIR "/resources/sound.wav", 61874);
    return bytes;
}

std::uint32_t Le32(const Bytes& b, std::size_t at) {
    // The top byte is widened to unsigned before its shift, because a byte of 0x80 or more moved
    // up 24 places would reach the sign bit of an int. Nothing checks the range: at + 3 must lie
    // inside `b`.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t Le16(const Bytes& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
void PutLe32(Bytes& b, std::size_t at, std::uint32_t v) {
    // Overwrites four bytes in place and never grows the vector, so the field must already exist.
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void PutLe16(Bytes& b, std::size_t at, unsigned v) {
    // Only the low 16 bits are kept, so a negative coefficient cast to unsigned is stored in two's
    // complement: -256 becomes 00 FF.
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// `size` is the stated length of the payload, which starts at offset + 8; it counts neither the
// header nor a pad byte.
struct Chunk {
    std::size_t offset = 0;  // of the chunk header
    std::uint32_t size = 0;
};

// The chunks of a RIFF WAVE file by id, walked from the header.
std::map<std::string, Chunk> Chunks(const Bytes& b) {
    std::map<std::string, Chunk> chunks;
    // The walk starts after "RIFF", the size and "WAVE", and goes on while a full chunk header
    // fits. A payload's size isn't checked against the file, so a chunk that claims too much is
    // still listed and then ends the walk.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::uint32_t size = Le32(b, at + 4);
        // A repeated id keeps the last chunk. Callers that index the map with an id it lacks get a
        // Chunk of zeros.
        chunks[std::string(b.begin() + at, b.begin() + at + 4)] = {at, size};
        // Chunks start on even offsets, so an odd size is followed by a pad byte: a payload of 3
        // moves on by 8 + 3 + 1 = 12.
        at += 8 + size + (size & 1);
    }
    return chunks;
}

// A PCM file with the given samples.
Bytes PcmWave(int channels, int bits, int rate, const Bytes& data) {
    Bytes b(44);
    std::copy_n("RIFF", 4, b.begin());
    // The header is 44 bytes and the RIFF size leaves out the first 8, hence 36 plus the data.
    PutLe32(b, 4, static_cast<std::uint32_t>(36 + data.size()));
    std::copy_n("WAVEfmt ", 8, b.begin() + 8);
    PutLe32(b, 16, 16);
    PutLe16(b, 20, 1);
    PutLe16(b, 22, static_cast<unsigned>(channels));
    PutLe32(b, 24, static_cast<std::uint32_t>(rate));
    PutLe32(b, 28, static_cast<std::uint32_t>(rate * channels * bits / 8));
    // For ImaWave's mono files of 4 bits this comes to 1 * 4 / 8 = 0; ImaWave then writes the real
    // block size over it.
    PutLe16(b, 32, static_cast<unsigned>(channels * bits / 8));
    PutLe16(b, 34, static_cast<unsigned>(bits));
    std::copy_n("data", 4, b.begin() + 36);
    PutLe32(b, 40, static_cast<std::uint32_t>(data.size()));
    // No pad byte follows data of odd length, so the A-law test's five samples also check that a
    // last chunk may end at the image's end without one.
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

// A Microsoft ADPCM file of 4 frames a block (16 bytes a stereo block, 9 a mono one), with
// the seven standard coefficient pairs and the given blocks.
Bytes AdpcmWave(int channels, const Bytes& data) {
    // Stereo: 14 header bytes and 2 bytes of nibbles give 2 + 2 = 4 frames. Mono: 7 header bytes
    // and 2 bytes give room for 2 + 4 = 6, of which the stated 4 use only part.
    const int blockAlign = channels == 2 ? 16 : 9;
    Bytes b(12 + 8 + 50);
    std::copy_n("RIFF", 4, b.begin());
    std::copy_n("WAVEfmt ", 8, b.begin() + 8);
    PutLe32(b, 16, 50);
    PutLe16(b, 20, 2);
    PutLe16(b, 22, static_cast<unsigned>(channels));
    PutLe32(b, 24, 22050);
    PutLe32(b, 28, static_cast<std::uint32_t>(22050 / 4 * blockAlign));
    PutLe16(b, 32, static_cast<unsigned>(blockAlign));
    PutLe16(b, 34, 4);
    // The extra bytes are the frame count (2), the number of pairs (2) and seven pairs of 4 bytes:
    // 32. With the 18 bytes before them they make the 50 of the fmt chunk.
    PutLe16(b, 36, 32);
    PutLe16(b, 38, 4);
    PutLe16(b, 40, 7);
    const int pairs[7][2] = {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};
    for (int i = 0; i < 7; ++i) {
        // Pair i lies at 42 + 4 * i, first coefficient then second; the last ends at byte 70, the
        // end of the header built above.
        PutLe16(b, 42 + 4 * i, static_cast<std::uint16_t>(pairs[i][0]));
        PutLe16(b, 44 + 4 * i, static_cast<std::uint16_t>(pairs[i][1]));
    }
    // The size is written in a single byte, so `data` must stay below 256 bytes.
    const Bytes chunk = {'d', 'a', 't', 'a', static_cast<std::uint8_t>(data.size()), 0, 0, 0};
    b.insert(b.end(), chunk.begin(), chunk.end());
    b.insert(b.end(), data.begin(), data.end());
    PutLe32(b, 4, static_cast<std::uint32_t>(b.size() - 8));
    return b;
}

// An IMA ADPCM file of `framesPerBlock` frames a block of `blockAlign` bytes.
Bytes ImaWave(int channels, int blockAlign, int framesPerBlock, const Bytes& data) {
    // The PCM layout is reused and then widened: its fmt chunk grows from 16 to 20 bytes and the
    // data chunk moves from 36 to 40.
    Bytes b = PcmWave(channels, 4, 22050, data);
    b.insert(b.begin() + 36, {0x02, 0x00, 0x00, 0x00});  // the extra bytes' count, then the field
    // Has to follow the insertion; before it, offset 38 lies inside the "data" id.
    PutLe16(b, 38, static_cast<unsigned>(framesPerBlock));
    PutLe32(b, 16, 20);
    PutLe16(b, 20, 0x11);
    PutLe16(b, 32, static_cast<unsigned>(blockAlign));
    // The RIFF size from PcmWave is four bytes short after the insertion, so it is worked out
    // again.
    PutLe32(b, 4, static_cast<std::uint32_t>(b.size() - 8));
    return b;
}

// `wave` with a fact chunk of `frames` before its data chunk, which must come last.
Bytes WithFact(Bytes wave, std::uint32_t frames) {
    // The offset is taken before the insertion. Afterwards it is where the new fact chunk starts,
    // so its count sits at data + 8.
    const std::size_t data = Chunks(wave)["data"].offset;
    wave.insert(wave.begin() + static_cast<std::ptrdiff_t>(data), {'f', 'a', 'c', 't', 4, 0, 0, 0, 0, 0, 0, 0});
    PutLe32(wave, data + 8, frames);
    PutLe32(wave, 4, static_cast<std::uint32_t>(wave.size() - 8));
    return wave;
}

// One stereo block: left with predictor 0 (256, 0), step 16, samples 100 then 90 before it;
// right with predictor 3 (192, 64), step 32, samples -50 then -40; nibbles 1 (left), F (right),
// 7 (left), 2 (right).
const Bytes kStereoBlock = {0, 3, 16, 0, 32, 0, 100, 0, 0xCE, 0xFF, 90, 0, 0xD8, 0xFF, 0x1F, 0x72};

// SHA-256 of a byte string, as lowercase hex.
std::string Sha256(const std::uint8_t* data, std::size_t size) {
    static constexpr std::array<std::uint32_t, 64> k{
        0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4,
        0xab1c5ed5, 0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe,
        0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f,
        0x4a7484aa, 0x5cb0a9dc, 0x76f988da, 0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7,
        0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967, 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc,
        0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85, 0xa2bfe8a1, 0xa81a664b,
        0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070, 0x19a4c116,
        0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
        0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7,
        0xc67178f2};
    std::array<std::uint32_t, 8> h{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                   0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    Bytes message(data, data + size);
    // Padding is one 0x80 byte, then zeros up to 8 bytes short of a multiple of 64, where the
    // length goes. "abc" fills one block (3 + 1 + 52 + 8), as does a message of 55 bytes; 56 bytes
    // need two.
    message.push_back(0x80);
    while (message.size() % 64 != 56) message.push_back(0);
    const std::uint64_t bits = static_cast<std::uint64_t>(size) * 8;
    // The length is in bits and goes high byte first, as do the message words below, the reverse
    // of the WAVE fields.
    for (int i = 7; i >= 0; --i) message.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));

    // `n` must lie between 1 and 31, since a shift by 32 is undefined.
    auto rotr = [](std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); };
    for (std::size_t block = 0; block < message.size(); block += 64) {
        std::array<std::uint32_t, 64> w{};
        for (int i = 0; i < 16; ++i) {
            const std::uint8_t* p = &message[block + 4 * i];
            w[i] = static_cast<std::uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
        }
        // Runs upwards because each word is built from ones already filled in, the nearest two
        // places back.
        for (int i = 16; i < 64; ++i) {
            const std::uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const std::uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        std::array<std::uint32_t, 8> v = h;
        for (int i = 0; i < 64; ++i) {
            const std::uint32_t s1 = rotr(v[4], 6) ^ rotr(v[4], 11) ^ rotr(v[4], 25);
            const std::uint32_t choose = (v[4] & v[5]) ^ (~v[4] & v[6]);
            const std::uint32_t t1 = v[7] + s1 + choose + k[i] + w[i];
            const std::uint32_t s0 = rotr(v[0], 2) ^ rotr(v[0], 13) ^ rotr(v[0], 22);
            const std::uint32_t majority = (v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]);
            // The whole new array is built from the old values before it is assigned, so the shift
            // by one place needs no temporaries.
            v = {t1 + s0 + majority, v[0], v[1], v[2], v[3] + t1, v[4], v[5], v[6]};
        }
        // The rounds worked on a copy; adding it back to `h` carries the state into the next
        // block.
        for (int i = 0; i < 8; ++i) h[i] += v[i];
    }
    std::string hex;
    for (std::uint32_t word : h) {
        // Eight digits and the terminating null. The %08x keeps leading zeros, so the digest
        // always has 64 characters.
        char piece[9];
        std::snprintf(piece, sizeof piece, "%08x", word);
        hex += piece;
    }
    return hex;
}

// Checks the helper on its own, so that a wrong digest in the next test points to the decoder and
// not to the hash.
TEST(Sha256Helper, KnownDigests) {
    EXPECT_EQ(Sha256(nullptr, 0),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    const std::string abc = "abc";
    EXPECT_EQ(Sha256(reinterpret_cast<const std::uint8_t*>(abc.data()), abc.size()),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(DecodeWave, AdpcmFixtureGivesTheFactChunksSamples) {
    ASSERT_EQ(Fixture().size(), 61874u);
    std::string error;
    const std::optional<win16::host::Pcm> pcm = DecodeWave(Fixture(), &error);
    ASSERT_TRUE(pcm) << error;
    EXPECT_EQ(pcm->rate, 11025);
    EXPECT_EQ(pcm->channels, 1);
    EXPECT_EQ(pcm->frames(), 117251u);  // not the 117,500 of the whole blocks

    Bytes le;
    // Samples are hashed low byte first whatever the host's byte order, so one digest holds on
    // every machine: -2 goes in as FE FF.
    for (std::int16_t s : pcm->samples) {
        le.push_back(static_cast<std::uint8_t>(s & 0xFF));
        le.push_back(static_cast<std::uint8_t>((s >> 8) & 0xFF));
    }
    EXPECT_EQ(Sha256(le.data(), le.size()),
              "a1cd53b6976dc0bc051e23ef2569afc3427e08180d99c44e481b8abd9fe262d0");
}

TEST(DecodeWave, ShortLastAdpcmBlockStillPlays) {
    // Files of the era may end in a part block; it is decoded as far as it goes.
    Bytes b = Fixture();
    const Chunk data = Chunks(b)["data"];
    b.resize(b.size() - 100);
    // Both sizes shrink with the file; otherwise the image would be refused as cut short. The 100
    // bytes lost are 200 mono samples, which leaves 117,300 of the 117,500, still enough for the
    // 117,251 of the fact chunk.
    PutLe32(b, data.offset + 4, data.size - 100);
    PutLe32(b, 4, static_cast<std::uint32_t>(b.size() - 8));
    const std::optional<win16::host::Pcm> pcm = DecodeWave(b);
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->frames(), 117251u);
}

TEST(DecodeWave, FactChunkLeftAtZeroIsPassedOver) {
    Bytes b = Fixture();
    PutLe32(b, Chunks(b)["fact"].offset + 8, 0);
    const std::optional<win16::host::Pcm> pcm = DecodeWave(b);
    ASSERT_TRUE(pcm);
    // A count of 0 is taken as not filled in, not as a sound without frames.
    EXPECT_EQ(pcm->frames(), 117500u);  // every sample of the whole blocks
}

TEST(DecodeWave, AdpcmStereoBlockGivesItsHeaderSamplesThenOneNibbleAChannel) {
    // The block header stores the newer sample before the older one, but they play in time order,
    // so 90 and -40 come out ahead of 100 and -50.
    const std::optional<win16::host::Pcm> pcm = DecodeWave(AdpcmWave(2, kStereoBlock));
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->channels, 2);
    EXPECT_EQ(pcm->rate, 22050);
    // Left: 100 + 16 * 1 = 116; the step falls to 16 * 230 / 256 = 14, held at 16: 116 + 16 * 7.
    // Right: (-50 * 192 - 40 * 64) / 256 = -47 (towards zero) - 32 = -79; then
    // (-79 * 192 - 50 * 64) / 256 = -71, step 32 * 230 / 256 = 28: -71 + 2 * 28 = -15.
    EXPECT_EQ(pcm->samples, (std::vector<std::int16_t>{90, -40, 100, -50, 116, -79, 228, -15}));
}

TEST(DecodeWave, AdpcmLastBlockWithOnlyItsHeaderGivesItsTwoFrames) {
    // A mono block of 9 bytes holds 4 frames; a last one cut to its 7 header bytes gives 2.
    const Bytes mono = {0, 16, 0, 10, 0, 20, 0, 0x12, 0x00, 1, 16, 0, 0xF6, 0xFF, 0xEC, 0xFF};
    // The first block's stated 4 frames are its two header samples and two nibbles, so its last
    // byte isn't decoded. The second block's coefficient pair has no effect, since no nibble
    // follows its header.
    const std::optional<win16::host::Pcm> pcm = DecodeWave(AdpcmWave(1, mono));
    ASSERT_TRUE(pcm);
    // 10 + 16 * 1 = 26, then 26 + 16 * 2 = 58; then the second block's -20 and -10.
    EXPECT_EQ(pcm->samples, (std::vector<std::int16_t>{20, 10, 26, 58, -20, -10}));
}

TEST(DecodeWave, AdpcmFrameCountLeftAtZeroIsAFullBlock) {
    // The same blocks as above with the count left out: the 9-byte block gives all its 6 frames
    // (two more nibbles of 0 after 26 and 58, the step held at 16).
    const Bytes mono = {0, 16, 0, 10, 0, 20, 0, 0x12, 0x00, 1, 16, 0, 0xF6, 0xFF, 0xEC, 0xFF};
    Bytes b = AdpcmWave(1, mono);
    // Offset 38 is the frame count of a block. Without it the count comes from the block's size: 2
    // + 2 * (9 - 7) = 6.
    PutLe16(b, 38, 0);
    const std::optional<win16::host::Pcm> pcm = DecodeWave(b);
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->samples, (std::vector<std::int16_t>{20, 10, 26, 58, 58, 58, -20, -10}));
}

TEST(DecodeWave, ImaStereoBlockGivesItsHeaderSampleThenFourBytesAChannelLowNibbleFirst) {
    // Left: 100 at step index 0 (step 7), nibbles 1, 2, six 0s, then 4. Right: -100 at index 20
    // (step 50), nibble F, seven 0s, then 9. The groups of four bytes take turns: left, right,
    // left, right.
    const Bytes block = {100, 0, 0, 0, 0x9C, 0xFF, 20, 0, 0x21, 0, 0, 0, 0x0F, 0, 0, 0,
                         0x04, 0, 0, 0, 0x09, 0, 0, 0};
    // A stereo block of 24 bytes has room for 1 + 16 frames, but 10 are stated. Each channel thus
    // uses its header sample, the eight nibbles of its first group and one of its second, which is
    // enough to cross from one group to the next.
    const std::optional<win16::host::Pcm> pcm = DecodeWave(ImaWave(2, 24, 10, block));
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->channels, 2);
    // Left: 100 + (7 >> 2) = 101, + (7 >> 1) = 104, then + (7 >> 3) = 0 each time; then + 7.
    // Right: -100 - (6 + 50 + 25 + 12) = -193, the index up 8 to 28 (step 107); then each 0
    // adds step >> 3 and moves the index down one: 13, 12 (97), 11 (88), 10, 9, 8, 7; then at
    // index 21 (step 55) nibble 9 takes away 6 + 13.
    EXPECT_EQ(pcm->samples, (std::vector<std::int16_t>{100, -100, 101, -193, 104, -180, 104, -168, 104, -157,
                                                        104, -147, 104, -138, 104, -130, 104, -123, 111, -142}));
}

TEST(DecodeWave, ImaStepIndexIsASignedByteHeldToTheTable) {
    // Two blocks of one nibble each: index 0xFF (-1) is step 7, index 0x60 (96) step 32767.
    const Bytes blocks = {0, 0, 0xFF, 0, 0x07, 0, 0, 0, 0, 0, 0x60, 0, 0x01, 0, 0, 0};
    // The second block begins again at its own header sample of 0, not at the 11 the first one
    // reached.
    const std::optional<win16::host::Pcm> pcm = DecodeWave(ImaWave(1, 8, 2, blocks));
    ASSERT_TRUE(pcm);
    // 0 + 7 + (7 >> 1) + (7 >> 2) + (7 >> 3) = 11; 0 + (32767 >> 2) + (32767 >> 3) = 12286.
    EXPECT_EQ(pcm->samples, (std::vector<std::int16_t>{0, 11, 0, 12286}));
}

TEST(DecodeWave, ALawAndMuLawBecomeLinear16) {
    Bytes alaw = PcmWave(1, 8, 8000, {0xD5, 0x55, 0x2A, 0xAA, 0x80});
    // Both laws use the header of 8-bit PCM, so changing the format tag at offset 20 is enough.
    PutLe16(alaw, 20, 6);
    const std::optional<win16::host::Pcm> a = DecodeWave(alaw);
    ASSERT_TRUE(a);
    // A set top bit means a positive sample here: 0xD5 is 8 and 0x55 is -8.
    EXPECT_EQ(a->samples, (std::vector<std::int16_t>{8, -8, -32256, 32256, 5504}));

    Bytes mulaw = PcmWave(2, 8, 8000, {0xFF, 0x7F, 0x00, 0x80, 0xEF, 0x6F});
    PutLe16(mulaw, 20, 7);
    const std::optional<win16::host::Pcm> u = DecodeWave(mulaw);
    ASSERT_TRUE(u);
    EXPECT_EQ(u->channels, 2);
    // The two codes for zero, 0xFF and 0x7F, both give 0. With two channels the values also show
    // that left and right stay interleaved.
    EXPECT_EQ(u->samples, (std::vector<std::int16_t>{0, 0, -32124, 32124, 132, -132}));
}

TEST(DecodeWave, FactChunkShortensEveryFormatButNeverLengthens) {
    const std::optional<win16::host::Pcm> pcm =
        DecodeWave(WithFact(PcmWave(1, 16, 8000, {1, 0, 2, 0, 3, 0, 4, 0}), 2));
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->samples, (std::vector<std::int16_t>{1, 2}));
    const std::optional<win16::host::Pcm> longer =
        DecodeWave(WithFact(AdpcmWave(2, kStereoBlock), 9));
    ASSERT_TRUE(longer);
    // The block holds 4 frames, so a fact count of 9 can't add any.
    EXPECT_EQ(longer->frames(), 4u);
}

TEST(BuiltInSound, HasTheLayoutOfAnAdpcmSoundOfTheEra) {
    const Bytes& b = BuiltInSound();
    ASSERT_EQ(b.size(), 61874u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    // The file's 61874 bytes without the id and the size field.
    EXPECT_EQ(Le32(b, 4), 61866u);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 12), "WAVE");

    std::map<std::string, Chunk> chunks = Chunks(b);
    ASSERT_EQ(chunks.size(), 4u);
    const Chunk fmt = chunks["fmt "];
    EXPECT_EQ(fmt.offset, 12u);
    ASSERT_EQ(fmt.size, 50u);
    const std::size_t f = fmt.offset + 8;
    EXPECT_EQ(Le16(b, f + 0), 2);       // Microsoft ADPCM
    EXPECT_EQ(Le16(b, f + 2), 1);       // mono
    EXPECT_EQ(Le32(b, f + 4), 11025u);  // samples a second
    // 11025 / 500 blocks a second of 256 bytes each is 5644.8, rounded up.
    EXPECT_EQ(Le32(b, f + 8), 5645u);   // bytes a second
    EXPECT_EQ(Le16(b, f + 12), 256);    // block
    EXPECT_EQ(Le16(b, f + 14), 4);      // bits a sample
    EXPECT_EQ(Le16(b, f + 16), 32);     // extra bytes
    // A mono block has 7 header bytes with two samples in them, and two samples in each remaining
    // byte: 2 + (256 - 7) * 2 = 500.
    EXPECT_EQ(Le16(b, f + 18), 500);    // samples a block
    ASSERT_EQ(Le16(b, f + 20), 7);      // coefficient pairs
    const std::array<std::array<int, 2>, 7> coefficients{
        {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}}};
    for (int i = 0; i < 7; ++i) {
        // Le16 returns an unsigned value, so without the cast -256 would be compared as 65280.
        EXPECT_EQ(static_cast<std::int16_t>(Le16(b, f + 22 + 4 * i)), coefficients[i][0]) << i;
        EXPECT_EQ(static_cast<std::int16_t>(Le16(b, f + 24 + 4 * i)), coefficients[i][1]) << i;
    }

    const Chunk fact = chunks["fact"];
    ASSERT_EQ(fact.size, 4u);
    EXPECT_EQ(Le32(b, fact.offset + 8), 117251u);
    const Chunk list = chunks["LIST"];
    EXPECT_EQ(std::string(b.begin() + list.offset + 8, b.begin() + list.offset + 16), "INFOICMT");
    const Chunk data = chunks["data"];
    EXPECT_EQ(data.size, 60160u);  // 235 blocks of 256 bytes
    // The data chunk is last and nothing follows it. Together with the whole number of blocks,
    // this lets the loop below step from block to block up to the end of the file.
    EXPECT_EQ(data.offset + 8 + data.size, b.size());
    for (std::size_t block = data.offset + 8; block < b.size(); block += 256) {
        // The first byte of a mono block picks one of the seven coefficient pairs, so 6 is the
        // highest valid value.
        ASSERT_LT(b[block], 7) << "predictor of the block at " << block;
        ASSERT_GE(Le16(b, block + 1), 16) << "step of the block at " << block;
    }
}

// Mean power of a stretch in decibels, where 0 is a constant full-scale signal and half that
// amplitude is about -6. The stretch must lie inside `s` and `count` must not be 0. The small term
// keeps silence at -120 instead of minus infinity.
double RmsDb(const std::vector<std::int16_t>& s, std::size_t from, std::size_t count) {
    double sum = 0;
    for (std::size_t i = from; i < from + count; ++i) sum += double(s[i]) * s[i];
    return 10 * std::log10(sum / count / (32768.0 * 32768.0) + 1e-12);
}

TEST(BuiltInSound, ApproachesPassesAndRecedesWithoutClipping) {
    const std::optional<win16::host::Pcm> pcm = DecodeWave(BuiltInSound());
    ASSERT_TRUE(pcm);
    ASSERT_EQ(pcm->frames(), 117251u);
    EXPECT_EQ(pcm->rate, 11025);
    int peak = 0;
    // Widened to int first, since the absolute value of -32768 doesn't fit in 16 bits.
    for (std::int16_t s : pcm->samples) peak = std::max(peak, std::abs(int{s}));
    const double peakDb = 20 * std::log10(peak / 32768.0);
    // The bounds put the peak between about 19,500 and 26,000, well short of the 32767 where
    // clipping would show.
    EXPECT_GT(peakDb, -4.5);
    EXPECT_LT(peakDb, -2.0);

    // Loudest in the middle, quiet at both ends.
    const std::size_t second = 11025;
    const double first = RmsDb(pcm->samples, 0, second);
    // One second centred on the middle, samples 53113 to 64137. Frame numbers serve as sample
    // indexes because the sound is mono.
    const double middle = RmsDb(pcm->samples, pcm->frames() / 2 - second / 2, second);
    const double last = RmsDb(pcm->samples, pcm->frames() - second, second);
    // Ten decibels means at least ten times the mean power of the first second.
    EXPECT_GT(middle, first + 10);
    EXPECT_GT(middle, last + 10);
    EXPECT_GT(first, -60);  // the approach is heard, not silence
}

TEST(DecodeWave, PcmEightBitBecomesSigned16) {
    const std::optional<win16::host::Pcm> pcm = DecodeWave(PcmWave(1, 8, 8000, {0x80, 0xFF, 0x00, 0x81}));
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->rate, 8000);
    EXPECT_EQ(pcm->channels, 1);
    // Each byte has 128 taken away and is scaled by 256: 0xFF gives 127 * 256 = 32512, so 8-bit
    // input never reaches 32767.
    EXPECT_EQ(pcm->samples, (std::vector<std::int16_t>{0, 32512, -32768, 256}));
}

TEST(DecodeWave, PcmSixteenBitStereoKeepsItsFrames) {
    const std::optional<win16::host::Pcm> pcm =
        DecodeWave(PcmWave(2, 16, 22050, {0x01, 0x00, 0xFF, 0xFF, 0x00, 0x80, 0xFF, 0x7F}));
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->rate, 22050);
    EXPECT_EQ(pcm->channels, 2);
    EXPECT_EQ(pcm->frames(), 2u);
    // The input holds both ends of the 16-bit range, which must pass through unscaled.
    EXPECT_EQ(pcm->samples, (std::vector<std::int16_t>{1, -1, -32768, 32767}));
}

TEST(DecodeWave, ReadsNoFurtherThanTheStatedSize) {
    // Bytes after the stated end are no part of the image: trailing bytes change nothing,
    // and a data chunk that lies beyond the stated end is not found.
    Bytes withTail = PcmWave(1, 16, 8000, {0x10, 0x00, 0x20, 0x00});
    withTail.insert(withTail.end(), 64, 0xEE);
    const std::optional<win16::host::Pcm> pcm = DecodeWave(withTail);
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->samples, (std::vector<std::int16_t>{16, 32}));

    // The data chunk's header begins at byte 36, and a stated size of 28 ends the image right
    // there (8 + 28), though the bytes are still in the vector.
    Bytes statesLess = PcmWave(1, 16, 8000, {0x10, 0x00, 0x20, 0x00});
    PutLe32(statesLess, 4, 36 - 8);  // ends inside the fmt chunk
    EXPECT_FALSE(DecodeWave(statesLess));
}

// `make` is a plain function pointer, so the lambdas can't capture. Images are built when the test
// runs, not at start-up, so a missing fixture throws inside the test.
struct Damage {
    const char* name;
    Bytes (*make)();
};

const Damage kDamages[] = {
    {"empty", [] { return Bytes(); }},
    {"header only", [] { return Bytes(Fixture().begin(), Fixture().begin() + 12); }},
    {"cut inside fmt", [] { return Bytes(Fixture().begin(), Fixture().begin() + 40); }},
    {"cut inside data", [] { return Bytes(Fixture().begin(), Fixture().begin() + 2000); }},
    {"one byte short", [] { return Bytes(Fixture().begin(), Fixture().end() - 1); }},
    {"riff size lies upwards",
     [] {
         Bytes b = Fixture();
         // Only the claim grows, by 1000 bytes; the chunks still fit the file.
         PutLe32(b, 4, Le32(b, 4) + 1000);
         return b;
     }},
    {"riff size absurd",
     [] {
         Bytes b = Fixture();
         PutLe32(b, 4, 0xFFFFFFF0u);
         return b;
     }},
    {"riff size below the header",
     [] {
         Bytes b = Fixture();
         // Too small to cover even the four bytes of "WAVE" that follow the field.
         PutLe32(b, 4, 2);
         return b;
     }},
    {"data chunk longer than the file",
     [] {
         Bytes b = Fixture();
         const Chunk data = Chunks(b)["data"];
         // The RIFF size stays right here, so the chunk's own size has to be checked against the
         // image.
         PutLe32(b, data.offset + 4, data.size + 1000);
         return b;
     }},
    {"data chunk size huge",
     [] {
         Bytes b = PcmWave(1, 8, 8000, {1, 2, 3});
         // Adding the 8 header bytes to this size in 32 bits wraps round to 7, so a bounds check
         // written that way would let it through.
         PutLe32(b, 40, 0xFFFFFFFFu);
         return b;
     }},
    {"no data chunk",
     [] {
         Bytes b = PcmWave(1, 8, 8000, {});
         b.resize(36);
         // 36 - 8, so the RIFF size is right and the absent data chunk is the only thing wrong.
         PutLe32(b, 4, 28);
         return b;
     }},
    {"RIFF but not WAVE",
     [] {
         Bytes b = Fixture();
         std::copy_n("AVI ", 4, b.begin() + 8);
         return b;
     }},
    {"RIFX",
     [] {
         Bytes b = Fixture();
         b[3] = 'X';
         return b;
     }},
    {"unknown format tag",
     [] {
         Bytes b = PcmWave(1, 16, 8000, {0, 0, 0, 0});
         PutLe16(b, 20, 0x55);
         return b;
     }},
    {"ADPCM predictor not in the table",
     [] {
         Bytes block = kStereoBlock;
         // The right channel's predictor, one past the last pair, 6. The left channel stays valid,
         // so both have to be checked.
         block[1] = 7;
         return AdpcmWave(2, block);
     }},
    {"ADPCM block smaller than its header",
     [] {
         Bytes b = AdpcmWave(2, kStereoBlock);
         // One byte less than the 14 of a stereo header.
         PutLe16(b, 32, 13);
         return b;
     }},
    {"ADPCM frames a block more than a block holds",
     [] {
         Bytes b = AdpcmWave(2, kStereoBlock);
         // Sixteen bytes hold 2 + 2 = 4 stereo frames; a fifth would be read from beyond the
         // block.
         PutLe16(b, 38, 5);
         return b;
     }},
    {"ADPCM coefficient table of six pairs",
     [] {
         Bytes b = AdpcmWave(2, kStereoBlock);
         PutLe16(b, 40, 6);
         return b;
     }},
    {"ADPCM coefficient table not starting with the standard pairs",
     [] {
         Bytes b = AdpcmWave(2, kStereoBlock);
         // The first coefficient of the fourth pair, 192 in the standard table, is off by one.
         PutLe16(b, 42 + 4 * 3, 193);
         return b;
     }},
    {"IMA ADPCM block smaller than its header",
     [] { return ImaWave(2, 7, 1, Bytes(16, 0)); }},
    {"IMA ADPCM frames a block more than a block holds",
     [] { return ImaWave(1, 8, 10, Bytes(16, 0)); }},
    {"A-law of 16 bits",
     [] {
         Bytes b = PcmWave(1, 16, 8000, {0, 0});
         PutLe16(b, 20, 6);
         return b;
     }},
    {"ADPCM coefficient table past its chunk",
     [] {
         Bytes b = AdpcmWave(2, kStereoBlock);
         // Eight pairs need 4 + 32 = 36 extra bytes where the chunk states 32, so the last pair
         // would come from the data chunk's header.
         PutLe16(b, 40, 8);
         return b;
     }},
    {"six channels",
     [] { return PcmWave(6, 16, 8000, Bytes(24, 0)); }},
};

TEST(DecodeWave, RefusesDamagedImages) {
    for (const Damage& damage : kDamages) {
        // A fresh string for each image, so a message left by an earlier one can't satisfy the
        // check below.
        std::string error;
        EXPECT_FALSE(DecodeWave(damage.make(), &error)) << damage.name;
        EXPECT_FALSE(error.empty()) << damage.name;
    }
}

TEST(DecodeWave, SurvivesRandomBytesAndRandomDamage) {
    // The fixed seed makes a given build repeat the same rounds, so the number in a failure
    // message leads back to its input.
    std::uint32_t state = 12345;
    auto next = [&] {
        state = state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, so the lowest eight are
        // dropped.
        return state >> 8;
    };
    for (int round = 0; round < 300; ++round) {
        Bytes noise(next() % 400);
        for (std::uint8_t& b : noise) b = static_cast<std::uint8_t>(next());
        EXPECT_FALSE(DecodeWave(noise)) << round;

        // A real header with its fields scrambled: may decode or not, but must not crash.
        Bytes b = PcmWave(1 + next() % 2, next() % 2 ? 8 : 16, 11025, Bytes(200, 0x40));
        // The first 12 bytes are spared so that the damage lands in the chunks instead of being
        // turned away at the RIFF header. The image is 244 bytes long, so any later byte may be
        // hit, and the same one twice.
        for (int flips = 0; flips < 4; ++flips) b[12 + next() % (b.size() - 12)] = static_cast<std::uint8_t>(next());
        (void)DecodeWave(b);
    }
}

TEST(WaveImageSize, ReadsTheRiffHeader) {
    const auto header = [](const char* id, std::uint32_t size, const char* form) {
        Bytes b(12);
        std::copy_n(id, 4, b.begin());
        PutLe32(b, 4, size);
        std::copy_n(form, 4, b.begin() + 8);
        return b;
    };
    const auto size = [](const Bytes& b) {
        // The span has a fixed length of 12, so `b` must have at least that many bytes; `header`
        // makes exactly 12.
        return win16::mmsystem::WaveImageSize(std::span<const std::uint8_t, 12>(b.data(), 12));
    };
    EXPECT_EQ(size(header("RIFF", 61866, "WAVE")), 61874u);
    // The limit of 16 MiB applies to the whole image, the 8 bytes before the counted part
    // included: 16777216 is accepted and one byte more is refused.
    EXPECT_EQ(size(header("RIFF", 16u * 1024 * 1024 - 8, "WAVE")), 16u * 1024 * 1024);
    EXPECT_FALSE(size(header("RIFF", 16u * 1024 * 1024 - 7, "WAVE")));
    EXPECT_FALSE(size(header("RIFF", 61866, "AVI ")));
    EXPECT_FALSE(size(header("LIST", 61866, "WAVE")));
}

}  // namespace
