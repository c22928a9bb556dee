// gen_example: writes the sample formation "kiha", a short diesel express railcar train of the
// 1960s in ivory and blue, into the given folder:
//
//   kiha.znd    the formation file: Shift-JIS (CP932) text with CR LF line ends, a title, a blank
//               line, the sound's DOS path and the four car bitmaps' DOS paths, leading car first
//   kiha1.bmp   leading car, cab on the left, 100 x 30, 12-byte core header, 8 bits, 256 RGBTRIPLEs
//   kiha2.bmp   middle car, 100 x 30, 40-byte info header, 4 bits, biClrUsed = the colours it uses
//   kiha3.bmp   short buffet car, 80 x 30, 40-byte info header, 24 bits, no colour table
//   kiha4.bmp   tail car, cab on the right, 100 x 30, 40-byte info header, 8 bits, biClrUsed 32
//   kiha.wav    the sound: 16-bit PCM, mono, 11025 Hz, 2.6 s, the train passing a listener by the
//               track: the throb of the underfloor engines and the clicks of the rail joints
//
// Every bitmap has the 14-byte file header, is stored bottom-up and has a black background. Every
// car is powered, so each one carries exhaust stacks on its roof and an engine under its floor.
// The formation file names the files by upper-case DOS paths under C:\WINDOWS\ZANTO\KIHA; the files
// themselves are written in lower case, which the path mapping finds case-blind.
//
// Everything is integer arithmetic with a generator of our own, so the bytes are the same with
// every compiler and optimisation level; a test compares them with examples/kiha/.
//
// Usage: gen_example <outdir>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "generator.h"

