// What the sdl host reads of the desktop's scale: Xft.dpi in the X resource database.
#include "host/sdl/sdl_scale.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using win16::host::sdl::XftDpiOf;

TEST(XftDpiTest, IsReadFromItsLineOfTheResources) {
    struct Case {
        const char* resources;
        std::optional<double> want;
    } cases[] = {
        {"Xft.dpi:\t192\n", 192.0},
        {"Xft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", 144.0},
        {"Xft.dpi:   120  \r\n", 120.0},
        {"Xft.dpi:\t96", 96.0},  // the last line without its line feed
        {"Xft.dpi:\t110.5\n", 110.5},
        {"Xft.dpix:\t192\n*Xft.dpi\t192\n", std::nullopt},
        {"Xft.dpi:\tbig\n", std::nullopt},
        {"Xft.hinting:\t1\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(XftDpiOf(c.resources), c.want) << c.resources;
}

}  // namespace
