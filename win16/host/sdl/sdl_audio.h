// The sound output of the sdl host: one audio device, opened on the first sound, playing one
// sound at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/backend.h"
#include "host/sdl/sdl_subsystem.h"

namespace win16::host::sdl {

class SdlAudio {
public:
    SdlAudio() = default;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;
    ~SdlAudio();

    // Plays `sound` from its start, cutting off what played before; null stops. Without an audio
    // device (none present, or SDL_AUDIODRIVER=dummy refusing) this is silent, never an error.
    void play(std::shared_ptr<const Pcm> sound);

    // Whether a device is open (for the tests and the trace of the host).
    bool open() const { return device_ != 0; }
    // The current sound in the device's format, and how much of it the device has taken; both
    // 0 when nothing plays.
    std::size_t soundBytes() const;
    std::size_t playedBytes() const;
    // Bytes the device takes in one second.
    std::size_t bytesPerSecond() const;

private:
    // A sound in the device's format.
    using Converted = std::vector<std::uint8_t>;

    bool ensureDevice();
    bool openDevice();
    std::shared_ptr<const Converted> convert(const Pcm& sound) const;
    void swapPlaying(std::shared_ptr<const Converted> next);
    static void Callback(void* self, std::uint8_t* stream, int length);

    std::uint32_t device_ = 0;
    bool triedOpen_ = false;
    std::unique_ptr<SdlSubsystem> subsystem_;
    int freq_ = 0;
    std::uint16_t format_ = 0;
    std::uint8_t deviceChannels_ = 0;
    std::uint8_t silence_ = 0;

    // The conversion of the last sound asked for; holding the source keeps its address from
    // being reused by another sound while it is cached.
    std::shared_ptr<const Pcm> cachedSource_;
    std::shared_ptr<const Converted> cached_;

    // Read by the callback thread; changed only with the device locked.
    std::shared_ptr<const Converted> playing_;
    std::size_t position_ = 0;
};

}  // namespace win16::host::sdl