namespace {

using gen::Bytes;
using gen::Canvas;
using gen::draw_gangway;
using gen::draw_underfloor;
using gen::draw_ventilator;
using gen::draw_windows;
using gen::i64;
using gen::nose_edge;
using gen::put16;
using gen::put32;
using gen::u64;

// =============================================================================================
// The cars

constexpr int kHeight = 30;

// Palette indices. Index 0 is the black of the screen: everything not drawn stays 0.
enum Ink : std::uint8_t {
    Clear = 0,
    RoofLight,
    Roof,
    RoofDark,
    Ivory,
    IvoryShade,
    Blue,
    BlueShade,
    Glass,
    GlassGlint,
    Underfloor,
    Steel,
    SteelLight,
    Soot,
    Gangway,
    Headlamp,
    HeadlampOff,
    TailLamp,
    Frosted,
    InkCount
};

constexpr std::array<gen::Rgb, InkCount> kPalette{{
    {0, 0, 0},        // Clear
    {198, 200, 206},  // RoofLight
    {136, 138, 146},  // Roof
    {84, 86, 94},     // RoofDark
    {240, 236, 220},  // Ivory
    {190, 184, 164},  // IvoryShade
    {30, 68, 156},    // Blue
    {14, 34, 92},     // BlueShade
    {40, 58, 86},     // Glass
    {160, 192, 218},  // GlassGlint
    {46, 46, 50},     // Underfloor
    {90, 92, 96},     // Steel
    {158, 160, 164},  // SteelLight
    {74, 64, 58},     // Soot: the blackened tops of the exhaust stacks
    {62, 62, 66},     // Gangway
    {255, 248, 198},  // Headlamp
    {140, 132, 100},  // HeadlampOff
    {255, 52, 40},    // TailLamp
    {204, 210, 214},  // Frosted: the kitchen's windows
}};

// The short colour table of kiha4.bmp must hold every ink.
constexpr std::uint32_t kShortTable = 32;
static_assert(InkCount <= kShortTable);

// The rows every car shares, top to bottom, so the cars join on the same lines.
namespace row {
constexpr int kStackCap = 0;    // sooty tops of the exhaust stacks
constexpr int kStackTop = 1;    // stacks 1..3 stand on the roof
constexpr int kRoofTop = 4;     // highlight line of the roof (the roof itself is rows 5..6)
constexpr int kGutter = 7;      // darker lower edge of the roof
constexpr int kUpperTop = 8;    // ivory upper body: 8..15, windows in 10..14
constexpr int kWindowTop = 10;
constexpr int kWindowBottom = 14;
constexpr int kUpperBottom = 15;
constexpr int kLowerTop = 16;   // blue lower body: 16..21, an ivory line on 19
constexpr int kLine = 19;
constexpr int kLowerBottom = 21;
constexpr int kSill = 22;       // shadowed sill
constexpr int kUnderfloor = 23; // equipment hangs on 23..25
constexpr int kBogieFrame = 24;
constexpr int kWheelTop = 25;   // wheels 25..29, touching the bottom row
}  // namespace row

// Front profile of the cab: for each row from the roof down to the sill, the first column of the
// body. A nearly upright front with a rounded roof line.
constexpr int kCabRows = row::kSill - row::kRoofTop + 1;
constexpr std::array<int, kCabRows> kNoseEdge{
    7, 4, 3, 2,                 // roof, rounding down to the front
    2, 2, 1, 1, 1, 1, 1, 1,     // upper body with the windscreen
    1, 1, 1, 1, 1, 1,           // lower body
    2                           // rounded sill
};

// Ivory upper body around the windows, blue lower body with an ivory line, shadowed sill.
constexpr std::array<gen::Band, 4> kSides{{
    {row::kUpperTop, row::kUpperBottom, Ivory},
    {row::kLowerTop, row::kLowerBottom, Blue},
    {row::kLine, row::kLine, Ivory},
    {row::kSill, row::kSill, BlueShade},
}};

// Bogie centres 16 columns in from each end of a car. Wheels five rows high on axles 8 columns
// apart, coil springs between the axle boxes; panes glint on two rows.
const gen::CarStyle kStyle{
    Clear, RoofLight, Roof, RoofDark, Glass, GlassGlint, Underfloor, Steel, SteelLight, Gangway,
    row::kRoofTop, row::kGutter, row::kWindowTop, row::kWindowBottom, row::kWindowTop - 1, row::kLowerBottom,
    row::kSill, row::kUnderfloor, row::kBogieFrame, row::kWheelTop,
    kSides, kNoseEdge,
    gen::BogieShape{8, 5, 3, 2, 2, true}, 16, true,
};

// ---- parts of these cars ---------------------------------------------------------------------

// A folding passenger door: seams down its edges, a tall window, and the blue lower body
// continued over its bottom part.
void draw_door(Canvas& c, int x0) {
    constexpr int kDoorWidth = 5;
    const int x1 = x0 + kDoorWidth - 1;
    c.fill(x0, row::kUpperTop + 1, x1, row::kSill - 1, Ivory);
    c.fill(x0 + 1, row::kLowerTop + 1, x1 - 1, row::kLowerBottom, Blue);
    c.hline(x0 + 1, x1 - 1, row::kLine, Ivory);
    for (int x : {x0, x1}) {
        c.vline(x, row::kUpperTop + 1, row::kUpperBottom, IvoryShade);
        c.vline(x, row::kLowerTop, row::kSill - 1, BlueShade);
    }
    c.pane(x0 + 1, row::kWindowTop - 1, x1 - 1, row::kWindowBottom + 1);
    c.put(x0 + 2, row::kSill, Steel);  // the step below the door
}

// The underfloor diesel engine: a long box with its cooling grille, and the exhaust silencer.
void draw_engine(Canvas& c, int x0, int x1) {
    c.fill(x0, row::kUnderfloor, x1, row::kWheelTop, Underfloor);
    c.vline(x0, row::kBogieFrame, row::kWheelTop, Steel);
    c.vline(x1, row::kBogieFrame, row::kWheelTop, Steel);
    for (int x = x0 + 2; x <= x0 + 8 && x < x1; x += 2) c.vline(x, row::kBogieFrame, row::kWheelTop, Steel);
    c.hline(x0 + 10, x1 - 2, row::kBogieFrame, SteelLight);  // the cylinder block's top edge
}

// A rounded fuel tank.
void draw_fuel_tank(Canvas& c, int x0, int x1) {
    c.hline(x0, x1, row::kUnderfloor, Underfloor);
    c.hline(x0, x1, row::kBogieFrame, Steel);
    c.hline(x0 + 1, x1 - 1, row::kWheelTop, Steel);
    c.hline(x0 + 1, x1 - 1, row::kBogieFrame, SteelLight);
}

// A pair of exhaust stacks standing on the roof, blackened at the top.
void draw_stacks(Canvas& c, int x) {
    for (int s : {x, x + 4}) {
        c.fill(s, row::kStackTop, s + 1, row::kRoofTop - 1, RoofDark);
        c.put(s, row::kStackTop + 1, Roof);
        c.hline(s, s + 1, row::kStackCap, Soot);
    }
    c.hline(x - 1, x + 6, row::kRoofTop - 1, RoofDark);  // the base plate
}

// ---- the cars --------------------------------------------------------------------------------

// A cab car drawn with its cab on the logical left. `leading` lights the headlamp and the lower
// lamps white; otherwise the headlamp is dark and the lower lamps show red.
void draw_cab_car(Canvas& c, bool leading) {
    gen::draw_cab_body(c);
    // The blue of the lower body sweeps up the front to a point under the windscreen.
    c.vline(nose_edge(c, row::kUpperBottom), row::kUpperBottom - 1, row::kUpperBottom, Blue);
    c.put(nose_edge(c, row::kUpperBottom) + 1, row::kUpperBottom, Blue);
    // The windscreen, seen edge on along the front.
    for (int y = row::kWindowTop - 1; y <= row::kWindowBottom - 1; ++y) {
        c.put(nose_edge(c, y), y, Glass);
        c.put(nose_edge(c, y) + 1, y, Glass);
    }
    c.put(nose_edge(c, row::kWindowTop), row::kWindowTop - 1, GlassGlint);
    gen::draw_headlamp_housing(c, 8, 13, Ivory, IvoryShade, leading ? Headlamp : HeadlampOff);
    // Lamps low on the front: white ahead, red behind.
    const Ink marker = leading ? Headlamp : TailLamp;
    c.put(nose_edge(c, row::kLowerTop + 1), row::kLowerTop + 1, marker);
    c.put(nose_edge(c, row::kLowerTop + 1), row::kLowerTop + 2, marker);
    // Driver's side window, then the passenger door right behind the cab.
    c.pane(5, row::kWindowTop, 8, row::kWindowBottom - 1);
    c.vline(10, row::kUpperTop + 1, row::kUpperBottom, IvoryShade);  // the cab's rear wall seam
    c.vline(10, row::kLowerTop, row::kSill - 1, BlueShade);
    draw_door(c, 12);
    // Passenger windows, the rear door, the gangway.
    draw_windows(c, 20, 10, 5, 7);
    draw_door(c, 91);
    draw_gangway(c, c.right());
    // Skirt under the front with the coupler, the underfloor, the bogies and the engine.
    gen::draw_cab_running_gear(c, 9, 8, 2);
    draw_engine(c, 32, 50);
    draw_fuel_tank(c, 56, 66);
    draw_stacks(c, 44);
    draw_ventilator(c, 22);
    draw_ventilator(c, 32);
    draw_ventilator(c, 60);
    draw_ventilator(c, 72);
    draw_ventilator(c, 84);
}

// Car 2: a middle car with a door at each end and a long row of windows.
void draw_middle_car(Canvas& c) {
    gen::draw_middle_body(c);
    draw_door(c, 3);
    draw_windows(c, 11, 11, 5, 7);
    draw_door(c, 92);
    draw_engine(c, 30, 48);
    draw_fuel_tank(c, 54, 64);
    draw_stacks(c, 46);
    for (int x : {14, 24, 34, 62, 72, 82}) draw_ventilator(c, x);
}

// Car 3: a short buffet car: one door, a few wide windows for the seats and small frosted
// windows for the kitchen at the far end.
void draw_buffet_car(Canvas& c) {
    gen::draw_middle_body(c);
    draw_door(c, 3);
    draw_windows(c, 11, 5, 7, 9);
    for (int x : {57, 62, 67}) c.fill(x, row::kWindowTop, x + 2, row::kWindowTop + 2, Frosted);
    c.fill(72, row::kWindowTop, 75, row::kWindowBottom, Glass);  // the kitchen's service window
    c.put(72, row::kWindowTop, GlassGlint);
    draw_engine(c, 26, 42);
    draw_fuel_tank(c, 46, 54);
    draw_stacks(c, 30);
    c.fill(58, row::kRoofTop - 2, 62, row::kRoofTop - 1, Roof);  // the kitchen's vent hood
    c.hline(59, 61, row::kRoofTop - 2, RoofLight);
    for (int x : {14, 44, 68}) draw_ventilator(c, x);
}

// Every pair of cars that meets in the formation must join cleanly: the rear end column of one
// and the front end column of the next show the same gangway and coupler.
bool joins_line_up(const std::vector<Canvas>& cars) {
    for (std::size_t i = 0; i + 1 < cars.size(); ++i) {
        const int y = gen::mismatched_row(cars[i], cars[i + 1]);
        if (y >= 0) {
            std::cerr << "gen_example: cars " << i + 1 << " and " << i + 2 << " do not meet on row " << y << "\n";
            return false;
        }
    }
    return true;
}

// ---- the bitmap files -------------------------------------------------------------------------

// 72 dots an inch.
constexpr std::uint32_t kPelsPerMetre = 2835;

// 14-byte file header, 12-byte core header, 256 RGBTRIPLEs, 8-bit rows.
Bytes encode_core8(const Canvas& c) {
    constexpr std::uint32_t kColours = 256;
    const Bytes bits = gen::rows(c, 8, [](gen::Ink ink) { return Bytes{ink}; });
    const std::uint32_t offset = 14 + 12 + kColours * 3;
    Bytes out;
    gen::put_file_header(out, offset + static_cast<std::uint32_t>(bits.size()), offset);
    put32(out, 12);                                   // bcSize
    put16(out, static_cast<std::uint32_t>(c.width()));  // bcWidth
    put16(out, kHeight);                              // bcHeight: positive, bottom-up
    put16(out, 1);                                    // bcPlanes
    put16(out, 8);                                    // bcBitCount
    gen::put_colour_table(out, kPalette, kColours, false);
    out.insert(out.end(), bits.begin(), bits.end());
    return out;
}

// 14-byte file header, 40-byte info header, an 8-bit colour table of `colours` RGBQUADs (the inks
// first, then black), 8-bit rows.
Bytes encode_info8(const Canvas& c, std::uint32_t colours) {
    const Bytes bits = gen::rows(c, 8, [](gen::Ink ink) { return Bytes{ink}; });
    const std::uint32_t offset = 14 + 40 + colours * 4;
    Bytes out;
    gen::put_file_header(out, offset + static_cast<std::uint32_t>(bits.size()), offset);
    gen::put_info_header(out, c, 8, static_cast<std::uint32_t>(bits.size()), colours, kPelsPerMetre);
    gen::put_colour_table(out, kPalette, colours, true);
    out.insert(out.end(), bits.begin(), bits.end());
    return out;
}

// 14-byte file header, 40-byte info header, a table of only the inks the car uses (black first),
// 4-bit rows. Gives an empty result when the car uses more than 16 inks.
Bytes encode_info4(const Canvas& c) {
    std::array<bool, InkCount> used{};
    used[Clear] = true;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < c.width(); ++x) used[c.at(x, y)] = true;
    std::array<std::uint8_t, InkCount> local{};
    std::vector<Ink> table;
    for (std::size_t i = 0; i < used.size(); ++i) {
        if (!used[i]) continue;
        local[i] = static_cast<std::uint8_t>(table.size());
        table.push_back(static_cast<Ink>(i));
    }
    if (table.size() > 16) return {};
    const Bytes bits = gen::rows(c, 4, [&](gen::Ink ink) { return Bytes{local[ink]}; });
    const auto colours = static_cast<std::uint32_t>(table.size());
    const std::uint32_t offset = 14 + 40 + colours * 4;
    Bytes out;
    gen::put_file_header(out, offset + static_cast<std::uint32_t>(bits.size()), offset);
    gen::put_info_header(out, c, 4, static_cast<std::uint32_t>(bits.size()), colours, kPelsPerMetre);
    for (Ink ink : table) out.insert(out.end(), {kPalette[ink].b, kPalette[ink].g, kPalette[ink].r, 0});
    out.insert(out.end(), bits.begin(), bits.end());
    return out;
}

