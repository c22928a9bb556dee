// gen_cars: draws the five built-in car bitmaps of the formation and writes them as
// zantodib1.bmp ... zantodib5.bmp (100 x 25, 8 bits per pixel, bottom-up) into the given folder.
//
// The formation runs right to left and is put together from the cars 1 2 3 4 4 2 3 5 side by side,
// so every car shares one vertical layout (roof, window band, floor and bogies on the same rows) and
// the gangways meet at the joins. Car 1 leads with its cab on the left, car 5 trails with its cab
// on the right; 2, 3 and 4 are middle cars that differ in roof and windows.
//
// Usage: gen_cars <outdir>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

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

struct Rgb {
    std::uint8_t r, g, b;
};

constexpr std::array<Rgb, InkCount> kPalette{{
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
constexpr int kRoofTop = 4;     // highlight line of the roof
constexpr int kRoofMid = 5;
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

// Car body ends: one pixel of inset at each end leaves room for the gangway bellows.
constexpr int kBodyLeft = 1;
constexpr int kBodyRight = kWidth - 2;

// A 100 x 25 picture drawn in logical coordinates. A mirrored canvas flips x, so the tail car
// can be drawn with the same cab code as the leading car; the glass glint is placed after the
// flip, so light falls from the same side on every car.
class Canvas {
public:
    explicit Canvas(bool mirrored = false) : mirrored_(mirrored) { pixels_.fill(Clear); }

    void put(int x, int y, Ink ink) {
        if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return;
        pixels_[static_cast<std::size_t>(y * kWidth + physical_x(x))] = ink;
    }

    // Inclusive rectangle.
    void fill(int x0, int y0, int x1, int y1, Ink ink) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) put(x, y, ink);
    }

    void hline(int x0, int x1, int y, Ink ink) { fill(x0, y, x1, y, ink); }

    // A pane of glass with a glint on its physical top-left corner and a lighter top edge.
    void pane(int x0, int y0, int x1, int y1) {
        fill(x0, y0, x1, y1, Glass);
        int left = std::min(physical_x(x0), physical_x(x1));
        raw(left, y0, GlassGlint);
        if (x1 > x0) raw(left + 1, y0, GlassGlint);
    }

    const std::array<std::uint8_t, kWidth * kHeight>& pixels() const { return pixels_; }

private:
    int physical_x(int x) const { return mirrored_ ? kWidth - 1 - x : x; }
    void raw(int px, int y, Ink ink) { pixels_[static_cast<std::size_t>(y * kWidth + px)] = ink; }

    bool mirrored_;
    std::array<std::uint8_t, kWidth * kHeight> pixels_{};
};

// ---- parts shared by every car ------------------------------------------------------------

// Roof with rounded ends from `left` to `right`; the body below spans the same columns.
void draw_roof(Canvas& c, int left, int right) {
    c.hline(left + 2, right - 2, row::kRoofTop, RoofLight);
    c.hline(left + 1, right - 1, row::kRoofMid, Roof);
    c.hline(left, right, row::kGutter, RoofDark);
}

// Cream body with the crimson window band and skirt stripe, between two columns.
void draw_body_sides(Canvas& c, int left, int right) {
    c.hline(left, right, row::kLetterboard, Cream);
    c.fill(left, row::kBandTop, right, row::kBandBottom, Crimson);
    c.fill(left, row::kLowerTop, right, row::kLowerBottom, Cream);
    c.hline(left, right, row::kSkirtStripe, Crimson);
    c.hline(left, right, row::kBodyBottom, CrimsonShade);
}

// Gangway bellows and coupler standing out of a body end, so two cars join with a dark
// connection and a coupler bar between them.
void draw_gangway(Canvas& c, int x) {
    c.fill(x, row::kBandTop, x, row::kLowerBottom, Gangway);
    c.put(x, row::kUnderfloor, Steel);
}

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

