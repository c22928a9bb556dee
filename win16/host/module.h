// How a Win16 module's identity and resources reach the layer: the host program registers the
// module's definition (compiled from resources/) and gets its instance handle.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "win16/types.h"

namespace win16::host {

// A resource type or name: a number, or (when `text` is not empty) a CP932 text.
struct ResourceName {
    WORD id = 0;
    std::string_view text;
};

struct ResourceEntry {
    ResourceName type;
    ResourceName name;
    const unsigned char* data = nullptr;
    std::size_t size = 0;
};

struct StringEntry {
    WORD id = 0;
    std::string_view text;  // CP932 bytes
};

struct ModuleDefinition {
    std::string_view name;         // module name, as "ZANTO"
    std::string_view description;  // module description (CP932), as the control panel lists it
    std::span<const ResourceEntry> resources;
    std::span<const StringEntry> strings;
};

// Registers a module for the current session and returns its instance handle; 0 when the
// session has no instance handle left (4095 modules).
HINSTANCE LoadModule(const ModuleDefinition& module);

}  // namespace win16::host