// 14-byte file header, 40-byte info header, no colour table, 24-bit rows (blue, green, red).
Bytes encode_info24(const Canvas& c) {
    const Bytes bits = gen::rows(c, 24, [](gen::Ink ink) { return Bytes{kPalette[ink].b, kPalette[ink].g, kPalette[ink].r}; });
    const std::uint32_t offset = 14 + 40;
    Bytes out;
    gen::put_file_header(out, offset + static_cast<std::uint32_t>(bits.size()), offset);
    gen::put_info_header(out, c, 24, static_cast<std::uint32_t>(bits.size()), 0, kPelsPerMetre);
    out.insert(out.end(), bits.begin(), bits.end());
    return out;
}

// =============================================================================================
// The sound
//
// The scene: a listener stands 6 m beside a straight track with jointed rail (25 m rails, a joint
// right in front of the listener). The four cars run past at 108 km/h, the front passing the
// listener 1 s into the sound. Each car's engine throbs under its floor: a train of firing pulses
// (six cylinders, one of them firing a little harder, so the tone pulses) through two resonances,
// with a breath of exhaust noise on each pulse; the four engines run at slightly different speeds,
// so they beat. Every axle clicks as it rolls over a rail joint. Each source is heard with a gain
// that falls with its distance, and the engines' pitch rises on the approach and falls after it.
// A fade-out at the end lets the last cars go.

