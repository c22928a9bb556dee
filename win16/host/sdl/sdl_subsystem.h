// A part of SDL held open for as long as the object lives.
#pragma once

#include <cstdint>
#include <string>

namespace win16::host::sdl {

class SdlSubsystem {
public:
    // Opens the SDL_INIT_* parts in `flags`; ok() tells whether that worked, error() why not.
    explicit SdlSubsystem(std::uint32_t flags);
    // Closes them again, and all of SDL once nothing else in the process holds a part of it
    // (so that SDL's own connections, such as D-Bus, are released).
    ~SdlSubsystem();
    SdlSubsystem(const SdlSubsystem&) = delete;
    SdlSubsystem& operator=(const SdlSubsystem&) = delete;

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

private:
    std::uint32_t flags_;
    bool ok_ = false;
    std::string error_;
};

}  // namespace win16::host::sdl
