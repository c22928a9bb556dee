// gen_sound: synthesises the built-in sound, an electric train passing close by, and writes it
// as sound.wav (Microsoft ADPCM, mono, 11025 Hz, 117,251 samples) into the given folder.
//
// The scene: a listener stands 7 m beside a straight track with jointed rail. A six-car train runs
// past at 90 km/h. Every axle clacks as it rolls over a rail joint; the joint nearest the listener
// gives the loud "ta-tan ta-tan" of the two axles of each bogie, the bogies of two coupled cars
// close together, car after car. Under the clicks lies the rumble of the wheels on the rail and
// the whine of the four motor cars. Each source is heard from where it was when the sound left it
// (retarded time), so the rhythm and the whine rise in pitch on the approach and fall away after:
// the Doppler shift comes out of the geometry rather than being drawn in.
//
// Everything is integer or fixed-point arithmetic with a PRNG of our own, so the bytes are the
// same with every compiler and optimisation level; a test compares them with resources/sound.wav.
//
// Usage: gen_sound <outdir>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "generator.h"

namespace {

using gen::i64;
using gen::u64;

constexpr int kRate = 11025;
constexpr int kSamples = 117251;
constexpr int kPeak = 23170;  // -3 dBFS

// ---------------------------------------------------------------------------------------------
// Fixed-point helpers

constexpr i64 kOneQ30 = i64{1} << 30;
constexpr i64 kHalfPiQ30 = 1686629713;  // pi/2 * 2^30
constexpr i64 kTwoPiQ30 = 6746518852;   // 2 pi * 2^30

i64 MulQ30(i64 a, i64 b) { return (a * b) >> 30; }

// Taylor series, for |x| <= pi/2 in Q30.
i64 SinQ30(i64 x) {
    i64 term = x;
    i64 sum = x;
    const i64 x2 = MulQ30(x, x);
    for (int k = 1; k <= 8; ++k) {
        term = -MulQ30(term, x2) / ((2 * k) * (2 * k + 1));
        sum += term;
    }
    return sum;
}

i64 CosQ30(i64 x) {
    i64 term = kOneQ30;
    i64 sum = kOneQ30;
    const i64 x2 = MulQ30(x, x);
    for (int k = 1; k <= 8; ++k) {
        term = -MulQ30(term, x2) / ((2 * k - 1) * (2 * k));
        sum += term;
    }
    return sum;
}

// One full cycle of a sine in 4096 steps, Q15.
class SineTable {
public:
    static constexpr int kBits = 12;
    SineTable() {
        constexpr int n = 1 << kBits;
        for (int i = 0; i < n; ++i) {
            const int quadrant = i / (n / 4);
            const int within = i % (n / 4);
            const i64 angle = kHalfPiQ30 * within / (n / 4);
            i64 v = 0;
            switch (quadrant) {
                case 0: v = SinQ30(angle); break;
                case 1: v = CosQ30(angle); break;
                case 2: v = -SinQ30(angle); break;
                default: v = -CosQ30(angle); break;
            }
            table_[i] = static_cast<int>((v * 32767 + (kOneQ30 >> 1)) >> 30);
        }
    }
    // `phase` is a whole cycle in 2^32.
    int at(std::uint32_t phase) const { return table_[phase >> (32 - kBits)]; }

private:
    std::array<int, 1 << kBits> table_{};
};

std::uint32_t PhaseIncrement(i64 centiHertz) {
    return static_cast<std::uint32_t>((static_cast<u64>(centiHertz) << 32) / (u64{kRate} * 100));
}

// A small xorshift64* generator: fixed seed, same sequence everywhere.
class Random {
public:
    explicit Random(u64 seed) : state_(seed) {}
    u64 next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 2685821657736338717ULL;
    }
    // Uniform in [-32768, 32767].
    int sample() { return static_cast<int>(next() >> 48) - 32768; }
    // Uniform in [lo, hi].
    int range(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<u64>(hi - lo + 1)); }

private:
    u64 state_;
};

// One-pole low-pass, y += (x - y) * k, with the state kept 8 bits finer than the samples.
class OnePole {
public:
    explicit OnePole(int cutoffHz) {
        // k = 1 - exp(-w) is close to w / (1 + w) for the small w used here.
        const i64 wQ16 = kTwoPiQ30 * cutoffHz / kRate >> 14;
        k_ = (wQ16 << 16) / ((i64{1} << 16) + wQ16);
    }
    i64 step(i64 x) {
        state_ += (((x << 8) - state_) * k_) >> 16;
        return state_ >> 8;
    }

private:
    i64 k_ = 0;
    i64 state_ = 0;
};

