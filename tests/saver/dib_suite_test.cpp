// Every file of the public bitmap suite, and the core-header extras, through OpenDIB and
// BitmapFromDib: a file the catalogue accepts must become a device bitmap with the pixels of
// its reference; a file it refuses must give no bitmap; the damaged ones only must not crash.
// Nothing may be left allocated either way.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "dib/dib.h"
#include "kernel/global.h"
#include "support/layer_fixture.h"

namespace zanto {
namespace {

using namespace win16;

namespace fs = std::filesystem;

const fs::path kSuite = fs::path(ZANTO_FIXTURES) / "bmpsuite";
const fs::path kExtra = fs::path(ZANTO_FIXTURES) / "bmp-extra";

struct Image {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> rgb;   // RGB() values, rows top to bottom
    std::vector<bool> defined;   // false where the reference leaves the pixel undefined
};

// Reads a binary PPM (P6) or an RGB_ALPHA PAM (P7, alpha 0 = undefined).
std::optional<Image> ReadReference(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string magic;
    in >> magic;
    Image image;
    int maxval = 0, depth = 3;
    if (magic == "P6") {
        in >> image.width >> image.height >> maxval;
        in.get();
    } else if (magic == "P7") {
        std::string key;
        while (in >> key && key != "ENDHDR") {
            std::string value;
            in >> value;
            if (key == "WIDTH") image.width = std::stoi(value);
            if (key == "HEIGHT") image.height = std::stoi(value);
            if (key == "DEPTH") depth = std::stoi(value);
            if (key == "MAXVAL") maxval = std::stoi(value);
        }
        in.get();
    } else {
        return std::nullopt;
    }
    if (maxval != 255 || (depth != 3 && depth != 4)) return std::nullopt;
    std::size_t n = static_cast<std::size_t>(image.width) * image.height;
    std::vector<unsigned char> raw(n * depth);
    if (!in.read(reinterpret_cast<char*>(raw.data()), static_cast<std::streamsize>(raw.size())))
        return std::nullopt;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char* p = &raw[i * depth];
        image.rgb.push_back(RGB(p[0], p[1], p[2]));
        image.defined.push_back(depth == 3 || p[3] != 0);
    }
    return image;
}

// The pixels of a device bitmap, read back through a memory context.
Image ReadBitmap(HBITMAP hbm) {
    BITMAP bm{};
    GetObject(hbm, sizeof(bm), &bm);
    Image image;
    image.width = bm.bmWidth;
    image.height = bm.bmHeight;
    HDC hdc = CreateCompatibleDC(HDC());
    HBITMAP old = SelectObject(hdc, hbm);
    for (SHORT y = 0; y < bm.bmHeight; ++y)
        for (SHORT x = 0; x < bm.bmWidth; ++x) image.rgb.push_back(GetPixel(hdc, x, y));
    SelectObject(hdc, old);
    DeleteDC(hdc);
    image.defined.assign(image.rgb.size(), true);
    return image;
}

int ChannelSlack(COLORREF a, COLORREF b) {
    int worst = 0;
    for (int shift : {0, 8, 16}) {
        int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        worst = std::max(worst, d < 0 ? -d : d);
    }
    return worst;
}

// Empty when `got` matches `want` on every defined pixel within `slack` per channel, else a
// description of the first difference.
std::string Compare(const Image& got, const Image& want, int slack) {
    if (got.width != want.width || got.height != want.height) {
        std::ostringstream s;
        s << "size " << got.width << "x" << got.height << ", want " << want.width << "x"
          << want.height;
        return s.str();
    }
    int bad = 0;
    std::ostringstream s;
    for (std::size_t i = 0; i < want.rgb.size(); ++i) {
        if (!want.defined[i] || ChannelSlack(got.rgb[i], want.rgb[i]) <= slack) continue;
        if (bad++ == 0) {
            char buf[96];
            std::snprintf(buf, sizeof(buf), "pixel (%d,%d) is %06X, want %06X",
                          static_cast<int>(i % want.width), static_cast<int>(i / want.width),
                          static_cast<unsigned>(got.rgb[i]), static_cast<unsigned>(want.rgb[i]));
            s << buf;
        }
    }
    if (bad) s << " (" << bad << " pixels differ)";
    return s.str();
}

struct Row {
    std::string file, header, verdict, why;
    std::vector<std::string> refs;
};

std::vector<Row> Catalogue() {
    std::vector<Row> rows;
    std::ifstream in(kSuite / "catalogue.tsv");
    if (!in) throw std::runtime_error((kSuite / "catalogue.tsv").string() + ": cannot be read");
    std::string line;
    std::getline(in, line);  // column names
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream ss(line);
        std::string cell;
        while (std::getline(ss, cell, '\t')) cells.push_back(cell);
        if (cells.size() < 20) continue;
        Row row{cells[0], cells[3], cells[17], cells[18], {}};
        std::stringstream refs(cells[19]);
        for (std::string name; refs >> name;)
            if (name != "-") row.refs.push_back(name);
        rows.push_back(row);
    }
    return rows;
}

std::optional<fs::path> ReferenceFile(const std::vector<std::string>& names) {
    for (const auto& name : names)
        for (const char* ext : {".ppm", ".pam"})
            if (fs::exists(kSuite / "ref-rgb" / (name + ext))) return kSuite / "ref-rgb" / (name + ext);
    return std::nullopt;
}

