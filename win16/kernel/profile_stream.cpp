#include "kernel/profile_stream.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace win16::kernel::profile {

namespace {
constexpr std::size_t kBufferBytes = 256 * 1024;
}  // namespace

LineReader::LineReader(int fd) : fd_(fd), buffer_(kBufferBytes) {}

bool LineReader::fill() {
    if (end_ || failed_) return false;
    // Keep the bytes not taken yet at the start.
    if (at_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + at_, size_ - at_);
        offset_ += at_;
        size_ -= at_;
        at_ = 0;
    }
    if (size_ == buffer_.size()) return true;  // full: the caller spills what it has
    for (;;) {
        const ssize_t got = ::read(fd_, buffer_.data() + size_, buffer_.size() - size_);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            failed_ = true;
            return false;
        }
        if (got == 0) {
            end_ = true;
            return false;
        }
        size_ += static_cast<std::size_t>(got);
        return true;
    }
}

bool LineReader::next(StreamLine& line) {
    long_.clear();
    bool spilled = false;  // part of the line's text went to long_
    if (at_ == size_ && !fill() && at_ == size_) return false;
    // A UTF-8 byte-order mark is no part of the first line.
    if (offset_ + at_ == 0 && size_ >= 3 && std::memcmp(buffer_.data(), "\xEF\xBB\xBF", 3) == 0) at_ = 3;
    line.begin = offset_ + at_;
    std::size_t scan = at_;
    for (;;) {
        const char* p = buffer_.data();
        while (scan < size_ && p[scan] != '\r' && p[scan] != '\n') ++scan;
        if (scan < size_) break;
        // No line break among the bytes read: keep what the line's text may hold, read on.
        if (size_ - at_ == buffer_.size()) {
            const std::size_t room = kStreamLineBytes > long_.size() ? kStreamLineBytes - long_.size() : 0;
            long_.append(p + at_, std::min(room, size_ - at_));
            spilled = true;
            offset_ += size_;
            at_ = size_ = scan = 0;
        }
        // fill() may move the bytes not taken to the start, whether or not it reads more.
        const std::size_t taken = scan - at_;
        const bool more = fill();
        scan = at_ + taken;
        if (!more) break;
    }
    // A CR that ends the bytes read may have its LF in the next ones.
    if (scan + 1 == size_ && buffer_[scan] == '\r') {
        const std::size_t taken = scan - at_;
        fill();
        scan = at_ + taken;
    }
    const char* p = buffer_.data();
    const std::size_t endInBuffer = scan;
    line.end = offset_ + endInBuffer;
    std::size_t after = endInBuffer;
    if (after < size_) {
        const bool cr = p[after] == '\r';
        ++after;
        if (cr && after < size_ && p[after] == '\n') ++after;
        if (firstBreak_.empty()) firstBreak_ = after - endInBuffer == 2 ? "\r\n" : cr ? "\r" : "\n";
    }
    line.next = offset_ + after;
    if (spilled) {
        const std::size_t room = kStreamLineBytes > long_.size() ? kStreamLineBytes - long_.size() : 0;
        long_.append(p + at_, std::min(room, endInBuffer - at_));
        line.text = long_;
    } else {
        line.text = std::string_view(p + at_, std::min(kStreamLineBytes, endInBuffer - at_));
    }
    at_ = after;
    return true;
}

}  // namespace win16::kernel::profile
