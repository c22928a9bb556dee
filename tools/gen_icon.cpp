// gen_icon: draws the module icon, the front of the train on its rails, and writes it as
// zanto.ico: one 32 x 32 image in 16 colours (4 bits per pixel, the standard VGA palette),
// XOR bitmap plus AND mask, transparent around the picture.
//
// Usage: gen_icon <outdir>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: gen_icon <outdir>\n";
        return 2;
    }
    const auto path = std::filesystem::path(argv[1]) / "zanto.ico";
    const std::vector<std::uint8_t> bytes = encode_ico();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        std::cerr << "gen_icon: cannot write " << path.string() << "\n";
        return 1;
    }
    return 0;
}
