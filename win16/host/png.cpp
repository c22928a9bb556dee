// PNG writing and reading over libpng.
//
// libpng reports a fatal error by calling a handler that must not return; ours longjmps back to
// the setjmp of the function that called into libpng. Those functions (EncodeImage,
// DecodeHeader, DecodeRows) hold nothing with a destructor and change no local after setjmp, so
// the jump skips no cleanup; the C++ owners of the structs, buffers and files live one frame up.
#include "host/png.h"

#include <png.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <system_error>
#include <vector>

namespace win16::host {
namespace {

namespace fs = std::filesystem;

// Larger than any screen we make; keeps a broken header from asking for gigabytes.
constexpr png_uint_32 kMaxSide = 1u << 15;

// A null `error` means the caller wants no message, so the functions below can pass theirs on
// unchecked.
void SetError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

std::string Quoted(const fs::path& file) { return "'" + file.string() + "'"; }

// Where the error handler leaves libpng's message: a plain buffer, nothing to destroy.
struct PngErrorSink {
    // Filled from the start, so the text can be read whether or not the handler ran. Longer
    // messages are cut to 255 characters and the terminator.
    char message[256] = "unknown libpng error";
};

// The error pointer is the `sink` given when the struct was created. The text is copied before the
// jump because libpng may have built it in a stack frame that the jump discards. The jump makes
// the active setjmp return 1, which its function turns into false.
[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
    auto* sink = static_cast<PngErrorSink*>(png_get_error_ptr(png));
    std::snprintf(sink->message, sizeof sink->message, "%s", message);
    png_longjmp(png, 1);
}

// Drops warnings, which libpng would otherwise print to stderr; the work goes on after them.
void OnPngWarning(png_structp, png_const_charp) {}

// libpng keeps the address of `sink`, so the object must stay where it was made; hence no copying.
// If either creation fails, `info` stays null, so callers need to test `info` alone.
class PngWriteStruct {
public:
    PngWriteStruct() {
        png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, OnPngError, OnPngWarning);
        if (png) info = png_create_info_struct(png);
    }
    // Does nothing for a null `png`, and also frees a `png` whose `info` could not be made.
    ~PngWriteStruct() { png_destroy_write_struct(&png, &info); }
    PngWriteStruct(const PngWriteStruct&) = delete;
    PngWriteStruct& operator=(const PngWriteStruct&) = delete;

    PngErrorSink sink;
    png_structp png = nullptr;
    png_infop info = nullptr;
};

class PngReadStruct {
public:
    PngReadStruct() {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &sink, OnPngError, OnPngWarning);
        if (png) info = png_create_info_struct(png);
    }
    ~PngReadStruct() { png_destroy_read_struct(&png, &info, nullptr); }
    PngReadStruct(const PngReadStruct&) = delete;
    PngReadStruct& operator=(const PngReadStruct&) = delete;

    PngErrorSink sink;
    png_structp png = nullptr;
    png_infop info = nullptr;
};