constexpr int kRate = 11025;
constexpr int kSamples = kRate * 26 / 10;  // 2.6 s
constexpr i64 kPeak = 22000;

// Lengths in millimetres, times in samples, speeds in 1/1024 mm per sample.
constexpr i64 kSpeedQ = 30000 * 1024 / kRate;   // the train: 30 m/s
constexpr i64 kSoundQ = 340000 * 1024 / kRate;  // sound in air: 340 m/s
constexpr i64 kLateral = 6000;                  // the listener's distance from the track
constexpr i64 kFrontPassesAt = kRate;           // the front is abreast of the listener after 1 s
constexpr i64 kRail = 25000;                    // rail length: a joint every 25 m

// Car lengths along the track, front to back: 20 m, 20 m, 16 m (the short buffet car), 20 m.
constexpr std::array<i64, 4> kCarLength{20000, 20000, 16000, 20000};

// Where the front of the train is at sample t, measured along the track from the listener
// (negative before it passes), in millimetres.
i64 front_at(i64 t) { return (t - kFrontPassesAt) * kSpeedQ / 1024; }

i64 distance(i64 along) { return gen::isqrt(static_cast<u64>(along * along + kLateral * kLateral)); }

// Gain of a source at `dist` mm, Q12: 1.0 at the lateral distance.
i64 gain(i64 dist) { return kLateral * 4096 / dist; }

