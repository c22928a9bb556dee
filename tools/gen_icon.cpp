// gen_icon: draws the module icon, the front of the train on its rails, and writes it as
// zanto.ico: one 32 x 32 image in 16 colours (4 bits per pixel, the standard VGA palette),
// XOR bitmap plus AND mask, transparent around the picture.
//
// With --desktop it writes the same picture as the desktop's icons instead: PNGs in the
// hicolor theme's sizes (hicolor/NxN/apps/zanto.png), an SVG of its pixels
// (hicolor/scalable/apps/zanto.svg), and zanto-64.rgba, the 64 x 64 image as bytes R G B A
// (rows top to bottom) for the program's windows.
//
// Usage: gen_icon [--desktop] <outdir>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <png.h>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kSize = 32;

struct Rgb {
    std::uint8_t r, g, b;
};

// The sixteen colours of the VGA palette in their usual order.
constexpr std::array<Rgb, 16> kVgaPalette{{
    {0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
    {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
    {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
    {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
}};

// The picture, one character a pixel; '.' is transparent. The letters name VGA colours:
// k black, r maroon, o olive, n navy, s silver, g grey, R red, y yellow, b blue, c aqua, W white.
constexpr std::array<std::string_view, kSize> kPicture{{
    "................................",
    "................................",
    "..............ssss..............",
    ".............sWyyWs.............",
    "..........gggsyWWysggg..........",
    "........gssssssssssssssg........",
    "......gsWWWWWWWWWWWWWWWWsg......",
    ".....gssssssssssssssssssssg.....",
    "....WWWWWWWWWWWWWWWWWWWWWWWW....",
    "....RRRRRRRRRRRRRRRRRRRRRRRR....",
    "....RRcbnnnnnnRRRRcbnnnnnnRR....",
    "....RRbnnnnnnnRRRRbnnnnnnnRR....",
    "....RRnnnnnnnnRRRRnnnnnnnnRR....",
    "....RRnnnnnnnnRRRRnnnnnnnnRR....",
    "....RRnnnnnnnnRRRRnnnnnnnnRR....",
    "....RRRRRRRRRRRRRRRRRRRRRRRR....",
    "....rrrrrrrrrrrrrrrrrrrrrrrr....",
    "....WWWWWWWWWWWWWWWWWWWWWWWW....",
    "....WWyyWWWWWWRRRRWWWWWWyyWW....",
    "....WWyyWWWWWWWRRWWWWWWWyyWW....",
    "....WWWWWWWWWWWWWWWWWWWWWWWW....",
    "....RRRRRRRRRRRRRRRRRRRRRRRR....",
    "....rrrrrrrrrrrrrrrrrrrrrrrr....",
    ".....gggggggggkkkkggggggggg.....",
    "......gggggggggssggggggggg......",
    ".....kggk..............kggk.....",
    ".....kgsk..............ksgk.....",
    "....oosoooooooooooooooooosoo....",
    "....ss....................ss....",
    "...ss......................ss...",
    ".oosoooooooooooooooooooooooosoo.",
    ".ss..........................ss.",
}};

int colour_of(char c) {
    switch (c) {
        case 'k': return 0;
        case 'r': return 1;
        case 'o': return 3;
        case 'n': return 4;
        case 's': return 7;
        case 'g': return 8;
        case 'R': return 9;
        case 'y': return 11;
        case 'b': return 12;
        case 'c': return 14;
        case 'W': return 15;
        default: return 0;  // transparent pixels are black under a set mask bit
    }
}

void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// ICONDIR, one ICONDIRENTRY, then the image: BITMAPINFOHEADER (height doubled for the two
// bitmaps), the colour table, the XOR rows and the AND rows, both bottom-up.
std::vector<std::uint8_t> encode_ico() {
    constexpr std::uint32_t kXorRow = (kSize * 4 / 8 + 3) / 4 * 4;  // 16 bytes
    constexpr std::uint32_t kAndRow = (kSize / 8 + 3) / 4 * 4;      // 4 bytes
    constexpr std::uint32_t kXorBytes = kXorRow * kSize;
    constexpr std::uint32_t kAndBytes = kAndRow * kSize;
    constexpr std::uint32_t kInfoHeader = 40;
    constexpr std::uint32_t kImageBytes = kInfoHeader + 16 * 4 + kXorBytes + kAndBytes;
    constexpr std::uint32_t kImageOffset = 6 + 16;

    std::vector<std::uint8_t> out;
    put16(out, 0);  // idReserved
    put16(out, 1);  // idType: icon
    put16(out, 1);  // idCount
    out.push_back(kSize);  // bWidth
    out.push_back(kSize);  // bHeight
    out.push_back(16);     // bColorCount
    out.push_back(0);      // bReserved
    put16(out, 1);         // wPlanes
    put16(out, 4);         // wBitCount
    put32(out, kImageBytes);
    put32(out, kImageOffset);

    put32(out, kInfoHeader);
    put32(out, kSize);      // biWidth
    put32(out, kSize * 2);  // biHeight: XOR and AND bitmaps together
    put16(out, 1);          // biPlanes
    put16(out, 4);          // biBitCount
    put32(out, 0);          // biCompression: BI_RGB
    put32(out, kXorBytes + kAndBytes);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);  // biClrUsed: 0 = all 16
    put32(out, 0);
    for (const Rgb& rgb : kVgaPalette) {
        out.push_back(rgb.b);
        out.push_back(rgb.g);
        out.push_back(rgb.r);
        out.push_back(0);
    }
    for (int y = kSize - 1; y >= 0; --y) {
        std::string_view line = kPicture[static_cast<std::size_t>(y)];
        for (int x = 0; x < kSize; x += 2) {
            auto hi = static_cast<std::uint8_t>(colour_of(line[static_cast<std::size_t>(x)]));
            auto lo = static_cast<std::uint8_t>(colour_of(line[static_cast<std::size_t>(x + 1)]));
            out.push_back(static_cast<std::uint8_t>(hi << 4 | lo));
        }
    }
    for (int y = kSize - 1; y >= 0; --y) {
        std::string_view line = kPicture[static_cast<std::size_t>(y)];
        std::array<std::uint8_t, kAndRow> bits{};
        for (int x = 0; x < kSize; ++x)
            if (line[static_cast<std::size_t>(x)] == '.')
                bits[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        out.insert(out.end(), bits.begin(), bits.end());
    }
    return out;
}

// A picture row of the wrong length would shift every pixel after it: refuse to build.
constexpr bool picture_is_square() {
    for (std::string_view line : kPicture)
        if (line.size() != kSize) return false;
    return true;
}
static_assert(picture_is_square(), "every row of the icon picture must be 32 pixels");

// The sizes of the hicolor theme's icon folders.
constexpr std::array<int, 8> kDesktopSizes{16, 22, 24, 32, 48, 64, 128, 256};

// The picture as size x size pixels of four bytes, R G B A, rows top to bottom. Each pixel is
// the average of the picture's pixels under it, weighted by the area it covers of each and
// with colour weighted by opacity: at a whole multiple of 32 every pixel of the picture is a
// crisp block, below 32 the blocks blend.
std::vector<std::uint8_t> rgba_at(int size) {
    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(size) * size * 4);
    // In units of 1/(32 * size) of the side, picture pixel p spans [p * size, (p + 1) * size)
    // and output pixel q spans [q * 32, (q + 1) * 32).
    auto overlap = [size](int q, int p) {
        const int begin = std::max(q * kSize, p * size), end = std::min((q + 1) * kSize, (p + 1) * size);
        return std::max(0, end - begin);
    };
    for (int qy = 0; qy < size; ++qy) {
        for (int qx = 0; qx < size; ++qx) {
            std::uint64_t alpha = 0, r = 0, g = 0, b = 0;
            for (int py = qy * kSize / size; py < kSize && py * size < (qy + 1) * kSize; ++py) {
                for (int px = qx * kSize / size; px < kSize && px * size < (qx + 1) * kSize; ++px) {
                    const char c = kPicture[static_cast<std::size_t>(py)][static_cast<std::size_t>(px)];
                    if (c == '.') continue;
                    const auto weight = static_cast<std::uint64_t>(overlap(qx, px) * overlap(qy, py));
                    const Rgb& rgb = kVgaPalette[static_cast<std::size_t>(colour_of(c))];
                    alpha += weight;
                    r += weight * rgb.r;
                    g += weight * rgb.g;
                    b += weight * rgb.b;
                }
            }
            const std::uint64_t whole = static_cast<std::uint64_t>(kSize) * kSize;  // an output pixel's area
            auto mean = [alpha](std::uint64_t sum) { return alpha ? static_cast<std::uint8_t>((sum + alpha / 2) / alpha) : 0; };
            out.push_back(mean(r));
            out.push_back(mean(g));
            out.push_back(mean(b));
            out.push_back(static_cast<std::uint8_t>((alpha * 255 + whole / 2) / whole));
        }
    }
    return out;
}

// An 8-bit RGBA PNG without a time chunk: the same pixels always give the same bytes.
bool write_png(const std::filesystem::path& path, int size, const std::vector<std::uint8_t>& rgba) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool written = false;
    if (info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(size), static_cast<png_uint_32>(size), 8,
                     PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < size; ++y)
            png_write_row(png, &rgba[static_cast<std::size_t>(y) * size * 4]);
        png_write_end(png, nullptr);
        written = true;
    }
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0 && written;
}

// The picture as an SVG: one square for each run of pixels of one colour in a row, drawn
// without smoothing between them.
std::string svg() {
    std::ostringstream out;
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 32 32\""
           " shape-rendering=\"crispEdges\">\n";
    for (int y = 0; y < kSize; ++y) {
        const std::string_view line = kPicture[static_cast<std::size_t>(y)];
        for (int x = 0; x < kSize;) {
            int end = x + 1;
            while (end < kSize && line[static_cast<std::size_t>(end)] == line[static_cast<std::size_t>(x)]) ++end;
            if (line[static_cast<std::size_t>(x)] != '.') {
                const Rgb& rgb = kVgaPalette[static_cast<std::size_t>(colour_of(line[static_cast<std::size_t>(x)]))];
                char fill[8];
                std::snprintf(fill, sizeof fill, "#%02x%02x%02x", rgb.r, rgb.g, rgb.b);
                out << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << end - x << "\" height=\"1\" fill=\""
                    << fill << "\"/>\n";
            }
            x = end;
        }
    }
    out << "</svg>\n";
    return out.str();
}

bool write_file(const std::filesystem::path& path, const void* bytes, std::size_t size) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    return static_cast<bool>(file);
}