// The result of fclose is lost here. That does for reading and for abandoned files; a file to be
// kept is closed by TempFile::commit, which checks it.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// `rows` must hold `height` pointers, each to `width` * 3 bytes. False means that the handler has
// left its message in `w.sink`.
bool EncodeImage(PngWriteStruct& w, std::FILE* out, png_uint_32 width, png_uint_32 height,
                 png_bytepp rows) {
    // Each function that calls into libpng sets its own jump target, since jumping to a function
    // that has already returned is undefined.
    if (setjmp(png_jmpbuf(w.png))) return false;
    png_init_io(w.png, out);
    png_set_IHDR(w.png, w.info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(w.png, w.info);
    png_write_image(w.png, rows);
    // Ends the PNG, but its last bytes may still wait in the stream's buffer; a failure to write
    // those shows only in TempFile::commit.
    png_write_end(w.png, w.info);
    return true;
}

// Reads the header and sets the transforms that turn every kind of PNG into 8-bit RGB rows.
bool DecodeHeader(PngReadStruct& r, std::FILE* in, png_uint_32* width, png_uint_32* height,
                  std::size_t* rowBytes) {
    // After an error the three results keep the caller's values, as they are written only at the
    // end.
    if (setjmp(png_jmpbuf(r.png))) return false;
    png_init_io(r.png, in);
    // Must come before png_read_info, which checks the size against these limits: a side of 32768
    // passes, 32769 is an error.
    png_set_user_limits(r.png, kMaxSide, kMaxSide);
    png_read_info(r.png, r.info);
    png_set_expand(r.png);  // palette and small grey to 8 bits, transparency to alpha
    // Keeps the high byte of each 16-bit sample, so 0x12FF becomes 0x12.
    png_set_strip_16(r.png);
    // Also removes the alpha that png_set_expand makes out of a transparency chunk.
    png_set_strip_alpha(r.png);
    png_set_gray_to_rgb(r.png);
    // Lets png_read_image put the passes of an interlaced file together into full rows.
    png_set_interlace_handling(r.png);
    // Applies the transforms to `info`, so that the row size is that of the output: a 1-bit grey
    // row of 10 pixels counts 30 bytes, not 2.
    png_read_update_info(r.png, r.info);
    *width = png_get_image_width(r.png, r.info);
    *height = png_get_image_height(r.png, r.info);
    *rowBytes = png_get_rowbytes(r.png, r.info);
    return true;
}

// Needs a successful DecodeHeader on the same struct, and `rows` sized by its results. It arms
// setjmp again because DecodeHeader's frame is gone.
bool DecodeRows(PngReadStruct& r, png_bytepp rows) {
    if (setjmp(png_jmpbuf(r.png))) return false;
    png_read_image(r.png, rows);
    // Reads on to the end chunk, so a file cut off after its pixels is still refused.
    png_read_end(r.png, nullptr);
    return true;
}

// A file made beside its target under a name no one else uses; removed again unless it is
// renamed onto the target.
class TempFile {
public:
    // The process id keeps processes apart and the shared counter keeps calls apart: in process 41
    // the first file for "out/shot.png" is "out/.shot.png.tmp41-0".
    static std::unique_ptr<TempFile> CreateFor(const fs::path& target, std::string* error) {
        static std::atomic<unsigned> counter{0};
        const std::string stem = "." + target.filename().string() + ".tmp" +
                                 std::to_string(::getpid()) + "-";
        for (int attempt = 0; attempt < 100; ++attempt) {
            fs::path name = target.parent_path() / (stem + std::to_string(counter++));
            // O_EXCL refuses a name that exists, even as a symbolic link, so no other file is
            // overwritten. The umask reduces mode 0666, which gives the result ordinary
            // permissions.
            int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0) {
                // A leftover may hold the name; the next number is tried, up to 100 times. Any
                // other error would meet the next name too, so it ends the search.
                if (errno == EEXIST) continue;
                SetError(error, "cannot write " + Quoted(target) + ": " + std::strerror(errno));
                return nullptr;
            }
            FilePtr stream(::fdopen(fd, "wb"));
            if (!stream) {
                // Kept because close and remove may change errno before the message is made.
                const int cause = errno;
                ::close(fd);
                std::error_code ignored;
                fs::remove(name, ignored);
                SetError(error, "cannot write " + Quoted(target) + ": " + std::strerror(cause));
                return nullptr;
            }
            return std::unique_ptr<TempFile>(new TempFile(std::move(name), std::move(stream)));
        }
        SetError(error, "cannot write " + Quoted(target) + ": no free temporary name");
        return nullptr;
    }

    // Closes the stream, if commit has not taken it, and then removes the file.
    ~TempFile() {
        if (committed_) return;
        stream_.reset();
        std::error_code ignored;
        fs::remove(path_, ignored);
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    std::FILE* stream() const { return stream_.get(); }

    // Closes the file and renames it onto `target`.
    bool commit(const fs::path& target, std::string* error) {
        // fclose ends the stream even when it fails, so ownership is given up first and the
        // destructor cannot close it twice. This also means commit can be called only once.
        std::FILE* file = stream_.release();
        // An earlier failed write need not make fclose fail, so the stream's error flag is read as
        // well. In the test below fclose stands first so that it runs in either case.
        const bool flushed = std::ferror(file) == 0;
        if (std::fclose(file) != 0 || !flushed) {
            SetError(error, "cannot write " + Quoted(target) + ": " + std::strerror(errno));
            return false;
        }
        std::error_code ec;
        fs::rename(path_, target, ec);
        if (ec) {
            SetError(error, "cannot write " + Quoted(target) + ": " + ec.message());
            return false;
        }
        // Set only after the rename; on every earlier return the destructor still removes the
        // temporary file.
        committed_ = true;
        return true;
    }

private:
    TempFile(fs::path path, FilePtr stream) : path_(std::move(path)), stream_(std::move(stream)) {}

    fs::path path_;
    FilePtr stream_;
    bool committed_ = false;
};

}  // namespace

