// The Bootstrap of a backend that a build leaves out, for the stand-in that takes its place:
// never available, never created, and `kWhy` (how the build was configured) is the reason given
// for both.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "host/backend.h"

namespace win16::host {

template <const char* kWhy>
constexpr Bootstrap AbsentBootstrap(std::string_view name) {
    return Bootstrap{
        name,
        [](std::string* why) {
            if (why) *why = kWhy;
            return false;
        },
        [](const BackendOptions&, std::string* error) -> std::unique_ptr<Backend> {
            if (error) *error = kWhy;
            return nullptr;
        },
        false,
    };
}

}  // namespace win16::host