// A row of side windows separated by pillars of band colour.
void draw_windows(Canvas& c, int first, int count, int width, int pitch) {
    for (int i = 0; i < count; ++i) {
        int x = first + i * pitch;
        c.pane(x, row::kWindowTop, x + width - 1, row::kWindowBottom);
    }
}

// Equipment boxes hung under the floor between the bogies.
void draw_underfloor(Canvas& c, int left, int right) {
    c.hline(left, right, row::kUnderfloor, Underfloor);
}

void draw_equipment_box(Canvas& c, int x0, int x1) {
    c.fill(x0, row::kUnderfloor, x1, row::kBogieFrame + 1, Underfloor);
    c.fill(x0, row::kBogieFrame, x0, row::kBogieFrame + 1, Steel);
    c.fill(x1, row::kBogieFrame, x1, row::kBogieFrame + 1, Steel);
}

// One bogie: a side frame over two wheelsets, centred on `centre`.
void draw_bogie(Canvas& c, int centre) {
    constexpr int kWheelBase = 7;  // distance between the two axles
    const int first_axle = centre - kWheelBase / 2;
    const int second_axle = first_axle + kWheelBase;
    for (int axle : {first_axle, second_axle}) {
        // A four-row wheel with rounded corners and a lit hub.
        c.hline(axle - 1, axle + 1, row::kWheelTop, Underfloor);
        c.fill(axle - 2, row::kWheelTop + 1, axle + 2, row::kWheelTop + 2, Underfloor);
        c.hline(axle - 1, axle + 1, row::kWheelTop + 3, Underfloor);
        c.put(axle - 2, row::kWheelTop + 2, Steel);
        c.put(axle + 2, row::kWheelTop + 2, Steel);
        c.hline(axle - 1, axle + 1, row::kWheelTop + 3, Steel);
        c.put(axle, row::kWheelTop + 1, SteelLight);
    }
    // Side frame with axle boxes over the hubs, and the bolster up to the car floor.
    c.hline(first_axle - 2, second_axle + 2, row::kBogieFrame, Steel);
    c.hline(first_axle + 1, second_axle - 1, row::kWheelTop, Steel);
    c.put(first_axle, row::kBogieFrame, SteelLight);
    c.put(second_axle, row::kBogieFrame, SteelLight);
    c.hline(centre - 1, centre + 1, row::kUnderfloor, Underfloor);
}