// cos(2 pi k / n) in Q30, by a Taylor series on x in [0, pi/4] after folding by symmetry.
i64 cos_turn(i64 k, i64 n) {
    constexpr i64 kOne = i64{1} << 30;
    constexpr i64 kTwoPi = 6746518852;  // 2 pi * 2^30
    k %= n;
    if (k < 0) k += n;
    // Fold into the first half turn, then the first quarter.
    if (2 * k > n) k = n - k;
    bool negate = false;
    if (4 * k > n) {
        k = n - 2 * k;  // cos(pi - x) = -cos(x), counted in half steps
        negate = true;
        n *= 2;
    }
    const i64 x = kTwoPi * k / n;
    const i64 x2 = (x * x) >> 30;
    i64 term = kOne;
    i64 sum = kOne;
    for (int j = 1; j <= 9; ++j) {
        term = -((term * x2) >> 30) / ((2 * j - 1) * (2 * j));
        sum += term;
    }
    return negate ? -sum : sum;
}

// Our own generator: xorshift32, the same sequence everywhere.
class Random {
public:
    explicit Random(std::uint32_t seed) : state_(seed) {}
    std::uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // A value in [-32768, 32767].
    i64 noise() { return static_cast<i64>(next() >> 16) - 32768; }

private:
    std::uint32_t state_;
};

