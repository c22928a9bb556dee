// Modules: registration, resources, string tables, procedure instances and the clock.
#include "kernel/module.h"

#include <cstring>
#include <map>
#include <vector>

#include "common/handle_table.h"
#include "host/platform.h"
#include "host/reset.h"
#include "common/cp932.h"
#include "win16/kernel.h"

namespace win16 {
namespace {

// What an HRSRC stands for. The entry is borrowed from the module definition, so that definition
// and its resource list must stay in place while the handle is in use.
struct FoundResource {
    HINSTANCE instance;
    const host::ResourceEntry* entry = nullptr;
};

// The count holds the LoadResource calls not yet matched by FreeResource; the block lives until it
// reaches zero.
struct LoadedResource {
    HGLOBAL block;
    unsigned uses = 0;
};

// Both resource maps are keyed by the address of the entry, not by its name, so "#5" and the
// integer 5 lead to the same handle and the same block.
struct Modules {
    std::vector<const host::ModuleDefinition*> modules;  // instance handle = (index + 1) * 16
    HandleTable<HRSRC, FoundResource, 0x0020, 4> found;
    std::map<const host::ResourceEntry*, HRSRC> foundHandles;  // one handle per resource
    std::map<const host::ResourceEntry*, LoadedResource> loaded;
    std::map<FARPROC, unsigned> procInstances;
};

Modules& State() {
    static Modules state;
    return state;
}

// Modules must be registered again after a reset. The blocks of loaded resources are not freed
// here: they belong to the global heap, which has a reset hook of its own.
host::ResetHook reset([] { State() = Modules(); });

// "#123" names resource 123, as the resource compiler's numbered names do.
bool ParseNumberedName(LPCSTR name, WORD* id) {
    if (name[0] != '#' || name[1] == 0) return false;
    unsigned value = 0;
    for (const char* p = name + 1; *p; ++p) {
        if (*p < '0' || *p > '9') return false;
        value = value * 10 + static_cast<unsigned>(*p - '0');
        // Testing after each digit keeps the next multiplication far from overflow: "#65535"
        // passes, "#65536" is refused at its last digit.
        if (value > 0xFFFF) return false;
    }
    *id = static_cast<WORD>(value);
    return true;
}

const host::ResourceEntry* FindEntry(HINSTANCE instance, LPCSTR type, LPCSTR name) {
    const host::ModuleDefinition* module = kernel::FindModule(instance);
    if (!module || !type || !name) return nullptr;
    for (const host::ResourceEntry& entry : module->resources)
        if (kernel::NameMatches(entry.type, type) && kernel::NameMatches(entry.name, name))
            return &entry;
    return nullptr;
}

}  // namespace

namespace host {

HINSTANCE LoadModule(const ModuleDefinition& module) {
    auto& modules = State().modules;
    // The limit is 4095 modules: the last handle is 4095 * 16 = 65520, and one more would wrap to
    // 0, the null handle.
    if (modules.size() >= 0xFFFF / 16) return HINSTANCE();  // no instance handle left
    modules.push_back(&module);
    return HINSTANCE(static_cast<WORD>(modules.size() * 16));
}

}  // namespace host

namespace kernel {

const host::ModuleDefinition* FindModule(HINSTANCE instance) {
    const auto& modules = State().modules;
    WORD value = instance.value();
    // With two modules, 16 and 32 are valid; 40 is no multiple of 16, and 48 would be a third
    // module.
    if (value == 0 || value % 16 != 0 || value / 16 > modules.size()) return nullptr;
    return modules[value / 16 - 1];
}

// The integer form must be tested first, because such a name is a number in pointer form and
// cannot be read as text. A string such as "#12x" fails the numbered form and is compared as text.
bool NameMatches(const host::ResourceName& entry, LPCSTR name) {
    if (IS_INTRESOURCE(name)) {
        WORD id = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name));
        return entry.text.empty() && entry.id == id;
    }
    WORD id;
    if (ParseNumberedName(name, &id)) return entry.text.empty() && entry.id == id;
    return !entry.text.empty() && Cp932SameIgnoringAsciiCase(entry.text, name);
}