bool write_desktop_icons(const std::filesystem::path& dir) {
    std::error_code ec;
    for (int size : kDesktopSizes) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const auto folder = dir / "hicolor" / name / "apps";
        std::filesystem::create_directories(folder, ec);
        if (!write_png(folder / "zanto.png", size, rgba_at(size))) {
            std::cerr << "gen_icon: cannot write " << (folder / "zanto.png").string() << "\n";
            return false;
        }
    }
    const auto scalable = dir / "hicolor" / "scalable" / "apps";
    std::filesystem::create_directories(scalable, ec);
    const std::string picture = svg();
    const std::vector<std::uint8_t> window = rgba_at(64);
    if (!write_file(scalable / "zanto.svg", picture.data(), picture.size()) ||
        !write_file(dir / "zanto-64.rgba", window.data(), window.size())) {
        std::cerr << "gen_icon: cannot write the icons in " << dir.string() << "\n";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const bool desktop = argc == 3 && std::string_view(argv[1]) == "--desktop";
    if (argc != 2 && !desktop) {
        std::cerr << "usage: gen_icon [--desktop] <outdir>\n";
        return 2;
    }
    const std::filesystem::path dir = argv[argc - 1];
    if (desktop) return write_desktop_icons(dir) ? 0 : 1;
    const std::vector<std::uint8_t> bytes = encode_ico();
    if (!write_file(dir / "zanto.ico", bytes.data(), bytes.size())) {
        std::cerr << "gen_icon: cannot write " << (dir / "zanto.ico").string() << "\n";
        return 1;
    }
    return 0;
}