// The wider bit fields that the references give only to within one step.
bool HasWideFields(const std::string& file) {
    return file == "q/rgb32-111110.bmp" || file == "q/rgb32-7187.bmp";
}

// Files the catalogue accepts without naming a reference: each is pal1 with one header field
// made absurd, so its picture is pal1's.
std::vector<std::string> ImpliedReference(const std::string& file) {
    if (file == "b/badbitssize.bmp" || file == "b/baddens1.bmp" || file == "b/baddens2.bmp" ||
        file == "b/badfilesize.bmp")
        return {"pal1"};
    return {};
}

class DibSuite : public test::LayerTest {
protected:
    struct Outcome {
        bool opened = false;  // OpenDIB gave a packed DIB
        std::optional<Image> image;
    };

    Outcome Convert(const fs::path& path) {
        Outcome out;
        std::size_t blocksBefore = win16::kernel::LiveBlockCount();
        std::string name = path.string();
        HGLOBAL hdib = OpenDIB(name.c_str());
        if (hdib) {
            out.opened = true;
            HBITMAP hbm = BitmapFromDib(hdib, HPALETTE());
            EXPECT_EQ(GlobalFlags(hdib) & GMEM_LOCKCOUNT, 0u) << name;
            GlobalFree(hdib);
            if (hbm) {
                out.image = ReadBitmap(hbm);
                EXPECT_TRUE(DeleteObject(hbm)) << name;
            }
        }
        EXPECT_EQ(win16::kernel::LiveBlockCount(), blocksBefore) << name << ": blocks left";
        return out;
    }
};

TEST_F(DibSuite, EveryCatalogueFileMatchesItsVerdict) {
    auto rows = Catalogue();
    ASSERT_EQ(rows.size(), 89u);
    std::map<std::string, int> tally;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file + " (" + row.why + ")");
        Outcome out = Convert(kSuite / row.file);
        if (row.file == "b/shortfile.bmp") continue;  // its own test below
        if (row.verdict == "refuse") {
            EXPECT_FALSE(out.image) << "drawn although the catalogue refuses it";
            ++tally[out.opened ? "refused by the converter" : "refused by the reader"];
            if (out.opened) std::printf("  drawn by no one, read by OpenDIB: %s\n", row.file.c_str());
        } else if (row.verdict == "accept") {
            std::vector<std::string> refs = row.refs.empty() ? ImpliedReference(row.file) : row.refs;
            auto refPath = ReferenceFile(refs);
            ASSERT_TRUE(refPath) << "no reference";
            auto want = ReadReference(*refPath);
            ASSERT_TRUE(want) << refPath->string();
            ASSERT_TRUE(out.image) << "not drawn";
            EXPECT_EQ(Compare(*out.image, *want, HasWideFields(row.file) ? 1 : 0), "")
                << "against " << refPath->filename().string();
            ++tally["accepted"];
        } else {
            ASSERT_EQ(row.verdict, "no-crash");
            if (out.image) {  // whatever is drawn has the header's size
                EXPECT_EQ(out.image->width, 127);
                EXPECT_EQ(out.image->height, 64);
            }
            ++tally[out.image ? "damaged, drawn" : "damaged, refused"];
        }
    }
    for (const auto& [what, count] : tally) std::printf("  %-26s %d\n", what.c_str(), count);
}

// Core-header files at 1, 4 and 24 bits per pixel (the suite has them only at 8).
TEST_F(DibSuite, CoreHeaderExtrasMatchTheirReferences) {
    const std::pair<const char*, const char*> cases[] = {
        {"core1.bmp", "pal1bg.ppm"}, {"core4.bmp", "pal4.ppm"}, {"core24.bmp", "rgb24.ppm"}};
    for (auto [file, ref] : cases) {
        SCOPED_TRACE(file);
        Outcome out = Convert(kExtra / file);
        auto want = ReadReference(kSuite / "ref-rgb" / ref);
        ASSERT_TRUE(want);
        ASSERT_TRUE(out.image);
        EXPECT_EQ(Compare(*out.image, *want, 0), "");
    }
}

// A file that ends inside its bits still becomes a bitmap: the rows it holds are pal1's, the
// bits it lacks read as 0, the colour of palette entry 0.
TEST_F(DibSuite, TruncatedFileKeepsTheRowsItHolds) {
    Outcome out = Convert(kSuite / "b/shortfile.bmp");
    auto want = ReadReference(kSuite / "ref-rgb/pal1.ppm");
    ASSERT_TRUE(want);
    ASSERT_TRUE(out.image);
    // 273 bytes: 62 of headers and table, then 13 whole rows of 16 bytes and 3 bytes more.
    const int rowsHeld = (273 - 62) / 16;
    Image expect = *want;
    std::ifstream in(kSuite / "b/shortfile.bmp", std::ios::binary);
    unsigned char quad[4] = {};
    in.seekg(14 + 40);
    in.read(reinterpret_cast<char*>(quad), 4);
    COLORREF entry0 = RGB(quad[2], quad[1], quad[0]);
    for (int y = 0; y < 64 - rowsHeld - 1; ++y)
        for (int x = 0; x < 127; ++x) expect.rgb[static_cast<std::size_t>(y) * 127 + x] = entry0;
    for (int x = 0; x < 127; ++x)  // the partly held row is left out
        expect.defined[static_cast<std::size_t>(64 - rowsHeld - 1) * 127 + x] = false;
    EXPECT_EQ(Compare(*out.image, expect, 0), "");
}

}  // namespace
}  // namespace zanto
