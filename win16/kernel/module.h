// The registered modules and their resources, as the rest of the layer reads them.
#pragma once

#include <span>
#include <string_view>

#include "host/module.h"
#include "win16/types.h"

namespace win16::kernel {

const host::ModuleDefinition* FindModule(HINSTANCE instance);
// The bytes of a resource by type and name (text names match without regard to ASCII case);
// empty when the module has none.
std::span<const unsigned char> ResourceBytes(HINSTANCE instance, LPCSTR type, LPCSTR name);
// Whether a text or numbered name (MAKEINTRESOURCE, or "#123") names `entry`.
bool NameMatches(const host::ResourceName& entry, LPCSTR name);

}  // namespace win16::kernel