// A two-pole resonator at `hertz` with a pole radius of r/16384: y = x + a1 y1 - a2 y2.
class Resonator {
public:
    Resonator(i64 hertz, i64 r) : a1_(2 * r * cos_turn(hertz, kRate) >> 30), a2_(r * r >> 14) {}
    i64 step(i64 x) {
        const i64 y = x + ((a1_ * y1_ - a2_ * y2_) >> 14);
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    i64 a1_, a2_;
    i64 y1_ = 0, y2_ = 0;
};

// A one-pole low-pass with a coefficient of k/256.
class LowPass {
public:
    explicit LowPass(i64 k) : k_(k) {}
    i64 step(i64 x) {
        y_ += (x - y_) * k_ / 256;
        return y_;
    }

private:
    i64 k_;
    i64 y_ = 0;
};

void scale_to_peak(std::vector<i64>& v, i64 peak) {
    i64 max = 1;
    for (i64 s : v) max = std::max(max, s < 0 ? -s : s);
    for (i64& s : v) s = s * peak / max;
}

// The engine of one car: `offset` mm behind the train's front, firing `centi_hertz` / 100 times a
// second as heard at rest.
std::vector<i64> engine(i64 offset, i64 centi_hertz, std::uint32_t seed) {
    // Relative strengths of the six cylinders' firings, Q8: the uneven pattern gives the throb.
    constexpr std::array<i64, 6> kFiring{256, 150, 200, 140, 220, 160};
    Random random(seed);
    Resonator body(95, 16250);    // the deep boom of the engine
    Resonator bark(260, 15900);   // the exhaust's bark
    LowPass breath(60);
    std::vector<i64> out(kSamples);
    u64 phase = 0;                // Q32 fraction of the firing period
    std::size_t cylinder = 0;
    i64 puff = 0;                 // the decaying exhaust noise after a firing, Q8
    for (i64 t = 0; t < kSamples; ++t) {
        const i64 along = front_at(t) - offset;
        const i64 dist = distance(along);
        // Heard pitch: c / (c + v cos), cos = along / dist; exact in integers.
        const i64 c_dist = kSoundQ * dist;
        const i64 shift_q16 = (c_dist << 16) / (c_dist + kSpeedQ * along);
        const u64 step = static_cast<u64>((centi_hertz << 32) / (100 * kRate) * shift_q16 >> 16);
        phase += step;
        i64 impulse = 0;
        if (phase >> 32) {
            phase &= 0xFFFFFFFFu;
            impulse = kFiring[cylinder] * 64;
            puff = kFiring[cylinder];
            cylinder = (cylinder + 1) % kFiring.size();
        }
        puff = puff * 250 / 256;
        const i64 hiss = breath.step(random.noise()) * puff / 256;
        const i64 s = body.step(impulse * 3) / 4 + bark.step(impulse) / 3 + hiss / 2;
        out[static_cast<std::size_t>(t)] = s * gain(dist) / 4096;
    }
    return out;
}

// The clicks of every axle over the rail joints near the listener.
std::vector<i64> joint_clicks(Random& random) {
    // Axles within a car, mm from its front: two bogies of two axles each, 1.05 m from their
    // centres, the bogies 2.5 m in from the ends.
    std::vector<i64> axles;
    i64 car_front = 0;
    for (i64 length : kCarLength) {
        for (i64 centre : {car_front + 2500, car_front + length - 2500}) {
            axles.push_back(centre - 1050);
            axles.push_back(centre + 1050);
        }
        car_front += length;
    }
    std::vector<i64> excitation(kSamples);
    for (i64 joint = -2 * kRail; joint <= 2 * kRail; joint += kRail) {
        const i64 dist = distance(joint);
        const i64 delay = dist * 1024 / kSoundQ;
        for (i64 axle : axles) {
            // The sample at which the axle reaches the joint: front_at(t) - axle == joint.
            const i64 t = kFrontPassesAt + (joint + axle) * 1024 / kSpeedQ + delay;
            if (t < 0 || t + 80 >= kSamples) continue;
            // A sharp knock, then a short rattle of noise.
            const i64 strength = gain(dist) * (28 + static_cast<i64>(random.next() % 8)) / 32;
            excitation[static_cast<std::size_t>(t)] += strength * 8;
            for (i64 k = 1; k < 80; ++k)
                excitation[static_cast<std::size_t>(t + k)] += random.noise() * strength / 4096 * (80 - k) / 320;
        }
    }
    Resonator ring(1150, 15600);
    Resonator clank(430, 15200);
    std::vector<i64> out(kSamples);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const i64 x = excitation[i];
        out[i] = ring.step(x) / 3 + clank.step(x) / 2 + x;
    }
    return out;
}