// The frame and the name are checked and the pixels converted before the temporary file is made,
// so a refused frame touches nothing on disk.
bool WritePng(const Framebuffer& fb, const fs::path& file, std::string* error) {
    // A frame in memory a host lent holds all its pixels there.
    const std::size_t held = fb.lent ? static_cast<std::size_t>(std::max(fb.width, 0)) * std::max(fb.height, 0)
                                     : fb.pixels.size();
    // The signs are tested before the casts, which would turn a negative side into a huge one. The
    // pixel count protects the row loop below: 640x480 needs 307200.
    if (fb.width <= 0 || fb.height <= 0 || static_cast<png_uint_32>(fb.width) > kMaxSide ||
        static_cast<png_uint_32>(fb.height) > kMaxSide || held < static_cast<std::size_t>(fb.width) * fb.height) {
        SetError(error, "cannot write " + Quoted(file) + ": the frame is " +
                            std::to_string(fb.width) + "x" + std::to_string(fb.height) + " with " +
                            std::to_string(held) + " pixels");
        return false;
    }
    // True of an empty path and of one that ends in a slash.
    if (file.filename().empty()) {
        SetError(error, "cannot write " + Quoted(file) + ": no file name");
        return false;
    }

    const std::size_t stride = static_cast<std::size_t>(fb.width) * 3;
    std::vector<png_byte> rgb(stride * fb.height);
    std::vector<png_bytep> rows(fb.height);
    for (int y = 0; y < fb.height; ++y) {
        png_bytep out = rgb.data() + stride * y;
        rows[y] = out;
        // The top byte is dropped: 0x00123456 is stored as 12 34 56.
        for (const std::uint32_t pixel : std::span(fb.row(y), fb.width)) {
            *out++ = static_cast<png_byte>(pixel >> 16);
            *out++ = static_cast<png_byte>(pixel >> 8);
            *out++ = static_cast<png_byte>(pixel);
        }
    }

    std::unique_ptr<TempFile> temp = TempFile::CreateFor(file, error);
    if (!temp) return false;
    PngWriteStruct writer;
    if (!writer.info) {
        SetError(error, "cannot write " + Quoted(file) + ": out of memory");
        return false;
    }
    // On failure `temp` removes the partial file, and whatever `file` held before stays.
    if (!EncodeImage(writer, temp->stream(), static_cast<png_uint_32>(fb.width),
                     static_cast<png_uint_32>(fb.height), rows.data())) {
        SetError(error, "cannot write " + Quoted(file) + ": " + writer.sink.message);
        return false;
    }
    return temp->commit(file, error);
}

std::optional<Framebuffer> ReadPng(const fs::path& file, std::string* error) {
    FilePtr in(std::fopen(file.c_str(), "rb"));
    if (!in) {
        SetError(error, "cannot read " + Quoted(file) + ": " + std::strerror(errno));
        return std::nullopt;
    }
    PngReadStruct reader;
    if (!reader.info) {
        SetError(error, "cannot read " + Quoted(file) + ": out of memory");
        return std::nullopt;
    }
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    std::size_t rowBytes = 0;
    if (!DecodeHeader(reader, in.get(), &width, &height, &rowBytes)) {
        SetError(error, "cannot read " + Quoted(file) + ": " + reader.sink.message);
        return std::nullopt;
    }
    // The unpacking loop below takes exactly three bytes a pixel; any other layout would make it
    // read wrongly or past the end.
    if (rowBytes != static_cast<std::size_t>(width) * 3) {
        SetError(error, "cannot read " + Quoted(file) + ": unexpected row layout");
        return std::nullopt;
    }

    // The side limit bounds this at 32768 * 3 * 32768 bytes, which is 3 GiB.
    std::vector<png_byte> rgb(rowBytes * height);
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = rgb.data() + rowBytes * y;
    if (!DecodeRows(reader, rows.data())) {
        SetError(error, "cannot read " + Quoted(file) + ": " + reader.sink.message);
        return std::nullopt;
    }

    Framebuffer fb;
    fb.width = static_cast<int>(width);
    fb.height = static_cast<int>(height);
    fb.pixels.resize(static_cast<std::size_t>(width) * height);
    const png_byte* src = rgb.data();
    for (std::uint32_t& pixel : fb.pixels) {
        // The reverse of WritePng's packing: 12 34 56 becomes 0x00123456, with the top byte zero.
        pixel = std::uint32_t{src[0]} << 16 | std::uint32_t{src[1]} << 8 | src[2];
        src += 3;
    }
    return fb;
}

}  // namespace win16::host
