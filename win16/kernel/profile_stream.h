// The lines of a profile file read from its descriptor in pieces, for files too large to keep
// in memory: each line with its place in the file and at most kStreamLineBytes of its text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace win16::kernel::profile {

// The text kept of one line; a longer line is read by its first kStreamLineBytes bytes (no
// value longer than a caller's buffer of 32767 bytes can reach it anyway).
constexpr std::size_t kStreamLineBytes = 64 * 1024;

struct StreamLine {
    std::uint64_t begin = 0;  // first byte of the line
    std::uint64_t end = 0;    // just before its line break
    std::uint64_t next = 0;   // first byte of the next line
    std::string_view text;    // its first bytes, up to kStreamLineBytes; valid until the next call
};

// Lines end at CR LF, LF or CR, as in a file read whole.
class LineReader {
public:
    explicit LineReader(int fd);
    // The next line; false at the end of the file or on a read error (failed() tells which).
    bool next(StreamLine& line);
    bool failed() const { return failed_; }
    // The first line break of the file, once a line that has one was read ("" before).
    std::string_view firstBreak() const { return firstBreak_; }

private:
    bool fill();  // more bytes behind those not taken yet; false at the end or on an error

    int fd_;
    std::vector<char> buffer_;
    std::size_t at_ = 0;    // first byte not taken
    std::size_t size_ = 0;  // bytes in the buffer
    std::uint64_t offset_ = 0;  // the file offset of buffer_[0]
    bool end_ = false;
    bool failed_ = false;
    std::string long_;  // the kept text of a line longer than the buffer holds
    std::string_view firstBreak_;
};

}  // namespace win16::kernel::profile