// The rumble of the wheels on the rail: low noise, loudest where the cars are nearest.
std::vector<i64> rumble(Random& random) {
    LowPass first(24), second(24);
    i64 total = 0;
    for (i64 l : kCarLength) total += l;
    std::vector<i64> out(kSamples);
    for (i64 t = 0; t < kSamples; ++t) {
        // The nearest point of the train to the listener.
        const i64 front = front_at(t);
        const i64 nearest = front < 0 ? front : (front - total > 0 ? front - total : 0);
        const i64 g = gain(distance(nearest));
        out[static_cast<std::size_t>(t)] = second.step(first.step(random.noise())) * g / 4096;
    }
    return out;
}

std::vector<std::int16_t> synthesise() {
    std::vector<i64> mix(kSamples);
    auto add = [&](std::vector<i64> part, i64 peak) {
        scale_to_peak(part, peak);
        for (std::size_t i = 0; i < mix.size(); ++i) mix[i] += part[i];
    };
    // The engines sit under the middle of each car.
    std::vector<i64> engines(kSamples);
    constexpr std::array<i64, 4> kEngineHz{7900, 8260, 7640, 8080};
    i64 car_front = 0;
    for (std::size_t car = 0; car < kCarLength.size(); ++car) {
        const std::vector<i64> e =
            engine(car_front + kCarLength[car] / 2, kEngineHz[car], 0x9E3779B9u + static_cast<std::uint32_t>(car) * 7919u);
        for (std::size_t i = 0; i < engines.size(); ++i) engines[i] += e[i];
        car_front += kCarLength[car];
    }
    Random random(0x4B494841u);  // "KIHA"
    add(std::move(engines), 20000);
    add(joint_clicks(random), 16000);
    add(rumble(random), 5000);
    // Take out the offset that the one-sided pulses leave: y = x - x1 + 0.995 y1.
    i64 x1 = 0, y1 = 0;
    for (i64& s : mix) {
        const i64 y = s - x1 + y1 * 1019 / 1024;
        x1 = s;
        s = y1 = y;
    }
    // A short fade-in against a click at the start, and the fade-out over the last 0.7 s.
    constexpr i64 kFadeIn = kRate / 50;
    constexpr i64 kFadeOut = kRate * 7 / 10;
    for (i64 t = 0; t < kSamples; ++t) {
        i64& s = mix[static_cast<std::size_t>(t)];
        if (t < kFadeIn) s = s * t / kFadeIn;
        const i64 left = kSamples - t;
        if (left < kFadeOut) s = s * left * left / (kFadeOut * kFadeOut);
    }
    scale_to_peak(mix, kPeak);
    std::vector<std::int16_t> pcm(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i) pcm[i] = static_cast<std::int16_t>(mix[i]);
    return pcm;
}

