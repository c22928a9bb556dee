// What the resource generators share: a canvas of palette indices with the parts that every
// railway car of theirs is drawn from, the bytes of little-endian files and bitmap headers, and an
// integer square root. Everything is integer arithmetic, so the bytes they write are the same
// with every compiler and optimisation level.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace gen {

using Bytes = std::vector<std::uint8_t>;
using i64 = std::int64_t;
using u64 = std::uint64_t;

// A palette index; 0 is the black of the screen.
using Ink = std::uint8_t;

struct Rgb {
    std::uint8_t r, g, b;
};

// ---- Railway cars ------------------------------------------------------------------------------

// A band of the body's side, rows `top` to `bottom`.
struct Band {
    int top, bottom;
    Ink ink;
};

// One bogie: two wheels `wheel_rows` high on axles `wheel_base` apart, under a side frame that
// stands `frame_overhang` beyond the wheels' centres, with springs `spring_rows` high between the
// axles, `spring_inset` in from them.
struct BogieShape {
    int wheel_base;
    int wheel_rows;
    int frame_overhang;
    int spring_inset;
    int spring_rows;
    bool bolster_glint;  // a lit spot under the bolster, on the wheels' top row
};

// What a train's cars have in common: its inks, the rows all its cars share (so that the cars
// join on the same lines), the bands of its sides, its cab's profile and its bogies.
struct CarStyle {
    Ink clear, roof_light, roof, roof_dark, glass, glint, underfloor, steel, steel_light, gangway;
    int roof_top;        // highlight line of the roof; the roof's body runs down to the gutter
    int gutter;
    int window_top, window_bottom;
    int gangway_top, gangway_bottom;
    int body_bottom;     // the body's last row: the sill
    int underfloor_row;  // the row the equipment hangs from
    int bogie_frame;
    int wheel_top;       // wheels run from here to the picture's bottom row
    std::span<const Band> sides;
    std::span<const int> nose;  // for each row from roof_top to body_bottom, the cab's first column
    BogieShape bogie;
    int bogie_inset;     // bogie centres from each end of a car
    bool tall_glint;     // panes glint on their second row too
};

// A picture of one car in logical coordinates. A mirrored canvas flips x, so a tail car is drawn
// with the leading car's cab code; glints are placed after the flip, so light falls from the same
// side on every car.
class Canvas {
public:
    Canvas(int width, int height, const CarStyle& style, bool mirrored = false);

    int width() const { return width_; }
    int height() const { return height_; }
    int right() const { return width_ - 1; }
    const CarStyle& style() const { return *style_; }

    void put(int x, int y, Ink ink);
    // Inclusive rectangle.
    void fill(int x0, int y0, int x1, int y1, Ink ink);
    void hline(int x0, int x1, int y, Ink ink) { fill(x0, y, x1, y, ink); }
    void vline(int x, int y0, int y1, Ink ink) { fill(x, y0, x, y1, ink); }
    // A pane of glass with a glint on its physical top-left corner.
    void pane(int x0, int y0, int x1, int y1);

    // The ink at physical column `px`.
    Ink at(int px, int y) const { return pixels_[index(px, y)]; }

private:
    int physical_x(int x) const { return mirrored_ ? width_ - 1 - x : x; }
    std::size_t index(int px, int y) const { return static_cast<std::size_t>(y * width_ + px); }
    void raw(int px, int y, Ink ink) { pixels_[index(px, y)] = ink; }

    int width_;
    int height_;
    const CarStyle* style_;
    bool mirrored_;
    std::vector<Ink> pixels_;
};

// Body ends: one pixel of inset at each end leaves room for the gangway bellows.
constexpr int kBodyLeft = 1;
inline int body_right(const Canvas& c) { return c.right() - 1; }

// Roof with rounded ends from `left` to `right`; the body below spans the same columns.
void draw_roof(Canvas& c, int left, int right);
// The bands of the body's side between two columns.
void draw_body_sides(Canvas& c, int left, int right);
// Gangway bellows and coupler standing out of a body end, so two cars join with a dark
// connection and a coupler bar between them.
void draw_gangway(Canvas& c, int x);
// A row of side windows separated by pillars of the body's colour.
void draw_windows(Canvas& c, int first, int count, int width, int pitch);
void draw_underfloor(Canvas& c, int left, int right);
// One bogie centred on `centre`.
void draw_bogie(Canvas& c, int centre);
// A small ventilator on the roof.
void draw_ventilator(Canvas& c, int x);
// A middle car body with gangways at both ends and a bogie near each.
void draw_middle_body(Canvas& c);

// The first column of a cab car's body on row `y`.
int nose_edge(const Canvas& c, int y);
// A cab car's body with its cab on the logical left: the nose's profile cut out of its front,
// the roof's highlight following the profile down.
void draw_cab_body(Canvas& c);
// The headlamp housing on the front of the roof, columns `x0` to `x1`, its lens facing ahead.
void draw_headlamp_housing(Canvas& c, int x0, int x1, Ink body, Ink shade, Ink lamp);
// Under a cab car: the skirt below the nose (to `skirt_end` on the underfloor row, `frame_end` on
// the frame's) with the coupler, the underfloor and the bogies, the front one `front_shift`
// further back than a middle car's.
void draw_cab_running_gear(Canvas& c, int skirt_end, int frame_end, int front_shift);

// The first row on which `front`'s last column and `back`'s first differ, or -1: cars that meet
// in a formation must show the same gangway and coupler there.
int mismatched_row(const Canvas& front, const Canvas& back);

// ---- Files -------------------------------------------------------------------------------------

void put16(Bytes& out, std::uint32_t v);
void put32(Bytes& out, std::uint32_t v);
// BITMAPFILEHEADER.
void put_file_header(Bytes& out, std::uint32_t file_size, std::uint32_t bits_offset);
// BITMAPINFOHEADER of a bottom-up, uncompressed bitmap of `c`'s size.
void put_info_header(Bytes& out, const Canvas& c, std::uint32_t bit_count, std::uint32_t image_bytes,
                     std::uint32_t colours_used, std::uint32_t pels_per_metre);
// `count` entries of `palette` (black beyond it), as RGBQUADs or, without `quads`, RGBTRIPLEs.
void put_colour_table(Bytes& out, std::span<const Rgb> palette, std::uint32_t count, bool quads);
std::uint32_t row_bytes(int width, int bit_count);

// The bottom-up rows, each pixel turned into its bytes by `pixel`, rows padded to 32-bit words.
template <typename PixelBytes>
Bytes rows(const Canvas& c, int bit_count, PixelBytes pixel) {
    Bytes bits;
    for (int y = c.height() - 1; y >= 0; --y) {
        Bytes line;
        if (bit_count == 4) {
            for (int x = 0; x < c.width(); x += 2) {
                std::uint8_t hi = pixel(c.at(x, y))[0];
                std::uint8_t lo = x + 1 < c.width() ? pixel(c.at(x + 1, y))[0] : 0;
                line.push_back(static_cast<std::uint8_t>(hi << 4 | lo));
            }
        } else {
            for (int x = 0; x < c.width(); ++x) {
                const Bytes b = pixel(c.at(x, y));
                line.insert(line.end(), b.begin(), b.end());
            }
        }
        line.resize(row_bytes(c.width(), bit_count), 0);
        bits.insert(bits.end(), line.begin(), line.end());
    }
    return bits;
}

bool write_file(const std::filesystem::path& path, const Bytes& bytes);

// ---- Arithmetic --------------------------------------------------------------------------------

// The integer square root, rounded down.
i64 isqrt(u64 v);

}  // namespace gen
