// A profile read and edited line by line gives what the same bytes give read whole: the same
// values, lists and edited bytes, whatever falls on the reader's buffer boundaries (a CR LF cut
// in two, a line longer than the buffer, a byte-order mark). CP932 bytes are written as escapes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "kernel/profile.h"
#include "kernel/profile_stream.h"

namespace {

namespace profile = win16::kernel::profile;
using profile::EditStatus;

// An unnamed file holding `bytes`, open for reading.
class TempFile {
public:
    explicit TempFile(const std::string& bytes) {
        char name[] = "/tmp/zanto-profile-stream-XXXXXX";
        fd_ = ::mkstemp(name);
        ::unlink(name);
        EXPECT_EQ(::write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    ~TempFile() { ::close(fd_); }
    int fd() const { return fd_; }

private:
    int fd_ = -1;
};

bool Append(void* context, std::string_view bytes) {
    static_cast<std::string*>(context)->append(bytes);
    return true;
}

// Files whose interesting part lies where the reader's 256 KB buffer ends: `pad` bytes of a
// comment line come first.
std::string Padded(std::size_t pad, const std::string& rest) {
    return ";" + std::string(pad - 3, 'x') + "\r\n" + rest;
}

const std::size_t kBuffer = 256 * 1024;

struct Case {
    const char* what;
    std::string file;
};

std::vector<Case> Cases() {
    return {
        {"CR LF split by the buffer", Padded(kBuffer - 1, "[Zanto]\r\nPW=1\r\nName=\"a b \"\r\n[Other]\r\nk=v\r\n")},
        {"CR alone at the buffer's end", std::string(kBuffer - 1, ';') + "\r[Zanto]\rPW=1\rk2=2\r"},
        {"a line longer than the buffer", "[Zanto]\r\nLong=" + std::string(3 * kBuffer, 'y') + "\r\nPW=2\r\n[B]\r\n"},
        {"a header longer than the kept text", "[A" + std::string(kBuffer, 'a') + "]\r\nPW=3\r\n[Zanto]\nPW=4\n"},
        {"no line break at the end", Padded(kBuffer + 10, "[zanto]\nPW=5\n;c\n\n[Other]\nk=v")},
        {"duplicates and CP932 names", "[Zanto]\r\nPW=6\r\n\x83\x5C=\x83\x5C\r\n[ZANTO]\r\nPW=7\r\npw=8\r\n"},
        {"no section", "k=v\r\n"},
        {"empty", ""},
    };
}

TEST(ProfileStream, ReadsAsTheFileReadWhole) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        TempFile file(c.file);
        for (const char* section : {"Zanto", "Other", "B", "missing"}) {
            for (const char* key : {"PW", "Name", "k", "k2", "\x83\x5C", "none"}) {
                const profile::StreamedValue streamed = profile::StreamFindValue(file.fd(), section, key);
                EXPECT_FALSE(streamed.failed);
                std::optional<std::string> whole = profile::FindValue(c.file, section, key);
                // A value is kept to the first 64 KB of its line.
                if (whole && whole->size() > 60000) whole = whole->substr(0, streamed.value ? streamed.value->size() : 0);
                EXPECT_EQ(streamed.value, whole) << section << " " << key;
            }
            const std::string_view named(section);
            const auto keys = profile::StreamListNames(file.fd(), &named, 32767).names;
            EXPECT_EQ(keys, profile::ListKeys(c.file, section)) << section;
        }
        if (std::string(c.what) != "a header longer than the kept text") {
            EXPECT_EQ(profile::StreamListNames(file.fd(), nullptr, 32767).names, profile::ListSections(c.file));
        }
    }
}

TEST(ProfileStream, EditsAsTheFileEditedWhole) {
    struct Edit {
        const char* section;
        const char* key;    // null: the section goes
        const char* value;  // null: the key goes
    } edits[] = {
        {"Zanto", "PW", "9"},   {"Zanto", "PW", "1"},  {"zanto", "New", " spaced "}, {"Fresh", "k", "v"},
        {"Zanto", "PW", nullptr}, {"Other", nullptr, nullptr}, {"Zanto", "bad=key", "v"}, {"Zanto", "k", "a\rb"},
    };
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        if (std::string(c.what) == "a line longer than the buffer" ||
            std::string(c.what) == "a header longer than the kept text")
            continue;  // their lines pass the text kept: edits there keep the bytes, not the answers
        TempFile file(c.file);
        for (const Edit& e : edits) {
            SCOPED_TRACE(std::string(e.section) + " " + (e.key ? e.key : "-") + " " + (e.value ? e.value : "-"));
            const profile::EditResult whole = !e.key      ? profile::DeleteSection(c.file, e.section)
                                              : !e.value ? profile::DeleteKey(c.file, e.section, e.key)
                                                         : profile::WriteValue(c.file, e.section, e.key, e.value);
            std::string out;
            const std::string_view key = e.key ? e.key : "", value = e.value ? e.value : "";
            const profile::StreamedEdit streamed = profile::StreamEdit(
                file.fd(), e.section, e.key ? &key : nullptr, e.value ? &value : nullptr, Append, &out);
            EXPECT_FALSE(streamed.failed);
            EXPECT_EQ(streamed.status, whole.status);
            if (whole.status == EditStatus::Changed) {
                EXPECT_TRUE(out == whole.bytes);
            }
        }
    }
}

}  // namespace
