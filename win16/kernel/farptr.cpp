// Far pointers inside 32-bit LPARAMs.
//
// Host pointers are 64 bits wide, so a pointer that travels in an LPARAM (a message record for
// a hook, a CREATESTRUCT, a text buffer) gets a selector, as the platform's descriptor tables
// gave each segment one. The LPARAM holds selector:offset with offset 0. Selectors look like
// those of a local descriptor table (index << 3 | 7). The same pointer keeps its selector while
// the table remembers it; when the table is full the oldest entry is reused.
#include <unordered_map>
#include <vector>

#include "host/reset.h"
#include "win16/types.h"

namespace win16 {
namespace {

constexpr std::size_t kSelectors = 8191;

struct SelectorTable {
    std::vector<const void*> bases = std::vector<const void*>(kSelectors + 1, nullptr);
    std::unordered_map<const void*, std::size_t> indexOf;
    std::size_t next = 1;  // index 0 is never used, so no selector is 0
};

SelectorTable& Table() {
    static SelectorTable table;
    return table;
}

host::ResetHook reset([] { Table() = SelectorTable(); });

}  // namespace

LPARAM PtrToLParam(const void* pointer) {
    if (!pointer) return 0;
    SelectorTable& t = Table();
    std::size_t index;
    if (auto it = t.indexOf.find(pointer); it != t.indexOf.end()) {
        index = it->second;
    } else {
        index = t.next;
        t.next = t.next == kSelectors ? 1 : t.next + 1;
        if (t.bases[index]) t.indexOf.erase(t.bases[index]);
        t.bases[index] = pointer;
        t.indexOf[pointer] = index;
    }
    WORD selector = static_cast<WORD>((index << 3) | 7);
    return MAKELONG(0, selector);
}

void* LParamToPtr(LPARAM lParam) {
    WORD selector = HIWORD(static_cast<DWORD>(lParam));
    WORD offset = LOWORD(static_cast<DWORD>(lParam));
    std::size_t index = selector >> 3;
    if ((selector & 7) != 7 || index == 0 || index > kSelectors) return nullptr;
    const void* base = Table().bases[index];
    if (!base) return nullptr;
    return const_cast<char*>(static_cast<const char*>(base)) + offset;
}

}  // namespace win16
