// sndPlaySound on the quiet backend: what reaches the host, what the trace records, and when a
// decoded image is reused.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "mmsystem/sound.h"
#include "support/layer_fixture.h"
#include "win16/kernel.h"
#include "win16/mmsystem.h"

namespace {

using namespace win16;

// A file that can't be opened gives an empty string, not an error, so the size assertion in the
// first test is what reports a missing resource.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A PCM image of `frames` mono 8-bit samples at 1000 Hz, so a frame lasts a millisecond.
std::string ShortPcm(int frames, char value) {
    // The four dots hold the place of the RIFF size, which is filled in last, once the whole
    // length is known. For 10 frames the image is 44 + 10 = 54 bytes and the RIFF size 46, since
    // it leaves out the first eight bytes.
    std::string b = "RIFF....WAVEfmt ";
    auto le = [&](std::uint32_t v, int bytes) {
        // Low byte first, as RIFF wants: 1000 in four bytes becomes E8 03 00 00.
        for (int i = 0; i < bytes; ++i) b += static_cast<char>(v >> (8 * i));
    };
    le(16, 4);
    le(1, 2);
    le(1, 2);
    le(1000, 4);
    le(1000, 4);
    le(1, 2);
    le(8, 2);
    b += "data";
    le(static_cast<std::uint32_t>(frames), 4);
    b += std::string(static_cast<std::size_t>(frames), value);
    const std::uint32_t riff = static_cast<std::uint32_t>(b.size() - 8);
    for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<char>(riff >> (8 * i));
    return b;
}

class SndPlaySoundTest : public zanto::test::LayerTest {
protected:
    // sndPlaySound gets only a pointer into this string, so the string has to stay unchanged for
    // as long as its image is in use.
    std::string builtIn_ = ReadAll(ZANTO_SOURCE_DIR "/resources/sound.wav");
};

TEST_F(SndPlaySoundTest, MemoryImageStartsAndNullStops) {
    ASSERT_EQ(builtIn_.size(), 61874u);
    EXPECT_TRUE(sndPlaySound(builtIn_.data(), SND_ASYNC | SND_NODEFAULT | SND_MEMORY));
    EXPECT_EQ(backend().soundsStarted(), 1);
    ASSERT_TRUE(backend().lastSound());
    EXPECT_EQ(backend().lastSound()->frames(), 117251u);
    EXPECT_EQ(backend().lastSound()->rate, 11025);

    EXPECT_TRUE(sndPlaySound(nullptr, 0));
    EXPECT_EQ(backend().soundsStopped(), 1);
    // A trace line holds the time in milliseconds, the event and the image's size in bytes. The
    // stop names the size of the sound it ends.
    EXPECT_EQ(trace(), "0 sound-start 61874\n0 sound-stop 61874\n");
}

TEST_F(SndPlaySoundTest, StopBeforeAnySoundTracesZero) {
    EXPECT_TRUE(sndPlaySound(nullptr, 0));
    // A stop request reaches the host even when nothing is playing; only the traced size of 0
    // shows that there was no sound.
    EXPECT_EQ(backend().soundsStopped(), 1);
    EXPECT_EQ(trace(), "0 sound-stop 0\n");
}

TEST_F(SndPlaySoundTest, SameImageEveryPassIsDecodedOnce) {
    sndPlaySound(builtIn_.data(), SND_ASYNC | SND_MEMORY);
    const auto first = backend().lastSound();
    // 117251 frames at 11025 Hz last about 10.6 seconds, so by 20000 ms the first pass is over.
    backend().advanceTo(20000);
    sndPlaySound(builtIn_.data(), SND_ASYNC | SND_MEMORY);
    EXPECT_EQ(backend().soundsStarted(), 2);
    EXPECT_EQ(backend().lastSound(), first);  // the very same samples, not a new decoding

    // Once the cache is dropped, the image is decoded afresh.
    mmsystem::ResetSound();
    sndPlaySound(builtIn_.data(), SND_ASYNC | SND_MEMORY);
    EXPECT_NE(backend().lastSound(), first);
    // Equal samples in a different object show a new decoding of the same image. `first` is still
    // read here, so it must outlive the dropped cache.
    EXPECT_EQ(backend().lastSound()->samples, first->samples);
}

TEST_F(SndPlaySoundTest, BufferRefilledInPlaceIsDecodedAgain) {
    std::string buffer = ShortPcm(10, '\x90');
    sndPlaySound(buffer.data(), SND_MEMORY);
    ASSERT_TRUE(backend().lastSound());
    // Eight-bit samples are centred on 0x80 and scaled by 256: 0x90 gives 0x10 * 256 = 4096, and
    // 0x70 below gives -4096.
    EXPECT_EQ(backend().lastSound()->samples.front(), 0x10 * 256);

    const std::string other = ShortPcm(10, '\x70');  // same size, other samples
    // A replacement of equal length keeps the address and size of the buffer, so a cache that
    // compared only those two would play the old samples.
    buffer.replace(0, other.size(), other);
    sndPlaySound(buffer.data(), SND_MEMORY);
    EXPECT_EQ(backend().lastSound()->samples.front(), -0x10 * 256);
}

TEST_F(SndPlaySoundTest, ImagesThatCannotPlayReturnFalseAndStartNothing) {
    std::string notWave = builtIn_;
    notWave.replace(8, 4, "AVI ");
    std::string lying = ShortPcm(10, '\x80');
    // Offset 40 is the data chunk's size field. It now claims 65535 bytes where 10 follow, while
    // the RIFF size stays right. The explicit length of 4 keeps the zero bytes in the string.
    lying.replace(40, 4, std::string("\xFF\xFF\x00\x00", 4));  // data far longer than the file
    for (const std::string* image : {&notWave, &lying}) {
        EXPECT_FALSE(sndPlaySound(image->data(), SND_ASYNC | SND_NODEFAULT | SND_MEMORY));
    }
    EXPECT_EQ(backend().soundsStarted(), 0);
    // With nothing playing, a refused image leaves no stop in the trace either, unlike a null
    // request.
    EXPECT_EQ(trace(), "");
}

TEST_F(SndPlaySoundTest, ImageInAGlobalBlockIsReadNoFurtherThanTheBlock) {
    // The saver reads a sound file into a global block; a RIFF size that claims more than the
    // block holds must not make the layer read past it.
    const std::string sound = ShortPcm(100, '\x90');
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(sound.size()));
    ASSERT_TRUE(block);
    char* bytes = static_cast<char*>(GlobalLock(block));
    sound.copy(bytes, sound.size());
    EXPECT_TRUE(sndPlaySound(bytes, SND_MEMORY | SND_NODEFAULT));

