#include "host/sdl/sdl_audio.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

namespace win16::host::sdl {
namespace {

// Sounds from the formation files are clips at 11, 22 or 44 kHz, started at each pass and
// playing on into the next (the built-in one is longer than a pass), so the device's thread
// wakes once a block for as long as the saver runs. A block of about 46 ms (2048 frames at
// 44.1 kHz) halves those wakes against 23 ms, and still starts a sound within a blink of being
// asked for.
constexpr int kBlockMs = 46;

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
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
    if (device_) SDL_CloseAudioDevice(device_);
}

void SdlAudio::play(std::shared_ptr<const Pcm> sound) {
    {
        std::lock_guard lock(mutex_);
        request_ = std::move(sound);
        if (!thread_.joinable()) thread_ = std::thread(&SdlAudio::run, this);
    }
    changed_.notify_all();
}

void SdlAudio::settle() const {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !request_ && !busy_; });
}

void SdlAudio::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || request_; });
        if (stopping_) {
            // What SDL keeps for this thread (its error message) goes with it: SDL frees that by
            // itself only for threads it made.
            SDL_TLSCleanup();
            return;
        }
        std::shared_ptr<const Pcm> sound = std::move(*request_);
        request_.reset();
        busy_ = true;
        lock.unlock();
        carryOut(sound);
        sound.reset();  // released off the lock, like what played before
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}

void SdlAudio::carryOut(const std::shared_ptr<const Pcm>& sound) {
    if (!sound || !Playable(*sound)) {
        swapPlaying(std::nullopt);
        return;
    }
    if (!ensureDevice(*sound)) return;
    swapPlaying(clipOf(sound));
}

bool SdlAudio::ensureDevice(const Pcm& first) {
    if (device_ || triedOpen_) return device_ != 0;
    triedOpen_ = true;
    if (!openDevice(first)) {
        // Told once per run, in one line; the saver goes on without sound.
        std::fprintf(stderr, "zanto: no sound device (%s); running without sound\n", SDL_GetError());
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

bool SdlAudio::openDevice(const Pcm& first) {
    QuietStderr quiet;
    subsystem_ = std::make_unique<SdlSubsystem>(SDL_INIT_AUDIO);
    if (!subsystem_->ok()) return false;

    // The first sound's own format, SDL converting it to the hardware's as it plays; CD
    // quality when the device will not take that one.
    SDL_AudioSpec got{};
    SDL_AudioDeviceID device = 0;
    for (auto [rate, channels] : {std::pair{first.rate, first.channels}, std::pair{44100, 2}}) {
        SDL_AudioSpec wanted{};
        wanted.freq = rate;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = static_cast<Uint8>(channels);
        const auto block = std::clamp<std::int64_t>(std::int64_t{rate} * kBlockMs / 1000, 64, 8192);
        wanted.samples = static_cast<Uint16>(std::bit_ceil(static_cast<std::uint32_t>(block)));
        wanted.callback = &SdlAudio::Callback;
        wanted.userdata = this;
        device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
        if (device) break;
    }
    if (device == 0) return false;
    freq_ = got.freq;
    format_ = got.format;
    deviceChannels_ = got.channels;
    silence_ = got.silence;
    device_ = device;
    return true;
}

std::optional<SdlAudio::Clip> SdlAudio::clipOf(const std::shared_ptr<const Pcm>& sound) {
    const std::size_t bytes = sound->frames() * sound->channels * sizeof(std::int16_t);
    if (sound->rate == freq_ && sound->channels == deviceChannels_ && format_ == AUDIO_S16SYS)
        return Clip{sound, reinterpret_cast<const std::uint8_t*>(sound->samples.data()), bytes};
    if (sound != cachedSource_) {
        cached_.reset();
        cachedSource_ = sound;
        // SDL_AudioCVT rather than an SDL_AudioStream: the stream (SDL 2.26) drops the last few
        // milliseconds of a resampled sound when flushed; the converter keeps every frame.
        SDL_AudioCVT cvt{};
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(sound->channels), sound->rate, format_,
                              deviceChannels_, freq_) < 0)
            return std::nullopt;
        if (bytes > static_cast<std::size_t>(INT32_MAX / std::max(cvt.len_mult, 1))) return std::nullopt;
        auto out = std::make_shared<std::vector<std::uint8_t>>(bytes * static_cast<std::size_t>(cvt.len_mult));
        std::memcpy(out->data(), sound->samples.data(), bytes);
        cvt.buf = out->data();
        cvt.len = static_cast<int>(bytes);
        if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return std::nullopt;
        out->resize(cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : bytes);
        out->shrink_to_fit();
        if (out->empty()) return std::nullopt;
        cached_ = std::move(out);
    }
    if (!cached_) return std::nullopt;
    return Clip{cached_, cached_->data(), cached_->size()};
}

void SdlAudio::swapPlaying(std::optional<Clip> next) {
    if (!device_) return;
    Clip clip = next.value_or(Clip{});
    SDL_LockAudioDevice(device_);
    std::swap(playing_, clip);
    position_ = 0;
    SDL_UnlockAudioDevice(device_);
    // `clip` now holds what played before; it is released here, outside the callback's lock.
}

bool SdlAudio::open() const { return device_ != 0; }

std::size_t SdlAudio::soundBytes() const {
    const std::uint32_t device = device_;
    if (!device) return 0;
    SDL_LockAudioDevice(device);
    const std::size_t size = playing_.size;
    SDL_UnlockAudioDevice(device);
    return size;
}

std::size_t SdlAudio::bytesPerSecond() const {
    if (!device_) return 0;
    return static_cast<std::size_t>(freq_) * deviceChannels_ * SDL_AUDIO_BITSIZE(format_) / 8;
}

std::size_t SdlAudio::convertedBytes() const {
    std::lock_guard lock(mutex_);
    return busy_ || request_ || !cached_ ? 0 : cached_->size();
}

std::size_t SdlAudio::playedBytes() const {
    const std::uint32_t device = device_;
    if (!device) return 0;
    SDL_LockAudioDevice(device);
    const std::size_t played = position_;
    SDL_UnlockAudioDevice(device);
    return played;
}

void SdlAudio::Callback(void* userdata, std::uint8_t* stream, int length) {
    auto& self = *static_cast<SdlAudio*>(userdata);
    auto wanted = static_cast<std::size_t>(length);
    std::size_t copied = 0;
    if (self.playing_.data) {
        copied = std::min(wanted, self.playing_.size - self.position_);
        std::memcpy(stream, self.playing_.data + self.position_, copied);
        self.position_ += copied;
    }
    std::memset(stream + copied, self.silence_, wanted - copied);
}

}  // namespace win16::host::sdl
