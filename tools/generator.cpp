/*
 * Paints side views of railway cars into a Canvas and appends the little-endian parts of a bitmap
 * file to a byte vector. The draw functions take their rows and most inks from the canvas's
 * CarStyle and, apart from a pane's glints, paint through put, which clips and mirrors. Later
 * strokes overwrite earlier ones, so the order of calls inside a draw function is part of the
 * picture. The header and colour table functions append to whatever is there, so the caller must
 * call them in file order.
 */
#include "generator.h"

#include <algorithm>
#include <fstream>

namespace gen {

// ---- Canvas ------------------------------------------------------------------------------------

Canvas::Canvas(int width, int height, const CarStyle& style, bool mirrored)
    : width_(width),
      height_(height),
      style_(&style),
      mirrored_(mirrored),
      pixels_(static_cast<std::size_t>(width * height), style.clear) {}

// Clipping uses the logical x, before the flip. That serves both kinds of canvas, since the flip
// maps 0 to width - 1 onto itself: on a mirrored canvas 10 wide, column 2 lands on 7. Strokes that
// run over an edge are cut off silently.
void Canvas::put(int x, int y, Ink ink) {
    if (x < 0 || x >= width_ || y < 0 || y >= height_) return;
    raw(physical_x(x), y, ink);
}

void Canvas::fill(int x0, int y0, int x1, int y1, Ink ink) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) put(x, y, ink);
}

void Canvas::pane(int x0, int y0, int x1, int y1) {
    fill(x0, y0, x1, y1, style_->glass);
    // On a mirrored canvas the pane's logical left edge is its physical right edge, so the smaller
    // flipped column is taken: with width 40, columns 5 to 8 become 34 to 31 and the glint starts
    // at 31. raw does not clip, so this corner must lie on the canvas.
    const int left = std::min(physical_x(x0), physical_x(x1));
    raw(left, y0, style_->glint);
    if (x1 > x0) raw(left + 1, y0, style_->glint);
    if (style_->tall_glint && y1 > y0) raw(left, y0 + 1, style_->glint);
}

// ---- Railway cars ------------------------------------------------------------------------------

void draw_roof(Canvas& c, int left, int right) {
    const CarStyle& s = c.style();
    // The rows widen downwards to round the ends: for columns 1 to 98 the highlight covers 3 to
    // 96, the roof 2 to 97 and the gutter 1 to 98.
    c.hline(left + 2, right - 2, s.roof_top, s.roof_light);
    c.fill(left + 1, s.roof_top + 1, right - 1, s.gutter - 1, s.roof);
    c.hline(left, right, s.gutter, s.roof_dark);
}

void draw_body_sides(Canvas& c, int left, int right) {
    // Bands are painted in list order, so where two overlap the later one shows.
    for (const Band& band : c.style().sides) c.fill(left, band.top, right, band.bottom, band.ink);
}

void draw_gangway(Canvas& c, int x) {
    const CarStyle& s = c.style();
    c.vline(x, s.gangway_top, s.gangway_bottom, s.gangway);
    c.put(x, s.underfloor_row, s.steel);
}

void draw_windows(Canvas& c, int first, int count, int width, int pitch) {
    const CarStyle& s = c.style();
    for (int i = 0; i < count; ++i) {
        // The pitch runs from left edge to left edge, so a pillar is pitch - width columns: width
        // 4 and pitch 6 from column 10 give panes 10 to 13 and 16 to 19.
        const int x = first + i * pitch;
        c.pane(x, s.window_top, x + width - 1, s.window_bottom);
    }
}

void draw_underfloor(Canvas& c, int left, int right) {
    c.hline(left, right, c.style().underfloor_row, c.style().underfloor);
}