// A small mushroom ventilator sitting on the roof.
void draw_ventilator(Canvas& c, int x) {
    c.hline(x, x + 2, row::kRoofTop - 1, Roof);
    c.put(x + 1, row::kRoofTop - 1, RoofLight);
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

// Columns of the two bogie centres, the same under every car so the wheels keep a rhythm.
constexpr int kFrontBogie = 16;
constexpr int kRearBogie = kWidth - 1 - kFrontBogie;

// A middle car body with gangways at both ends and doors near each end.
void draw_middle_body(Canvas& c) {
    draw_roof(c, kBodyLeft, kBodyRight);
    draw_body_sides(c, kBodyLeft, kBodyRight);
    draw_gangway(c, 0);
    draw_gangway(c, kWidth - 1);
    draw_underfloor(c, kBodyLeft + 2, kBodyRight - 2);
    draw_bogie(c, kFrontBogie);
    draw_bogie(c, kRearBogie);
}

// Front-end profile of the cab: for each row from the roof down, the first column of the body.
// The roof slopes down into a raked windscreen and a rounded nose.
constexpr int kCabRows = row::kBodyBottom - row::kRoofTop + 1;
constexpr std::array<int, kCabRows> kNoseEdge{
    10, 8, 7, 6,     // roof and letterboard: rounded top of the cab
    5, 4, 3, 3, 2,   // band and windscreen, raked back
    1, 1, 1, 1, 1,   // nose
    2                // rounded sill
};

int nose_edge(int y) { return kNoseEdge[static_cast<std::size_t>(y - row::kRoofTop)]; }

// A cab car drawn with its cab on the logical left. `leading` lights the headlamps white;
// otherwise the tail lamps show red and the headlamp is dark.
void draw_cab_car(Canvas& c, bool leading) {
    // Body, then cut the nose profile out of the front.
    draw_roof(c, kBodyLeft, kBodyRight);
    draw_body_sides(c, kBodyLeft, kBodyRight);
    for (int y = row::kRoofTop; y <= row::kBodyBottom; ++y)
        for (int x = 0; x < nose_edge(y); ++x) c.put(x, y, Clear);
    // The roof curves down the front: its highlight follows the profile.
    for (int y = row::kRoofTop; y <= row::kGutter; ++y) {
        c.put(nose_edge(y), y, RoofLight);
        c.put(nose_edge(y) + 1, y, y == row::kGutter ? Roof : RoofLight);
    }
    // Raked windscreen: two pixels of glass along the front edge of the window band.
    for (int y = row::kWindowTop; y <= row::kWindowBottom; ++y) {
        c.put(nose_edge(y), y, Glass);
        c.put(nose_edge(y) + 1, y, Glass);
        c.put(nose_edge(y) + 2, y, Glass);
    }
    c.put(nose_edge(row::kWindowTop) + 1, row::kWindowTop, GlassGlint);
    c.put(nose_edge(row::kWindowTop) + 2, row::kWindowTop, GlassGlint);
    // Headlamp housing on the front of the roof, lens facing forward.
    const Ink headlamp = leading ? Headlamp : HeadlampOff;
    c.hline(11, 15, 2, Cream);
    c.hline(10, 16, 3, CreamShade);
    c.hline(11, 15, 3, Cream);
    c.put(10, 2, headlamp);
    c.put(9, 3, headlamp);
    // Marker lamps low on the nose: white ahead, red behind.
    const Ink marker = leading ? Headlamp : TailLamp;
    c.put(nose_edge(row::kLowerTop + 1), row::kLowerTop + 1, marker);
    c.put(nose_edge(row::kLowerTop + 1) + 1, row::kLowerTop + 1, marker);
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
    draw_gangway(c, kWidth - 1);
    // Skirt under the nose with the coupler, the underfloor and the bogies.
    c.hline(3, 10, row::kUnderfloor, Underfloor);
    c.hline(4, 10, row::kBogieFrame, Underfloor);
    c.put(3, row::kBogieFrame, Steel);
    c.hline(0, 2, row::kUnderfloor, Steel);
    draw_underfloor(c, 9, kBodyRight - 2);
    draw_bogie(c, kFrontBogie + 3);
    draw_bogie(c, kRearBogie);
    draw_equipment_box(c, 30, 44);
    draw_equipment_box(c, 56, 66);
    draw_ventilator(c, 26);
    draw_ventilator(c, 46);
    draw_ventilator(c, 66);
    draw_ventilator(c, 84);
}

// Car 2: the motor car, with the pantograph over one end and heavy gear under the floor.
void draw_motor_car(Canvas& c) {
    draw_middle_body(c);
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
    draw_middle_body(c);
    draw_door(c, 3);
    draw_windows(c, 11, 9, 7, 9);
    c.hline(10, kBodyRight, row::kLowerTop + 1, GreenStripe);
    c.fill(92, row::kWindowTop, 94, row::kWindowTop + 1, GlassGlint);  // frosted lavatory window
    draw_equipment_box(c, 32, 46);
    draw_equipment_box(c, 54, 62);
    draw_cooler(c, 20, 34);
    draw_cooler(c, 42, 56);
    draw_cooler(c, 64, 78);
}

// Car 4: a plain trailer car with a row of ventilators.
void draw_trailer_car(Canvas& c) {
    draw_middle_body(c);
    draw_door(c, 3);
    draw_windows(c, 10, 11, 5, 7);
    draw_door(c, 92);
    draw_equipment_box(c, 34, 44);
    draw_equipment_box(c, 60, 64);
    for (int x = 14; x <= 82; x += 12) draw_ventilator(c, x);
}

// ---- the file ----------------------------------------------------------------------------

void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// BITMAPFILEHEADER + BITMAPINFOHEADER + 256 RGBQUADs + bottom-up rows (100 bytes, already
// a multiple of four).
std::vector<std::uint8_t> encode_bmp(const Canvas& c) {
    constexpr std::uint32_t kFileHeader = 14, kInfoHeader = 40, kColours = 256;
    constexpr std::uint32_t kRowBytes = (kWidth + 3) / 4 * 4;
    constexpr std::uint32_t kImageBytes = kRowBytes * kHeight;
    constexpr std::uint32_t kBitsOffset = kFileHeader + kInfoHeader + kColours * 4;
    std::vector<std::uint8_t> out;
    out.reserve(kBitsOffset + kImageBytes);
    out.push_back('B');
    out.push_back('M');
    put32(out, kBitsOffset + kImageBytes);  // bfSize
    put16(out, 0);                          // bfReserved1
    put16(out, 0);                          // bfReserved2
    put32(out, kBitsOffset);                // bfOffBits
    put32(out, kInfoHeader);                // biSize
    put32(out, kWidth);                     // biWidth
    put32(out, kHeight);                    // biHeight: positive, bottom-up
    put16(out, 1);                          // biPlanes
    put16(out, 8);                          // biBitCount
    put32(out, 0);                          // biCompression: BI_RGB
    put32(out, kImageBytes);                // biSizeImage
    put32(out, 0);                          // biXPelsPerMeter
    put32(out, 0);                          // biYPelsPerMeter
    put32(out, 0);                          // biClrUsed: 0 = all 256
    put32(out, 0);                          // biClrImportant
    for (std::uint32_t i = 0; i < kColours; ++i) {
        Rgb rgb = i < kPalette.size() ? kPalette[i] : Rgb{0, 0, 0};
        out.push_back(rgb.b);
        out.push_back(rgb.g);
        out.push_back(rgb.r);
        out.push_back(0);
    }
    for (int y = kHeight - 1; y >= 0; --y) {
        auto first = c.pixels().begin() + y * kWidth;
        out.insert(out.end(), first, first + kWidth);
        out.insert(out.end(), kRowBytes - kWidth, 0);
    }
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
        for (int y = 0; y < kHeight; ++y) {
            std::uint8_t rear_end = front.pixels()[static_cast<std::size_t>(y * kWidth + kWidth - 1)];
            std::uint8_t front_end = back.pixels()[static_cast<std::size_t>(y * kWidth)];
            if (rear_end != front_end) {
                std::cerr << "gen_cars: cars " << kFormation[i] << " and " << kFormation[i + 1]
                          << " do not meet on row " << y << "\n";
                return false;
            }
        }
    }
    return true;
}

bool write_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: gen_cars <outdir>\n";
        return 2;
    }
    const std::filesystem::path outdir = argv[1];

    std::array<Canvas, 5> cars{Canvas{}, Canvas{}, Canvas{}, Canvas{}, Canvas{true}};
    draw_cab_car(cars[0], true);
    draw_motor_car(cars[1]);
    draw_first_class_car(cars[2]);
    draw_trailer_car(cars[3]);
    draw_cab_car(cars[4], false);
    if (!joins_line_up(cars)) return 1;

    for (std::size_t i = 0; i < cars.size(); ++i) {
        auto path = outdir / ("zantodib" + std::to_string(i + 1) + ".bmp");
        if (!write_file(path, encode_bmp(cars[i]))) {
            std::cerr << "gen_cars: cannot write " << path.string() << "\n";
            return 1;
        }
    }
    return 0;
}
