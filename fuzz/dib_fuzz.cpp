// Fuzz target of the bitmap file reader: the input is written as a file on a scratch drive C:,
// read with OpenDIB, turned into a device bitmap with BitmapFromDib, and both are freed.
// Checked on every input:
// - a packed DIB is unlocked, has its 40-byte header, and holds at least its header, its
//   colour table and the full rows that its header describes;
// - BitmapFromDib leaves the DIB unlocked, and a bitmap it makes has the header's size;
// - nothing is left allocated afterwards.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "dib/dib.h"
#include "host/headless/headless_backend.h"
#include "session/session.h"
#include "kernel/global.h"

namespace {

namespace fs = std::filesystem;

void Require(bool condition) {
    if (!condition) std::abort();
}

fs::path Root() {
    static const fs::path root =
        fs::temp_directory_path() / ("zanto-dib-fuzz-" + std::to_string(::getpid()));
    return root;
}

void EndAndClean() {
    win16::host::EndSession();
    std::error_code ignored;
    fs::remove_all(Root(), ignored);
}

std::uint64_t Rows(const win16::BITMAPINFOHEADER& bi) {
    if (bi.biWidth <= 0) return 0;
    std::uint64_t row = (static_cast<std::uint64_t>(bi.biWidth) * bi.biBitCount + 31) / 32 * 4;
    std::int64_t height = bi.biHeight;
    return row * static_cast<std::uint64_t>(height < 0 ? -height : height);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fs::create_directories(Root() / "drive_c");
    win16::host::SessionConfig config;
    config.driveC = Root() / "drive_c";
    config.programDir = Root() / "bin";
    std::string error;
    Require(win16::host::StartSession(std::make_unique<win16::host::headless::HeadlessBackend>(
                                          win16::host::Size{640, 480},
                                          std::vector<win16::host::headless::ScriptEntry>{}),
                                      config, &error));
    std::atexit(EndAndClean);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace win16;
    const fs::path file = Root() / "drive_c" / "pic.bmp";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const std::size_t blocks = kernel::LiveBlockCount();

    HGLOBAL hdib = zanto::OpenDIB("C:\\PIC.BMP");
    if (hdib) {
        Require((GlobalFlags(hdib) & GMEM_LOCKCOUNT) == 0);
        auto* lpbi = static_cast<const BITMAPINFOHEADER*>(GlobalLock(hdib));
        Require(lpbi != nullptr);
        Require(lpbi->biSize == sizeof(BITMAPINFOHEADER));
        const BITMAPINFOHEADER bi = *lpbi;
        const std::uint64_t bitsAt = bi.biSize + zanto::PaletteSize(lpbi);
        Require(GlobalSize(hdib) >= bitsAt + Rows(bi));
        GlobalUnlock(hdib);

        HBITMAP hbm = zanto::BitmapFromDib(hdib, HPALETTE());
        Require((GlobalFlags(hdib) & GMEM_LOCKCOUNT) == 0);
        if (hbm) {
            BITMAP bm{};
            Require(GetObject(hbm, sizeof bm, &bm) == sizeof bm);
            Require(bm.bmWidth == bi.biWidth);
            Require(bm.bmHeight == (bi.biHeight < 0 ? -bi.biHeight : bi.biHeight));
            Require(DeleteObject(hbm));
        }
        Require(!GlobalFree(hdib));
    }
    Require(kernel::LiveBlockCount() == blocks);
    return 0;
}