std::span<const unsigned char> ResourceBytes(HINSTANCE instance, LPCSTR type, LPCSTR name) {
    const host::ResourceEntry* entry = FindEntry(instance, type, name);
    if (!entry) return {};
    return {entry->data, entry->size};
}

}  // namespace kernel

HRSRC FindResource(HINSTANCE instance, LPCSTR name, LPCSTR type) {
    const host::ResourceEntry* entry = FindEntry(instance, type, name);
    if (!entry) return HRSRC();
    Modules& state = State();
    if (auto it = state.foundHandles.find(entry); it != state.foundHandles.end()) return it->second;
    // A resource found before never gets here, so repeated searches do not use up handles. A null
    // handle is not remembered, and a later call tries again.
    HRSRC handle = state.found.add(std::make_unique<FoundResource>(FoundResource{instance, entry}));
    if (handle) state.foundHandles[entry] = handle;
    return handle;
}

// A loaded resource is a global block holding a copy of its bytes; loading it again gives the
// same block and counts one more use, and FreeResource releases it with its last use.
HGLOBAL LoadResource(HINSTANCE instance, HRSRC resource) {
    FoundResource* found = State().found.get(resource);
    if (!found) return HGLOBAL();
    const host::ResourceEntry* entry = found->entry;
    auto& loaded = State().loaded;
    if (auto it = loaded.find(entry); it != loaded.end()) {
        ++it->second.uses;
        return it->second.block;
    }
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(entry->size));
    if (!block) return HGLOBAL();
    // The lock cannot fail on a block just made, and even an empty resource has an address.
    std::memcpy(GlobalLock(block), entry->data, entry->size);
    GlobalUnlock(block);
    loaded[entry] = {block, 1};
    return block;
}

void* LockResource(HGLOBAL resource) { return GlobalLock(resource); }

BOOL FreeResource(HGLOBAL resource) {
    auto& loaded = State().loaded;
    // The map is ordered by entry, so finding a block takes a scan.
    for (auto it = loaded.begin(); it != loaded.end(); ++it) {
        if (it->second.block != resource) continue;
        if (--it->second.uses == 0) {
            // GlobalFree ignores lock counts, so addresses from LockResource end here, locked or
            // not.
            GlobalFree(resource);
            loaded.erase(it);
        }
        return FALSE;  // the platform returns FALSE on success
    }
    return TRUE;
}

// Returns the bytes copied without the terminator, which `size` includes. An unknown id gives 0
// and leaves the buffer untouched.
SHORT LoadString(HINSTANCE instance, UINT id, LPSTR buffer, SHORT size) {
    const host::ModuleDefinition* module = kernel::FindModule(instance);
    if (!module || !buffer || size <= 0) return 0;
    for (const host::StringEntry& string : module->strings) {
        if (string.id != id) continue;
        // Whole characters only: a lead byte whose trail would not fit is left out.
        std::size_t limit = static_cast<std::size_t>(size - 1);
        std::size_t n = 0;
        while (n < string.text.size()) {
            std::size_t step = win16::IsCp932Lead(static_cast<unsigned char>(string.text[n])) &&
                                       n + 1 < string.text.size()
                                   ? 2
                                   : 1;
            // With size 4 and two double-byte characters the limit is 3: the first brings n to 2,
            // the second would need 4, so 2 is returned.
            if (n + step > limit) break;
            n += step;
        }
        std::memcpy(buffer, string.text.data(), n);
        buffer[n] = 0;
        return static_cast<SHORT>(n);
    }
    return 0;
}

// The procedure serves as its own instance; calls are counted per procedure, whichever module
// asks.
FARPROC MakeProcInstance(FARPROC proc, HINSTANCE instance) {
    if (!proc || !kernel::FindModule(instance)) return nullptr;
    ++State().procInstances[proc];
    return proc;
}

void FreeProcInstance(FARPROC proc) {
    auto& instances = State().procInstances;
    auto it = instances.find(proc);
    if (it == instances.end()) return;
    if (--it->second == 0) instances.erase(it);
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name) { return nullptr; }

// The backend is asked only while a session is active; otherwise the clock reads 0.
DWORD GetTickCount() { return host::SessionActive() ? host::CurrentBackend().systemTicks() : 0; }

}  // namespace win16