// RIFF WAVE: "fmt " chunk for PCM (format tag 1), mono, 11025 Hz, 16 bits, then "data".
Bytes make_wave(const std::vector<std::int16_t>& pcm) {
    const auto data_bytes = static_cast<std::uint32_t>(pcm.size() * 2);
    Bytes out;
    auto tag = [&](const char* s) { out.insert(out.end(), s, s + 4); };
    tag("RIFF");
    put32(out, 4 + 8 + 16 + 8 + data_bytes);
    tag("WAVE");
    tag("fmt ");
    put32(out, 16);
    put16(out, 1);              // wFormatTag: PCM
    put16(out, 1);              // nChannels
    put32(out, kRate);          // nSamplesPerSec
    put32(out, kRate * 2);      // nAvgBytesPerSec
    put16(out, 2);              // nBlockAlign
    put16(out, 16);             // wBitsPerSample
    tag("data");
    put32(out, data_bytes);
    for (std::int16_t s : pcm) put16(out, static_cast<std::uint16_t>(s));
    return out;
}

// =============================================================================================
// The formation file

// "急行気動車 キハ (サンプル)" in CP932.
constexpr std::array<std::uint8_t, 26> kTitle{
    0x8B, 0x7D, 0x8D, 0x73, 0x8B, 0x43, 0x93, 0xAE, 0x8E, 0xD4,  // 急行気動車
    0x20,                                                        // blank
    0x83, 0x4C, 0x83, 0x6E,                                      // キハ
    0x20, 0x28,                                                  // " ("
    0x83, 0x54, 0x83, 0x93, 0x83, 0x76, 0x83, 0x8B,              // サンプル
    0x29,                                                        // ")"
};

constexpr const char* kFolder = "C:\\WINDOWS\\ZANTO\\KIHA\\";

Bytes make_formation(std::size_t cars) {
    Bytes out(kTitle.begin(), kTitle.end());
    auto line = [&](const std::string& s) {
        out.insert(out.end(), s.begin(), s.end());
        out.push_back('\r');
        out.push_back('\n');
    };
    line("");  // ends the title
    line("");  // an empty line: it does not count, so the sound is still line 2
    line(std::string(kFolder) + "KIHA.WAV");
    for (std::size_t i = 1; i <= cars; ++i) line(std::string(kFolder) + "KIHA" + std::to_string(i) + ".BMP");
    return out;
}

bool write_file(const std::filesystem::path& path, const Bytes& bytes) {
    if (gen::write_file(path, bytes)) return true;
    std::cerr << "gen_example: cannot write " << path.string() << "\n";
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: gen_example <outdir>\n";
        return 2;
    }
    const std::filesystem::path outdir = argv[1];

    std::vector<Canvas> cars{Canvas{100, kHeight, kStyle}, Canvas{100, kHeight, kStyle}, Canvas{80, kHeight, kStyle},
                             Canvas{100, kHeight, kStyle, true}};
    draw_cab_car(cars[0], true);
    draw_middle_car(cars[1]);
    draw_buffet_car(cars[2]);
    draw_cab_car(cars[3], false);
    if (!joins_line_up(cars)) return 1;

    const std::array<Bytes, 4> files{encode_core8(cars[0]), encode_info4(cars[1]), encode_info24(cars[2]),
                                     encode_info8(cars[3], kShortTable)};
    if (files[1].empty()) {
        std::cerr << "gen_example: car 2 uses more than 16 colours\n";
        return 1;
    }
    bool ok = true;
    for (std::size_t i = 0; i < files.size(); ++i)
        ok = write_file(outdir / ("kiha" + std::to_string(i + 1) + ".bmp"), files[i]) && ok;
    ok = write_file(outdir / "kiha.wav", make_wave(synthesise())) && ok;
    ok = write_file(outdir / "kiha.znd", make_formation(files.size())) && ok;
    return ok ? 0 : 1;
}