void draw_bogie(Canvas& c, int centre) {
    const CarStyle& s = c.style();
    const BogieShape& b = s.bogie;
    // The second axle is measured from the first, not from the centre, so an odd wheel base keeps
    // its full length: centre 20 and base 15 give axles 13 and 28.
    const int first_axle = centre - b.wheel_base / 2;
    const int second_axle = first_axle + b.wheel_base;
    const int wheel_bottom = s.wheel_top + b.wheel_rows - 1;
    for (int axle : {first_axle, second_axle}) {
        // A wheel with rounded corners, a lit hub and a lit tyre at the rail.
        c.hline(axle - 1, axle + 1, s.wheel_top, s.underfloor);
        c.fill(axle - 2, s.wheel_top + 1, axle + 2, wheel_bottom - 1, s.underfloor);
        c.hline(axle - 1, axle + 1, wheel_bottom, s.steel);
        c.put(axle - 2, wheel_bottom - 1, s.steel);
        c.put(axle + 2, wheel_bottom - 1, s.steel);
        // With wheel_top 30 and five rows the wheel ends on row 34, which puts the hub on the
        // middle row, 32.
        c.put(axle, wheel_bottom - 2, s.steel_light);
    }
    // Side frame with axle boxes over the hubs, the springs between them, and the bolster up to
    // the car's floor.
    c.hline(first_axle - b.frame_overhang, second_axle + b.frame_overhang, s.bogie_frame, s.steel);
    c.fill(first_axle + b.spring_inset, s.wheel_top, second_axle - b.spring_inset, s.wheel_top + b.spring_rows - 1,
           s.steel);
    // The axle boxes lie on the frame's own row, so they must follow the frame or it would paint
    // over them.
    c.put(first_axle, s.bogie_frame, s.steel_light);
    c.put(second_axle, s.bogie_frame, s.steel_light);
    // The springs also start on wheel_top, so this spot has to come after them.
    if (b.bolster_glint) c.put(centre, s.wheel_top, s.steel_light);
    c.hline(centre - 1, centre + 1, s.underfloor_row, s.underfloor);
}

void draw_ventilator(Canvas& c, int x) {
    const CarStyle& s = c.style();
    c.hline(x, x + 2, s.roof_top - 1, s.roof);
    c.put(x + 1, s.roof_top - 1, s.roof_light);
}

void draw_middle_body(Canvas& c) {
    const int right = body_right(c);
    draw_roof(c, kBodyLeft, right);
    draw_body_sides(c, kBodyLeft, right);
    draw_gangway(c, 0);
    // Gangways take the outermost columns, one beyond the body at each end. These are the columns
    // mismatched_row compares between neighbouring cars.
    draw_gangway(c, c.right());
    draw_underfloor(c, kBodyLeft + 2, right - 2);
    draw_bogie(c, c.style().bogie_inset);
    draw_bogie(c, c.right() - c.style().bogie_inset);
}

// The profile's first entry belongs to roof_top: with roof_top 4, row 6 reads entry 2. The index
// is not checked, so y must stay within roof_top to body_bottom.
int nose_edge(const Canvas& c, int y) { return c.style().nose[static_cast<std::size_t>(y - c.style().roof_top)]; }

void draw_cab_body(Canvas& c) {
    const CarStyle& s = c.style();
    draw_roof(c, kBodyLeft, body_right(c));
    draw_body_sides(c, kBodyLeft, body_right(c));
    // The body was painted as a full block; the nose is now cut out of it. A profile value of 5
    // clears columns 0 to 4 and leaves 5 as the first body column.
    for (int y = s.roof_top; y <= s.body_bottom; ++y)
        for (int x = 0; x < nose_edge(c, y); ++x) c.put(x, y, s.clear);
    // This comes after the cut and recolours the first two remaining pixels of the roof rows; on
    // the gutter row the second takes the plain roof ink, ending the highlight.
    for (int y = s.roof_top; y <= s.gutter; ++y) {
        c.put(nose_edge(c, y), y, s.roof_light);
        c.put(nose_edge(c, y) + 1, y, y == s.gutter ? s.roof : s.roof_light);
    }
}

void draw_headlamp_housing(Canvas& c, int x0, int x1, Ink body, Ink shade, Ink lamp) {
    const int top = c.style().roof_top - 2;
    c.hline(x0, x1, top, body);
    c.hline(x0 - 1, x1 + 1, top + 1, shade);
    // Covers the middle of the shade just drawn, so shade remains at the two outer columns alone:
    // for x0 = 10 and x1 = 14, at 9 and 15.
    c.hline(x0, x1, top + 1, body);
    c.put(x0 - 1, top, lamp);
    c.put(x0 - 2, top + 1, lamp);
}