    // The image is 144 bytes with a RIFF size of 136; 137 claims 145. The chunks inside still add
    // up, so the block's size is what has to refuse it.
    bytes[4] = static_cast<char>(bytes[4] + 1);  // one byte more than the block
    EXPECT_FALSE(sndPlaySound(bytes, SND_MEMORY | SND_NODEFAULT));
    EXPECT_EQ(backend().soundsStarted(), 1);
    GlobalUnlock(block);
    GlobalFree(block);
}

TEST_F(SndPlaySoundTest, FailedRequestCutsOffThePlayingSound) {
    const std::string sound = ShortPcm(500, '\x90');
    ASSERT_TRUE(sndPlaySound(sound.data(), SND_MEMORY));
    backend().advanceTo(100);
    // Without SND_NOSTOP the old sound ends even though the new one can't be found: at 100 ms it
    // still had 400 ms to run. The 544 in the trace is 44 header bytes and 500 samples.
    EXPECT_FALSE(sndPlaySound("C:\\NOWHERE.WAV", SND_NODEFAULT));
    EXPECT_EQ(backend().soundsStopped(), 1);
    EXPECT_EQ(trace(), "0 sound-start 544\n100 sound-stop 544\n");
}

TEST_F(SndPlaySoundTest, NoStopLeavesAPlayingSoundAlone) {
    const std::string sound = ShortPcm(500, '\x90');  // half a second
    ASSERT_TRUE(sndPlaySound(sound.data(), SND_MEMORY));
    // The last millisecond of the sound still counts as playing; at 500 it has ended and the same
    // request succeeds.
    backend().advanceTo(499);
    EXPECT_FALSE(sndPlaySound(builtIn_.data(), SND_MEMORY | SND_NOSTOP));
    EXPECT_EQ(backend().soundsStarted(), 1);
    EXPECT_EQ(backend().soundsStopped(), 0);
    backend().advanceTo(500);
    EXPECT_TRUE(sndPlaySound(builtIn_.data(), SND_MEMORY | SND_NOSTOP));
    EXPECT_EQ(backend().soundsStarted(), 2);
}

TEST_F(SndPlaySoundTest, FileIsFoundByItsDosName) {
    writeFile("windows/zanto/ef65.wav", builtIn_);
    EXPECT_TRUE(sndPlaySound("C:\\WINDOWS\\ZANTO\\EF65.WAV", SND_ASYNC | SND_NODEFAULT));
    ASSERT_TRUE(backend().lastSound());
    EXPECT_EQ(backend().lastSound()->frames(), 117251u);

    writeFile("windows/chime.wav", ShortPcm(10, '\x80'));
    EXPECT_TRUE(sndPlaySound("CHIME.WAV", SND_ASYNC));  // a bare name is searched for
    EXPECT_EQ(backend().lastSound()->frames(), 10u);
    // The clock is still at 0, so the first sound was playing when the second began: a successful
    // start replaces it without a stop line.
    EXPECT_EQ(trace(), "0 sound-start 61874\n0 sound-start 54\n");

    EXPECT_FALSE(sndPlaySound("C:\\WINDOWS\\ZANTO\\MISSING.WAV", SND_ASYNC | SND_NODEFAULT));
    // The RIFF size still claims all 61874 bytes, so the first 1000 alone are refused.
    writeFile("windows/zanto/broken.wav", builtIn_.substr(0, 1000));
    EXPECT_FALSE(sndPlaySound("C:\\WINDOWS\\ZANTO\\BROKEN.WAV", SND_ASYNC | SND_NODEFAULT));
    EXPECT_EQ(backend().soundsStarted(), 2);
}

}  // namespace
