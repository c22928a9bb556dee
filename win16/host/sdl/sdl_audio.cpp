#include "host/sdl/sdl_audio.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace win16::host::sdl {
namespace {

// Sounds from the formation files are short clips at 11, 22 or 44 kHz; 1024 frames at 44.1 kHz
// start them within about 23 ms.
constexpr int kPreferredRate = 44100;
constexpr Uint16 kPreferredFrames = 1024;

// A PCM the converter can take: SDL streams handle 1 to 8 channels.
bool Playable(const Pcm& sound) {
    return sound.rate > 0 && sound.channels >= 1 && sound.channels <= 8 && sound.frames() > 0;
}

// The sound libraries that SDL tries in turn (ALSA above all) write their own complaints to
// stderr when there is no sound device; the host says so once itself instead. Standard error
// points at /dev/null for as long as this lives.
class QuietStderr {
public:
    QuietStderr() : saved_(::dup(STDERR_FILENO)) {
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) {
            std::fflush(stderr);
            ::dup2(null, STDERR_FILENO);
        }
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_;
};

}  // namespace

SdlAudio::~SdlAudio() {
    if (device_) SDL_CloseAudioDevice(device_);
}

bool SdlAudio::ensureDevice() {
    if (device_ || triedOpen_) return device_ != 0;
    triedOpen_ = true;
    if (!openDevice()) {
        // Told once per run, in one line; the saver goes on without sound.
        std::fprintf(stderr, "zanto: no sound device (%s); running without sound\n", SDL_GetError());
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

bool SdlAudio::openDevice() {
    QuietStderr quiet;
    subsystem_ = std::make_unique<SdlSubsystem>(SDL_INIT_AUDIO);
    if (!subsystem_->ok()) return false;

    SDL_AudioSpec wanted{};
    wanted.freq = kPreferredRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = kPreferredFrames;
    wanted.callback = &SdlAudio::Callback;
    wanted.userdata = this;
    SDL_AudioSpec got{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (device_ == 0) return false;
    freq_ = got.freq;
    format_ = got.format;
    deviceChannels_ = got.channels;
    silence_ = got.silence;
    return true;
}

std::shared_ptr<const SdlAudio::Converted> SdlAudio::convert(const Pcm& sound) const {
    // SDL_AudioCVT rather than an SDL_AudioStream: the stream (SDL 2.26) drops the last few
    // milliseconds of a resampled sound when flushed; the converter keeps every frame.
    SDL_AudioCVT cvt{};
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(sound.channels), sound.rate,
                          format_, deviceChannels_, freq_) < 0)
        return nullptr;
    const std::size_t bytes = sound.frames() * sound.channels * sizeof(std::int16_t);
    if (bytes > static_cast<std::size_t>(INT32_MAX / std::max(cvt.len_mult, 1))) return nullptr;
    auto out = std::make_shared<Converted>(bytes * static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(out->data(), sound.samples.data(), bytes);
    cvt.buf = out->data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return nullptr;
    out->resize(cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : bytes);
    if (out->empty()) return nullptr;
    return out;
}

void SdlAudio::play(std::shared_ptr<const Pcm> sound) {
    if (!sound || !Playable(*sound)) {
        swapPlaying(nullptr);
        return;
    }
    if (!ensureDevice()) return;
    if (sound != cachedSource_) {
        cached_ = convert(*sound);
        cachedSource_ = std::move(sound);
    }
    swapPlaying(cached_);
}

void SdlAudio::swapPlaying(std::shared_ptr<const Converted> next) {
    if (!device_) return;
    SDL_LockAudioDevice(device_);
    playing_.swap(next);
    position_ = 0;
    SDL_UnlockAudioDevice(device_);
    // `next` now holds what played before; it is released here, outside the callback's lock.
}

std::size_t SdlAudio::soundBytes() const {
    if (!device_) return 0;
    SDL_LockAudioDevice(device_);
    const std::size_t size = playing_ ? playing_->size() : 0;
    SDL_UnlockAudioDevice(device_);
    return size;
}

std::size_t SdlAudio::bytesPerSecond() const {
    return static_cast<std::size_t>(freq_) * deviceChannels_ * SDL_AUDIO_BITSIZE(format_) / 8;
}

std::size_t SdlAudio::playedBytes() const {
    if (!device_) return 0;
    SDL_LockAudioDevice(device_);
    const std::size_t played = position_;
    SDL_UnlockAudioDevice(device_);
    return played;
}

void SdlAudio::Callback(void* userdata, std::uint8_t* stream, int length) {
    auto& self = *static_cast<SdlAudio*>(userdata);
    auto wanted = static_cast<std::size_t>(length);
    std::size_t copied = 0;
    if (self.playing_) {
        const Converted& sound = *self.playing_;
        copied = std::min(wanted, sound.size() - self.position_);
        std::memcpy(stream, sound.data() + self.position_, copied);
        self.position_ += copied;
    }
    std::memset(stream + copied, self.silence_, wanted - copied);
}

}  // namespace win16::host::sdl
