// The sound output of the sdl host: one audio device, opened on the first sound, playing one
// sound at a time.
//
// Opening the device and bringing a sound into its format take tens of milliseconds, so they
// happen on a thread of their own: play() hands the sound over and returns at once, and the
// sound starts as soon as it is ready (the first one a moment late, never lost). Requests are
// carried out in order, and a newer one replaces an older one still waiting: what plays is
// always what was asked for last.
//
// The device is opened in the format of the first sound (SDL converts to the hardware's on its
// own thread, a block at a time), so that sound plays from the layer's own samples without a
// copy; only a sound in another format is converted, and that conversion is kept for as long as
// it is the last sound asked for.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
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
    // Returns at once; the sound starts when the device and the sound are ready.
    void play(std::shared_ptr<const Pcm> sound);
    // Waits until every request made so far has been carried out (for the tests).
    void settle() const;

    // Whether a device is open (for the tests and the trace of the host).
    bool open() const;
    // The current sound in the device's format, and how much of it the device has taken; both
    // 0 when nothing plays.
    std::size_t soundBytes() const;
    std::size_t playedBytes() const;
    // Bytes the device takes in one second.
    std::size_t bytesPerSecond() const;
    // Bytes of sound held in the device's format besides the layer's own samples (a sound in
    // another format than the device's, converted).
    std::size_t convertedBytes() const;

private:
    // A sound in the device's format: its bytes, and what keeps them alive (the layer's Pcm when
    // it is in the device's format, else a conversion).
    struct Clip {
        std::shared_ptr<const void> owner;
        const std::uint8_t* data = nullptr;
        std::size_t size = 0;
    };

    void run();
    void carryOut(const std::shared_ptr<const Pcm>& sound);
    bool ensureDevice(const Pcm& first);
    bool openDevice(const Pcm& first);
    std::optional<Clip> clipOf(const std::shared_ptr<const Pcm>& sound);
    void swapPlaying(std::optional<Clip> next);
    static void Callback(void* self, std::uint8_t* stream, int length);

    // Between play() and the thread.
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::optional<std::shared_ptr<const Pcm>> request_;  // the newest request not yet taken
    bool busy_ = false;                                   // a request is being carried out
    bool stopping_ = false;

    // The thread's own; the device's format is written before device_, and read by the others
    // only once device_ says there is one.
    std::atomic<std::uint32_t> device_ = 0;
    bool triedOpen_ = false;
    std::unique_ptr<SdlSubsystem> subsystem_;
    int freq_ = 0;
    std::uint16_t format_ = 0;
    std::uint8_t deviceChannels_ = 0;
    std::uint8_t silence_ = 0;
    // The conversion of the last sound asked for when it is not in the device's format; holding
    // the source keeps its address from being reused by another sound while it is cached.
    std::shared_ptr<const Pcm> cachedSource_;
    std::shared_ptr<const std::vector<std::uint8_t>> cached_;

    // Read by the callback thread; changed only with the device locked.
    Clip playing_;
    std::size_t position_ = 0;

    std::thread thread_;  // started by the first play()
};

}  // namespace win16::host::sdl
