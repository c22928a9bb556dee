// gen_cars: draws the five built-in car bitmaps of the formation and writes them as
// zantodib1.bmp ... zantodib5.bmp (100 x 25, 8 bits per pixel, bottom-up) into the given folder.
//
// The formation runs right to left and is put together from the cars 1 2 3 4 4 2 3 5 side by side,
// so every car shares one vertical layout (roof, window band, floor and bogies on the same rows) and
// the gangways meet at the joins. Car 1 leads with its cab on the left, car 5 trails with its cab
// on the right; 2, 3 and 4 are middle cars that differ in roof and windows.
//
// Usage: gen_cars <outdir>

#include <array>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>

#include "generator.h"

namespace {

using gen::Bytes;
using gen::Canvas;
using gen::draw_gangway;
using gen::draw_underfloor;
using gen::draw_ventilator;
using gen::draw_windows;
using gen::nose_edge;

constexpr int kWidth = 100;
constexpr int kHeight = 25;

// Palette indices. Index 0 is the black of the screen: everything not drawn stays 0.
enum Ink : std::uint8_t {
    Clear = 0,
    RoofLight,
    Roof,
    RoofDark,
    Cream,
    CreamShade,
    Crimson,
    CrimsonShade,
    Glass,
    GlassGlint,
    Underfloor,
    Steel,
    SteelLight,
    Headlamp,
    HeadlampOff,
    TailLamp,
    GreenStripe,
    Gangway,
    Pantograph,
    Insulator,
    InkCount
};

constexpr std::array<gen::Rgb, InkCount> kPalette{{
    {0, 0, 0},        // Clear
    {208, 210, 214},  // RoofLight
    {150, 152, 158},  // Roof
    {96, 98, 104},    // RoofDark
    {242, 228, 188},  // Cream
    {196, 178, 136},  // CreamShade
    {180, 24, 44},    // Crimson
    {112, 14, 28},    // CrimsonShade
    {44, 66, 98},     // Glass
    {150, 186, 214},  // GlassGlint
    {48, 48, 52},     // Underfloor
    {84, 86, 90},     // Steel
    {150, 152, 156},  // SteelLight
    {255, 250, 196},  // Headlamp
    {150, 140, 96},   // HeadlampOff
    {255, 48, 40},    // TailLamp
    {96, 176, 104},   // GreenStripe
    {64, 64, 68},     // Gangway
    {176, 178, 186},  // Pantograph
    {230, 230, 222},  // Insulator
}};

// The rows every car shares, top to bottom. Keeping them in one place is what makes the joins
// between cars line up.
namespace row {
constexpr int kRoofTop = 4;     // highlight line of the roof (the roof itself is row 5)
constexpr int kGutter = 6;      // darker lower edge of the roof
constexpr int kLetterboard = 7; // cream strip above the windows
constexpr int kBandTop = 8;     // crimson window band: 8..13, windows in 9..12
constexpr int kWindowTop = 9;
constexpr int kWindowBottom = 12;
constexpr int kBandBottom = 13;
constexpr int kLowerTop = 14;   // cream lower body: 14..16
constexpr int kLowerBottom = 16;
constexpr int kSkirtStripe = 17;
constexpr int kBodyBottom = 18; // shadowed sill
constexpr int kUnderfloor = 19;
constexpr int kBogieFrame = 20;
constexpr int kWheelTop = 21;   // wheels 21..24, touching the bottom row
}  // namespace row

// Front-end profile of the cab: for each row from the roof down, the first column of the body.
// The roof slopes down into a raked windscreen and a rounded nose.
constexpr int kCabRows = row::kBodyBottom - row::kRoofTop + 1;
constexpr std::array<int, kCabRows> kNoseEdge{
    10, 8, 7, 6,     // roof and letterboard: rounded top of the cab
    5, 4, 3, 3, 2,   // band and windscreen, raked back
    1, 1, 1, 1, 1,   // nose
    2                // rounded sill
};

// Cream body with the crimson window band and skirt stripe.
constexpr std::array<gen::Band, 5> kSides{{
    {row::kLetterboard, row::kLetterboard, Cream},
    {row::kBandTop, row::kBandBottom, Crimson},
    {row::kLowerTop, row::kLowerBottom, Cream},
    {row::kSkirtStripe, row::kSkirtStripe, Crimson},
    {row::kBodyBottom, row::kBodyBottom, CrimsonShade},
}};

// The bogie centres are the same under every car, 16 columns in from its ends, so the wheels
// keep a rhythm. Wheels four rows high on axles 7 columns apart.
const gen::CarStyle kStyle{
    Clear, RoofLight, Roof, RoofDark, Glass, GlassGlint, Underfloor, Steel, SteelLight, Gangway,
    row::kRoofTop, row::kGutter, row::kWindowTop, row::kWindowBottom, row::kBandTop, row::kLowerBottom,
    row::kBodyBottom, row::kUnderfloor, row::kBogieFrame, row::kWheelTop,
    kSides, kNoseEdge,
    gen::BogieShape{7, 4, 2, 1, 1, false}, 16, false,
};

// ---- parts of these cars ------------------------------------------------------------------

// A passenger door: seams down its edges and a tall narrow window.
void draw_door(Canvas& c, int x0) {
    constexpr int kDoorWidth = 5;
    int x1 = x0 + kDoorWidth - 1;
    c.fill(x0, row::kBandTop, x1, row::kLowerBottom, Cream);
    c.fill(x0, row::kBandTop, x0, row::kBodyBottom - 1, CreamShade);
    c.fill(x1, row::kBandTop, x1, row::kBodyBottom - 1, CreamShade);
    c.pane(x0 + 1, row::kWindowTop, x1 - 1, row::kWindowBottom + 1);
    c.hline(x0 + 1, x1 - 1, row::kSkirtStripe, Crimson);
}

// Equipment boxes hung under the floor between the bogies.
void draw_equipment_box(Canvas& c, int x0, int x1) {
    c.fill(x0, row::kUnderfloor, x1, row::kBogieFrame + 1, Underfloor);
    c.fill(x0, row::kBogieFrame, x0, row::kBogieFrame + 1, Steel);
    c.fill(x1, row::kBogieFrame, x1, row::kBogieFrame + 1, Steel);
}

// A long flat cooling unit on the roof.
void draw_cooler(Canvas& c, int x0, int x1) {
    c.hline(x0, x1, row::kRoofTop - 1, RoofLight);
    c.hline(x0 + 1, x1 - 1, row::kRoofTop - 2, Roof);
}

// A raised pantograph centred on `centre`: the collector shoe on top of its frame, the arms
// spreading down to the base frame on its insulators.
void draw_pantograph(Canvas& c, int centre) {
    c.hline(centre - 5, centre + 5, 0, Pantograph);
    for (int side : {-1, 1}) {
        c.put(centre + side * 1, 1, Pantograph);
        c.put(centre + side * 2, 2, Pantograph);
        c.put(centre + side * 3, 3, Pantograph);
        c.put(centre + side * 5, 3, Insulator);
    }
    c.hline(centre - 2, centre + 2, 3, RoofDark);
}

// ---- the cars ----------------------------------------------------------------------------

// A cab car drawn with its cab on the logical left. `leading` lights the headlamps white;
// otherwise the tail lamps show red and the headlamp is dark.
void draw_cab_car(Canvas& c, bool leading) {
    gen::draw_cab_body(c);
    // Raked windscreen: two pixels of glass along the front edge of the window band.
    for (int y = row::kWindowTop; y <= row::kWindowBottom; ++y) {
        c.put(nose_edge(c, y), y, Glass);
        c.put(nose_edge(c, y) + 1, y, Glass);
        c.put(nose_edge(c, y) + 2, y, Glass);
    }
    c.put(nose_edge(c, row::kWindowTop) + 1, row::kWindowTop, GlassGlint);
    c.put(nose_edge(c, row::kWindowTop) + 2, row::kWindowTop, GlassGlint);
    gen::draw_headlamp_housing(c, 11, 15, Cream, CreamShade, leading ? Headlamp : HeadlampOff);
    // Marker lamps low on the nose: white ahead, red behind.
    const Ink marker = leading ? Headlamp : TailLamp;
    c.put(nose_edge(c, row::kLowerTop + 1), row::kLowerTop + 1, marker);
    c.put(nose_edge(c, row::kLowerTop + 1) + 1, row::kLowerTop + 1, marker);
    // Driver's side window and the crew door.
    c.pane(9, row::kWindowTop, 11, row::kWindowBottom);
    c.fill(13, row::kBandTop, 16, row::kLowerBottom, Cream);
    c.fill(13, row::kBandTop, 13, row::kBodyBottom - 1, CreamShade);
    c.fill(16, row::kBandTop, 16, row::kBodyBottom - 1, CreamShade);
    c.pane(14, row::kWindowTop, 15, row::kWindowBottom);
    c.hline(14, 15, row::kSkirtStripe, Crimson);
    // Passenger part: one door at the far end by the gangway.
    draw_windows(c, 21, 10, 5, 7);
    draw_door(c, 92);
    draw_gangway(c, c.right());
    gen::draw_cab_running_gear(c, 10, 10, 3);
    draw_equipment_box(c, 30, 44);
    draw_equipment_box(c, 56, 66);
    draw_ventilator(c, 26);
    draw_ventilator(c, 46);
    draw_ventilator(c, 66);
    draw_ventilator(c, 84);
}

// Car 2: the motor car, with the pantograph over one end and heavy gear under the floor.
void draw_motor_car(Canvas& c) {
    gen::draw_middle_body(c);
    draw_door(c, 3);
    draw_windows(c, 10, 11, 5, 7);
    draw_door(c, 92);
    draw_equipment_box(c, 26, 40);
    draw_equipment_box(c, 44, 52);
    draw_equipment_box(c, 58, 72);
    draw_pantograph(c, 30);
    draw_ventilator(c, 52);
    draw_ventilator(c, 64);
    draw_ventilator(c, 76);
}

// Car 3: the first-class car: wider windows, fewer of them, one door and a green stripe.
void draw_first_class_car(Canvas& c) {
    gen::draw_middle_body(c);
    draw_door(c, 3);
    draw_windows(c, 11, 9, 7, 9);
    c.hline(10, gen::body_right(c), row::kLowerTop + 1, GreenStripe);
    c.fill(92, row::kWindowTop, 94, row::kWindowTop + 1, GlassGlint);  // frosted lavatory window
    draw_equipment_box(c, 32, 46);
    draw_equipment_box(c, 54, 62);
    draw_cooler(c, 20, 34);
    draw_cooler(c, 42, 56);
    draw_cooler(c, 64, 78);
}

// Car 4: a plain trailer car with a row of ventilators.
void draw_trailer_car(Canvas& c) {
    gen::draw_middle_body(c);
    draw_door(c, 3);
    draw_windows(c, 10, 11, 5, 7);
    draw_door(c, 92);
    draw_equipment_box(c, 34, 44);
    draw_equipment_box(c, 60, 64);
    for (int x = 14; x <= 82; x += 12) draw_ventilator(c, x);
}

// ---- the file ----------------------------------------------------------------------------

// BITMAPFILEHEADER + BITMAPINFOHEADER + 256 RGBQUADs + bottom-up rows (100 bytes, already
// a multiple of four).
Bytes encode_bmp(const Canvas& c) {
    constexpr std::uint32_t kColours = 256;
    constexpr std::uint32_t kBitsOffset = 14 + 40 + kColours * 4;
    const Bytes bits = gen::rows(c, 8, [](gen::Ink ink) { return Bytes{ink}; });
    const auto image_bytes = static_cast<std::uint32_t>(bits.size());
    Bytes out;
    gen::put_file_header(out, kBitsOffset + image_bytes, kBitsOffset);
    gen::put_info_header(out, c, 8, image_bytes, 0, 0);
    gen::put_colour_table(out, kPalette, kColours, true);
    out.insert(out.end(), bits.begin(), bits.end());
    return out;
}

// The order of the cars in one unit of the formation, leading car first.
constexpr std::array<int, 8> kFormation{1, 2, 3, 4, 4, 2, 3, 5};

// Every pair of cars that meets in the formation must join cleanly: the rear end column of
// one and the front end column of the next show the same gangway and coupler.
bool joins_line_up(const std::array<Canvas, 5>& cars) {
    for (std::size_t i = 0; i + 1 < kFormation.size(); ++i) {
        const Canvas& front = cars[static_cast<std::size_t>(kFormation[i] - 1)];
        const Canvas& back = cars[static_cast<std::size_t>(kFormation[i + 1] - 1)];
        const int y = gen::mismatched_row(front, back);
        if (y >= 0) {
            std::cerr << "gen_cars: cars " << kFormation[i] << " and " << kFormation[i + 1]
                      << " do not meet on row " << y << "\n";
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: gen_cars <outdir>\n";
        return 2;
    }
    const std::filesystem::path outdir = argv[1];

    std::array<Canvas, 5> cars{Canvas{kWidth, kHeight, kStyle}, Canvas{kWidth, kHeight, kStyle},
                               Canvas{kWidth, kHeight, kStyle}, Canvas{kWidth, kHeight, kStyle},
                               Canvas{kWidth, kHeight, kStyle, true}};
    draw_cab_car(cars[0], true);
    draw_motor_car(cars[1]);
    draw_first_class_car(cars[2]);
    draw_trailer_car(cars[3]);
    draw_cab_car(cars[4], false);
    if (!joins_line_up(cars)) return 1;

    for (std::size_t i = 0; i < cars.size(); ++i) {
        auto path = outdir / ("zantodib" + std::to_string(i + 1) + ".bmp");
        if (!gen::write_file(path, encode_bmp(cars[i]))) {
            std::cerr << "gen_cars: cannot write " << path.string() << "\n";
            return 1;
        }
    }
    return 0;
}