void draw_cab_running_gear(Canvas& c, int skirt_end, int frame_end, int front_shift) {
    const CarStyle& s = c.style();
    c.hline(3, skirt_end, s.underfloor_row, s.underfloor);
    c.hline(4, frame_end, s.bogie_frame, s.underfloor);
    c.put(3, s.bogie_frame, s.steel);
    c.hline(0, 2, s.underfloor_row, s.steel);
    draw_underfloor(c, 9, body_right(c) - 2);
    // The cab is on the logical left, so adding front_shift moves the front bogie away from the
    // nose. The rear bogie stays where a middle car has it. The rear gangway is drawn neither here
    // nor in draw_cab_body.
    draw_bogie(c, s.bogie_inset + front_shift);
    draw_bogie(c, c.right() - s.bogie_inset);
}

int mismatched_row(const Canvas& front, const Canvas& back) {
    // at takes physical columns, so mirrored cars are compared as they appear. The loop runs over
    // front's rows, so back must be at least as high.
    for (int y = 0; y < front.height(); ++y)
        if (front.at(front.right(), y) != back.at(0, y)) return y;
    return -1;
}

// ---- Files -------------------------------------------------------------------------------------

void put16(Bytes& out, std::uint32_t v) {
    // The low byte goes first and bits above the sixteenth are dropped: 0x1234 becomes 34 12.
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(Bytes& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void put_file_header(Bytes& out, std::uint32_t file_size, std::uint32_t bits_offset) {
    out.push_back('B');
    out.push_back('M');
    put32(out, file_size);    // bfSize
    put16(out, 0);            // bfReserved1
    put16(out, 0);            // bfReserved2
    put32(out, bits_offset);  // bfOffBits
}

void put_info_header(Bytes& out, const Canvas& c, std::uint32_t bit_count, std::uint32_t image_bytes,
                     std::uint32_t colours_used, std::uint32_t pels_per_metre) {
    put32(out, 40);                                      // biSize
    put32(out, static_cast<std::uint32_t>(c.width()));   // biWidth
    put32(out, static_cast<std::uint32_t>(c.height()));  // biHeight: positive, bottom-up
    put16(out, 1);                                       // biPlanes
    put16(out, bit_count);                               // biBitCount
    put32(out, 0);                                       // biCompression: BI_RGB
    put32(out, image_bytes);                             // biSizeImage
    put32(out, pels_per_metre);                          // biXPelsPerMeter
    put32(out, pels_per_metre);                          // biYPelsPerMeter
    put32(out, colours_used);                            // biClrUsed: 0 = all the bit count gives
    put32(out, 0);                                       // biClrImportant: all
}

void put_colour_table(Bytes& out, std::span<const Rgb> palette, std::uint32_t count, bool quads) {
    for (std::uint32_t i = 0; i < count; ++i) {
        // The table's length follows count, not the palette: 16 entries take 64 bytes as quads or
        // 48 as triples. Bytes go out blue first.
        const Rgb rgb = i < palette.size() ? palette[i] : Rgb{0, 0, 0};
        out.insert(out.end(), {rgb.b, rgb.g, rgb.r});
        if (quads) out.push_back(0);
    }
}

std::uint32_t row_bytes(int width, int bit_count) {
    // Rounds the bits up to whole 32-bit words: 33 pixels of 4 bits are 132 bits, which need 5
    // words, or 20 bytes.
    return static_cast<std::uint32_t>((width * bit_count + 31) / 32 * 4);
}

bool write_file(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    // If the file could not be opened, the stream is already in a failed state, so this writes
    // nothing and the result is false.
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

// ---- Arithmetic --------------------------------------------------------------------------------

i64 isqrt(u64 v) {
    u64 result = 0;
    // Starts at the highest power of four in 64 bits; the loop then lowers it to the largest one
    // not above v. For v = 0 it reaches 0 and the result is 0.
    u64 bit = u64{1} << 62;
    while (bit > v) bit >>= 2;
    while (bit != 0) {
        // Settles one binary digit of the root per round. For v = 30: at bit 16 the remainder
        // becomes 14 and result 16; at bit 4, 14 < 20 halves result to 8; at bit 1, 14 >= 9 makes
        // result 4 + 1 = 5.
        if (v >= result + bit) {
            v -= result + bit;
            result = (result >> 1) + bit;
        } else {
            result >>= 1;
        }
        bit >>= 2;
    }
    return static_cast<i64>(result);
}

}  // namespace gen