// A two-pole resonator that rings at `hz` and decays by 1/e over `decayMs`.
class Resonator {
public:
    Resonator(int hz, int decayMs) {
        const i64 decaySamples = i64{kRate} * decayMs / 1000;
        const i64 r = (i64{1} << 24) - (i64{1} << 24) / decaySamples;  // Q24
        const i64 w = kTwoPiQ30 * hz / kRate;                           // Q30, < pi/2 here
        a1_ = 2 * ((r * CosQ30(w)) >> 30);
        a2_ = (r * r) >> 24;
    }
    i64 step(i64 x) {
        const i64 y = x + ((a1_ * y1_ - a2_ * y2_) >> 24);
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    i64 a1_ = 0, a2_ = 0, y1_ = 0, y2_ = 0;
};

void ScaleToPeak(std::vector<i64>& v, i64 peak) {
    i64 most = 1;
    for (i64 s : v) most = std::max(most, s < 0 ? -s : s);
    for (i64& s : v) s = s * peak / most;
}

void ScaleToRms(std::vector<i64>& v, i64 rms) {
    i64 sum = 0;
    for (i64 s : v) sum += s * s;
    const i64 have = std::max<i64>(1, gen::isqrt(static_cast<u64>(sum / static_cast<i64>(v.size()))));
    for (i64& s : v) s = s * rms / have;
}

// ---------------------------------------------------------------------------------------------
// The scene. Lengths in micrometres, times in samples.

constexpr i64 kMetre = 1'000'000;
constexpr i64 kSpeed = 2268;            // 25 m/s (90 km/h) per sample
constexpr i64 kSoundSpeed = 31111;      // 343 m/s per sample
constexpr i64 kLateral = 7 * kMetre;    // the listener's distance from the track
constexpr i64 kFrontAtStart = -70 * kMetre;
constexpr int kCars = 6;
constexpr i64 kCarLength = 20 * kMetre;
constexpr i64 kJointSpacing = 25 * kMetre;
constexpr i64 kJointOffset = -3 * kMetre;  // the joint nearest the listener
// Axles from the front of a car: two bogies 13 m apart, axles 2.1 m apart within a bogie.
constexpr std::array<i64, 4> kAxles{2'450'000, 4'550'000, 15'450'000, 17'550'000};
constexpr std::array<i64, 2> kBogies{3'500'000, 16'500'000};
constexpr std::array<bool, kCars> kMotorCar{false, true, true, true, true, false};
// Each motor's whine (centi-hertz) differs a little: wheels wear unevenly, so they beat.
constexpr std::array<i64, kCars> kWhineCentiHz{0, 62000, 62340, 61710, 62560, 0};

constexpr i64 kUnity = 1 << 16;  // gain of a source at the listener's distance

// Where a point `offset` behind the train's front is, along the track, at sample `t`.
i64 PositionAt(i64 offset, i64 t) { return kFrontAtStart - offset + kSpeed * t; }

i64 Distance(i64 along) {
    return gen::isqrt(static_cast<u64>(along * along + kLateral * kLateral));
}

// What the listener hears at sample `n` from a point moving with the train: where the point
// was when that sound left it, and from how far.
struct Heard {
    i64 along = 0;
    i64 distance = kLateral;
};

Heard HeardAt(i64 offset, i64 n) {
    i64 t = n;
    Heard h;
    for (int i = 0; i < 4; ++i) {
        h.along = PositionAt(offset, t);
        h.distance = Distance(h.along);
        t = n - h.distance / kSoundSpeed;
    }
    return h;
}

i64 Gain(i64 distance) { return kLateral * kUnity / distance; }

// ---------------------------------------------------------------------------------------------
// Wheel clicks

struct ClickShapes {
    std::vector<i64> bright;  // close by: the metallic ring of the rail is heard
    std::vector<i64> dull;    // far away: only the thud carries
};

ClickShapes MakeClicks(Random& random) {
    constexpr int kLength = 700;
    std::vector<i64> burst(kLength, 0);
    for (int i = 0; i < 40; ++i) burst[i] = i64{random.sample()} * (40 - i) / 40;

    auto ring = [&](int hz, int decayMs) {
        Resonator r(hz, decayMs);
        std::vector<i64> out(kLength);
        for (int i = 0; i < kLength; ++i) out[i] = r.step(burst[i]);
        ScaleToPeak(out, 32767);
        return out;
    };
    const std::vector<i64> thud = ring(210, 28);
    const std::vector<i64> clank = ring(1130, 16);
    const std::vector<i64> ping = ring(2750, 9);

    ClickShapes shapes{std::vector<i64>(kLength), std::vector<i64>(kLength)};
    for (int i = 0; i < kLength; ++i) {
        shapes.bright[i] = thud[i] * 10 + clank[i] * 7 + ping[i] * 4 + burst[i] * 3;
        shapes.dull[i] = thud[i] * 10 + clank[i] * 2;
    }
    ScaleToPeak(shapes.bright, 32767);
    ScaleToPeak(shapes.dull, 32767);
    return shapes;
}

void AddClicks(std::vector<i64>& mix, Random& random) {
    const ClickShapes shapes = MakeClicks(random);
    const i64 length = static_cast<i64>(shapes.bright.size());
    for (int car = 0; car < kCars; ++car) {
        for (i64 axleInCar : kAxles) {
            const i64 axle = car * kCarLength + axleInCar;
            for (int j = -16; j <= 16; ++j) {
                const i64 joint = kJointOffset + j * kJointSpacing;
                const i64 distance = Distance(joint);
                const i64 struck = (joint - kFrontAtStart + axle) / kSpeed;
                const i64 heard = struck + distance / kSoundSpeed;
                if (heard < 0 || heard >= kSamples) continue;
                // No two clacks are quite alike.
                const i64 gain = Gain(distance) * random.range(80, 120) / 100;
                const i64 near = Gain(distance) * Gain(distance) / kUnity;  // brightness
                for (i64 i = 0; i < length && heard + i < kSamples; ++i) {
                    const i64 shape =
                        (shapes.bright[i] * near + shapes.dull[i] * (kUnity - near)) >> 16;
                    mix[heard + i] += (shape * gain) >> 16;
                }
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Rumble, rolling noise and motor whine

// Control values are worked out every kStep samples and interpolated between.
constexpr int kStep = 16;

struct Controls {
    i64 rumble = 0;   // gain of the low rumble: all bogies, summed in power
    i64 rolling = 0;  // gain of the brighter rolling noise, which fades faster with distance
    std::array<i64, kCars> whineGain{};
    std::array<std::uint32_t, kCars> whineIncrement{};
};

Controls ControlsAt(i64 n) {
    Controls c;
    i64 power = 0;
    i64 brightPower = 0;
    for (int car = 0; car < kCars; ++car) {
        for (i64 bogie : kBogies) {
            const Heard h = HeardAt(car * kCarLength + bogie, n);
            const i64 g = Gain(h.distance);
            power += g * g;
            const i64 g2 = g * g >> 16;
            brightPower += g2 * g2;
        }
        if (!kMotorCar[car]) continue;
        const Heard h = HeardAt(car * kCarLength + kCarLength / 2, n);
        c.whineGain[car] = Gain(h.distance);
        // f' = f c / (c + dr/dt), with dr/dt = v x / r.
        const i64 cr = kSoundSpeed * h.distance;
        const i64 ratioQ16 = (cr << 16) / (cr + kSpeed * h.along);
        c.whineIncrement[car] = PhaseIncrement(kWhineCentiHz[car] * ratioQ16 >> 16);
    }
    c.rumble = gen::isqrt(static_cast<u64>(power));
    c.rolling = gen::isqrt(static_cast<u64>(brightPower));
    return c;
}

std::vector<i64> LowRumble(Random& random) {
    OnePole a(95), b(95), c(190);
    std::vector<i64> out(kSamples);
    for (i64& s : out) s = c.step(b.step(a.step(random.sample())));
    ScaleToRms(out, 8192);
    return out;
}

std::vector<i64> RollingNoise(Random& random) {
    OnePole top1(1700), top2(1700), bottom(380);
    std::vector<i64> out(kSamples);
    for (i64& s : out) {
        const i64 low = top2.step(top1.step(random.sample()));
        s = low - bottom.step(low);
    }
    ScaleToRms(out, 8192);
    return out;
}

void AddTrainBody(std::vector<i64>& mix, Random& random) {
    const std::vector<i64> rumble = LowRumble(random);
    const std::vector<i64> rolling = RollingNoise(random);
    const SineTable sine;
    std::array<std::uint32_t, kCars> phase{};
    for (int car = 0; car < kCars; ++car) phase[car] = static_cast<std::uint32_t>(random.next());

    Controls from = ControlsAt(0);
    for (i64 base = 0; base < kSamples; base += kStep) {
        const Controls to = ControlsAt(base + kStep);
        for (i64 i = 0; i < kStep && base + i < kSamples; ++i) {
            const i64 n = base + i;
            auto lerp = [&](i64 a, i64 b) { return a + (b - a) * i / kStep; };
            i64 s = (rumble[n] * lerp(from.rumble, to.rumble) >> 16) * 60 / 100;
            s += (rolling[n] * lerp(from.rolling, to.rolling) >> 16) * 45 / 100;
            for (int car = 0; car < kCars; ++car) {
                if (!kMotorCar[car]) continue;
                const i64 g = lerp(from.whineGain[car], to.whineGain[car]);
                const i64 tone = sine.at(phase[car]) * 10 + sine.at(phase[car] * 2) * 3;
                s += (tone * g >> 16) * 12 / 1000;
                phase[car] += from.whineIncrement[car];
            }
            mix[n] += s;
        }
        from = to;
    }
}

// ---------------------------------------------------------------------------------------------
// The mix

std::vector<std::int16_t> Synthesise() {
    Random random(0x5A4E544FULL);
    std::vector<i64> mix(kSamples, 0);
    AddTrainBody(mix, random);
    AddClicks(mix, random);

    // Fade in and out so that the sound starts and ends in silence.
    constexpr i64 kFadeIn = kRate / 4;
    constexpr i64 kFadeOut = kRate / 2;
    for (i64 n = 0; n < kFadeIn; ++n) mix[n] = mix[n] * n / kFadeIn;
    for (i64 n = 0; n < kFadeOut; ++n) {
        i64& s = mix[kSamples - 1 - n];
        s = s * n / kFadeOut;
    }
    ScaleToPeak(mix, kPeak);

    std::vector<std::int16_t> out(kSamples);
    for (int n = 0; n < kSamples; ++n) out[n] = static_cast<std::int16_t>(mix[n]);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Microsoft ADPCM, mono, 256-byte blocks of 500 samples

constexpr int kBlockAlign = 256;
constexpr int kSamplesPerBlock = 500;
constexpr std::array<int, 7> kCoef1{256, 512, 0, 192, 240, 460, 392};
constexpr std::array<int, 7> kCoef2{0, -256, 0, 64, 0, -208, -232};
constexpr std::array<int, 16> kAdaptation{230, 230, 230, 230, 307, 409, 512, 614,
                                          768, 614, 512, 409, 307, 230, 230, 230};

struct EncodedBlock {
    std::array<std::uint8_t, kBlockAlign> bytes{};
    i64 error = 0;
};

// Encodes one block with the given predictor and starting step, keeping the decoder's state
// exactly as a decoder will (prediction divided by 256, clamped samples, step at least 16).
EncodedBlock EncodeWith(const std::int16_t* s, int predictor, int initialDelta) {
    EncodedBlock block;
    auto put16 = [&](int at, int v) {
        block.bytes[at] = static_cast<std::uint8_t>(v & 0xFF);
        block.bytes[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
    };
    block.bytes[0] = static_cast<std::uint8_t>(predictor);
    put16(1, initialDelta);
    put16(3, s[1]);  // the newer of the two starting samples comes first
    put16(5, s[0]);

    const int c1 = kCoef1[predictor];
    const int c2 = kCoef2[predictor];
    int sample1 = s[1];
    int sample2 = s[0];
    int delta = initialDelta;
    for (int i = 2; i < kSamplesPerBlock; ++i) {
        const int predicted = (sample1 * c1 + sample2 * c2) / 256;
        const int wanted = s[i];
        const int diff = wanted - predicted;
        int guess = (diff >= 0 ? diff + delta / 2 : diff - delta / 2) / delta;
        int bestNibble = 0;
        int bestValue = 0;
        int bestError = -1;
        for (int candidate = guess - 1; candidate <= guess + 1; ++candidate) {
            const int nibble = std::clamp(candidate, -8, 7);
            const int value = std::clamp(predicted + nibble * delta, -32768, 32767);
            const int error = std::abs(value - wanted);
            if (bestError < 0 || error < bestError) {
                bestError = error;
                bestNibble = nibble;
                bestValue = value;
            }
        }
        block.error += i64{bestError} * bestError;
        const int code = bestNibble & 0x0F;
        const int at = 7 + (i - 2) / 2;
        if (i % 2 == 0) {
            block.bytes[at] = static_cast<std::uint8_t>(code << 4);  // high nibble first
        } else {
            block.bytes[at] = static_cast<std::uint8_t>(block.bytes[at] | code);
        }
        delta = std::clamp(delta * kAdaptation[code] / 256, 16, 65535);
        sample2 = sample1;
        sample1 = bestValue;
    }
    return block;
}

// Tries every predictor with a range of starting steps and keeps the least error.
EncodedBlock EncodeBlock(const std::int16_t* s) {
    EncodedBlock best;
    bool have = false;
    for (int predictor = 0; predictor < 7; ++predictor) {
        for (int delta = 16; delta <= 4096; delta += delta / 2) {
            EncodedBlock candidate = EncodeWith(s, predictor, delta);
            if (!have || candidate.error < best.error) {
                best = candidate;
                have = true;
            }
        }
    }
    return best;
}

std::vector<std::uint8_t> EncodeAdpcm(const std::vector<std::int16_t>& pcm) {
    const int blocks = (static_cast<int>(pcm.size()) + kSamplesPerBlock - 1) / kSamplesPerBlock;
    std::vector<std::int16_t> padded(pcm);
    padded.resize(static_cast<std::size_t>(blocks) * kSamplesPerBlock, 0);  // silence
    std::vector<std::uint8_t> data;
    for (int b = 0; b < blocks; ++b) {
        const EncodedBlock block = EncodeBlock(padded.data() + b * kSamplesPerBlock);
        data.insert(data.end(), block.bytes.begin(), block.bytes.end());
    }
    return data;
}

// ---------------------------------------------------------------------------------------------
// The RIFF WAVE file

constexpr std::size_t kFileSize = 61874;

class Writer {
public:
    void u16(unsigned v) {
        bytes_.push_back(static_cast<std::uint8_t>(v & 0xFF));
        bytes_.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    }
    void i16(int v) { u16(static_cast<unsigned>(v) & 0xFFFF); }
    void u32(std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    void tag(const char (&four)[5]) { bytes_.insert(bytes_.end(), four, four + 4); }
    void raw(const std::vector<std::uint8_t>& b) { bytes_.insert(bytes_.end(), b.begin(), b.end()); }
    std::vector<std::uint8_t>& bytes() { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

std::vector<std::uint8_t> MakeWave(const std::vector<std::uint8_t>& data) {
    constexpr std::uint32_t kFmtSize = 50;
    constexpr std::uint32_t kFactSize = 4;
    constexpr std::size_t kFixed = 12 + (8 + kFmtSize) + (8 + kFactSize) + 8 + 8;  // + LIST, data
    constexpr std::size_t kListOverhead = 4 + 8;  // "INFO", then the ICMT chunk header
    const std::size_t listSize = kFileSize - kFixed - data.size();
    const std::size_t commentSize = listSize - kListOverhead;

    Writer w;
    w.tag("RIFF");
    w.u32(static_cast<std::uint32_t>(kFileSize - 8));
    w.tag("WAVE");

    w.tag("fmt ");
    w.u32(kFmtSize);
    w.u16(2);  // Microsoft ADPCM
    w.u16(1);
    w.u32(kRate);
    w.u32((kRate * kBlockAlign + kSamplesPerBlock / 2) / kSamplesPerBlock);
    w.u16(kBlockAlign);
    w.u16(4);
    w.u16(32);  // the extra bytes that follow
    w.u16(kSamplesPerBlock);
    w.u16(7);
    for (int i = 0; i < 7; ++i) {
        w.i16(kCoef1[i]);
        w.i16(kCoef2[i]);
    }

    w.tag("fact");
    w.u32(kFactSize);
    w.u32(kSamples);

    const std::string comment =
        "An electric train of six cars passing at 90 km/h, heard from 7 m beside jointed rail. "
        "Synthesised by tools/gen_sound.";
    std::vector<std::uint8_t> text(commentSize, 0);
    std::copy(comment.begin(), comment.end(), text.begin());
    w.tag("LIST");
    w.u32(static_cast<std::uint32_t>(listSize));
    w.tag("INFO");
    w.tag("ICMT");
    w.u32(static_cast<std::uint32_t>(commentSize));
    w.raw(text);

    w.tag("data");
    w.u32(static_cast<std::uint32_t>(data.size()));
    w.raw(data);
    return std::move(w.bytes());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: gen_sound <outdir>\n";
        return 2;
    }
    const std::vector<std::uint8_t> wave = MakeWave(EncodeAdpcm(Synthesise()));
    if (wave.size() != kFileSize) {
        std::cerr << "gen_sound: made " << wave.size() << " bytes, not " << kFileSize << "\n";
        return 1;
    }
    const std::filesystem::path out = std::filesystem::path(argv[1]) / "sound.wav";
    std::ofstream file(out, std::ios::binary);
    file.write(reinterpret_cast<const char*>(wave.data()), static_cast<std::streamsize>(wave.size()));
    if (!file) {
        std::cerr << "gen_sound: cannot write " << out << "\n";
        return 1;
    }
    return 0;
}
