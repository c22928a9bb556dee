/*
 * Checks the PNG writer and reader against each other, against raw file bytes and against a small
 * picture given as bytes. Frames go from Pattern() through WritePng() to a file, and come back
 * either decoded by ReadPng() or as plain bytes from Bytes(). Each test has a scratch folder of
 * its own, so listing it shows exactly what a write left behind. A failure must come back as false
 * or an empty result with a message naming the file.
 */
#include "host/png.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>

#include "scratch_folder.h"

namespace {

using win16::host::Framebuffer;
using win16::host::ReadPng;
using win16::host::WritePng;
using zanto::test::ScratchFolder;

// Fills a frame with colours that depend on both x and y, so mixed-up rows or columns would show.
// Pixel (1,0) is 0x3B0047 and (0,1) is 0x00A147.
Framebuffer Pattern(int width, int height) {
    Framebuffer fb{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int mix = x * 0x3B0000 + y * 0xA100 + (x ^ y) * 0x47;
            // From x = 5 the red part outgrows its byte (5 * 0x3B = 0x127), so the mask cuts the
            // sum back to 24 bits.
            fb.pixels.push_back(static_cast<std::uint32_t>(mix) & 0xFFFFFF);
        }
    }
    return fb;
}

std::string Bytes(const std::filesystem::path& file) {
    // Binary mode keeps the bytes as they are on platforms that translate line ends.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(Png, WritesWhatReadsBack) {
    ScratchFolder folder;
    Framebuffer fb = Pattern(7, 3);
    // White and black cover both ends of each channel, and 0xFF0080 would come back changed if red
    // and blue were swapped.
    fb.pixels[0] = 0xFFFFFF;
    fb.pixels[1] = 0x000000;
    fb.pixels[2] = 0xFF0080;
    std::string error;
    ASSERT_TRUE(WritePng(fb, folder / "out.png", &error)) << error;
    const std::optional<Framebuffer> back = ReadPng(folder / "out.png", &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->width, 7);
    EXPECT_EQ(back->height, 3);
    EXPECT_EQ(back->pixels, fb.pixels);
}

TEST(Png, IsEightBitRgbWithoutTimeAndTheSameEveryTime) {
    ScratchFolder folder;
    const Framebuffer fb = Pattern(16, 9);
    ASSERT_TRUE(WritePng(fb, folder / "a.png", nullptr));
    ASSERT_TRUE(WritePng(fb, folder / "b.png", nullptr));
    const std::string bytes = Bytes(folder / "a.png");
    EXPECT_EQ(bytes, Bytes(folder / "b.png"));
    // The signature takes 8 bytes and the whole IHDR chunk 25, so this keeps the fixed offsets
    // below within the data.
    ASSERT_GT(bytes.size(), 33u);
    EXPECT_EQ(bytes.substr(12, 4), "IHDR");
    EXPECT_EQ(bytes[24], 8);  // bit depth
    EXPECT_EQ(bytes[25], 2);  // colour type: RGB
    EXPECT_EQ(bytes[28], 0);  // no interlace
    // A tIME chunk holds a modification time, which would make files of equal pixels differ.
    EXPECT_EQ(bytes.find("tIME"), std::string::npos);
}

TEST(Png, ReplacesAnOldFileAndLeavesNoTemporaryBehind) {
    ScratchFolder folder;
    // The old contents are no PNG, so reading the file back succeeds only if it was really
    // replaced.
    folder.write("shot.png", "old contents");
    ASSERT_TRUE(WritePng(Pattern(4, 4), folder / "shot.png", nullptr));
    ASSERT_TRUE(ReadPng(folder / "shot.png", nullptr));
    // A leftover temporary file would make this two.
    const auto entries = std::distance(std::filesystem::directory_iterator(folder.path()),
                                       std::filesystem::directory_iterator());
    EXPECT_EQ(entries, 1);
}

TEST(Png, WriteFailuresSayWhyAndLeaveNothing) {
    ScratchFolder folder;
    std::string error;
    // A default frame has no pixels to write.
    EXPECT_FALSE(WritePng(Framebuffer{}, folder / "empty.png", &error));
    EXPECT_NE(error.find("empty.png"), std::string::npos) << error;

    Framebuffer tooFewPixels = Pattern(4, 4);
    // A 4 x 4 frame needs 16 pixels and has only 10 here.
    tooFewPixels.pixels.resize(10);
    EXPECT_FALSE(WritePng(tooFewPixels, folder / "short.png", &error));

    const auto missing = folder / "no-such-folder" / "x.png";
    EXPECT_FALSE(WritePng(Pattern(2, 2), missing, &error));
    EXPECT_NE(error.find(missing.string()), std::string::npos) << error;

    // Looked at after all three failures, so a partial or temporary file from any of them would
    // show.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST(Png, ReadsRgbaDroppingAlpha) {
    // A 2 x 2 RGBA PNG: opaque red, transparent (0,128,255), (1,2,3) and (250,251,252).
    static constexpr std::array<unsigned char, 82> kRgba{
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
        0x44, 0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00,
        0x00, 0x72, 0xb6, 0x0d, 0x24, 0x00, 0x00, 0x00, 0x19, 0x49, 0x44, 0x41, 0x54, 0x78,
        0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x9f, 0xa1, 0x01, 0x48, 0x32, 0x32, 0x31, 0x37,
        0xfc, 0xfa, 0xfd, 0x87, 0x1d, 0x00, 0x3b, 0x68, 0x06, 0xfc, 0x8e, 0x54, 0x9a, 0x9d,
        0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    ScratchFolder folder;
    // Built from a range because the data holds zero bytes, at which a plain C string would end.
    const auto file = folder.write("rgba.png", std::string(kRgba.begin(), kRgba.end()));
    std::string error;
    const std::optional<Framebuffer> fb = ReadPng(file, &error);
    ASSERT_TRUE(fb) << error;
    EXPECT_EQ(fb->width, 2);
    // Alpha is dropped, not blended in: the transparent pixel keeps its full colour, 0x0080FF.
    EXPECT_EQ(fb->pixels, (std::vector<std::uint32_t>{0xFF0000, 0x0080FF, 0x010203, 0xFAFBFC}));
}

TEST(Png, ReadFailuresSayWhy) {
    ScratchFolder folder;
    ASSERT_TRUE(WritePng(Pattern(32, 32), folder / "good.png", nullptr));
    const std::string good = Bytes(folder / "good.png");
    // The last case stops after 33 bytes, where the header is complete but no image data follows.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"text.png", "this is not a picture"},
        {"empty.png", ""},
        {"truncated.png", good.substr(0, good.size() / 2)},
        {"header-only.png", good.substr(0, 33)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(ReadPng(folder.write(c.name, c.bytes), &error));
        EXPECT_NE(error.find(c.name), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(ReadPng(folder / "missing.png", &error));
    EXPECT_NE(error.find("missing.png"), std::string::npos) << error;
}

}  // namespace
