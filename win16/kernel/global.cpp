// Global memory: blocks with handles, flags and lock counts.
//
// A block's bytes never move while it lives (even GlobalReAlloc keeps the address when the
// block shrinks or is locked), which is what callers that unlock and keep using an address of
// a movable block rely on.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "common/handle_table.h"
#include "host/reset.h"
#include "kernel/global.h"
#include "win16/kernel.h"

namespace win16 {
namespace {

// The platform kept a few megabytes of memory for all programs together; a session may hold at
// most this much at once, so a fuzzed file cannot exhaust the host.
constexpr std::size_t kTotalLimit = 256u << 20;

struct Block {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t size = 0;
    UINT flags = 0;
    unsigned locks = 0;
};

struct Heap {
    HandleTable<HGLOBAL, Block, 0x0106, 8> blocks;  // handles look like the platform's: xxx6/xxxE
    std::map<const std::uint8_t*, HGLOBAL> byAddress;
    std::size_t total = 0;
};

Heap& TheHeap() {
    static Heap heap;
    return heap;
}

host::ResetHook reset([] { TheHeap() = Heap(); });

std::unique_ptr<std::uint8_t[]> NewBytes(std::size_t size, bool zero) {
    // At least one byte, so that every block has an address of its own.
    auto bytes = std::make_unique_for_overwrite<std::uint8_t[]>(std::max<std::size_t>(size, 1));
    std::memset(bytes.get(), zero ? 0 : 0xCC, std::max<std::size_t>(size, 1));
    return bytes;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) {
    Heap& heap = TheHeap();
    if (bytes > kGlobalBlockLimit || heap.total + bytes > kTotalLimit) return HGLOBAL();
    auto block = std::make_unique<Block>();
    block->bytes = NewBytes(bytes, flags & GMEM_ZEROINIT);
    block->size = bytes;
    block->flags = flags;
    const std::uint8_t* address = block->bytes.get();
    HGLOBAL handle = heap.blocks.add(std::move(block));
    if (!handle) return HGLOBAL();
    heap.byAddress[address] = handle;
    heap.total += bytes;
    return handle;
}

HGLOBAL GlobalReAlloc(HGLOBAL handle, DWORD bytes, UINT flags) {
    Heap& heap = TheHeap();
    Block* block = heap.blocks.get(handle);
    if (!block) return HGLOBAL();
    if (flags & GMEM_MODIFY) {
        block->flags = (block->flags & ~(GMEM_MOVEABLE | GMEM_DISCARDABLE)) |
                       (flags & (GMEM_MOVEABLE | GMEM_DISCARDABLE));
        return handle;
    }
    if (bytes > kGlobalBlockLimit || heap.total - block->size + bytes > kTotalLimit)
        return HGLOBAL();
    if (bytes <= block->size) {
        heap.total -= block->size - bytes;
        block->size = bytes;
        return handle;
    }
    // Growing needs new bytes: a locked block, or a fixed one without GMEM_MOVEABLE, cannot move.
    bool mayMove = (block->locks == 0 && (block->flags & GMEM_MOVEABLE)) || (flags & GMEM_MOVEABLE);
    if (!mayMove) return HGLOBAL();
    auto grown = NewBytes(bytes, flags & GMEM_ZEROINIT);
    std::memcpy(grown.get(), block->bytes.get(), block->size);
    heap.byAddress.erase(block->bytes.get());
    block->bytes = std::move(grown);
    heap.byAddress[block->bytes.get()] = handle;
    heap.total += bytes - block->size;
    block->size = bytes;
    return handle;
}

void* GlobalLock(HGLOBAL handle) {
    Block* block = TheHeap().blocks.get(handle);
    if (!block) return nullptr;
    if (block->locks < GMEM_LOCKCOUNT) ++block->locks;
    return block->bytes.get();
}

BOOL GlobalUnlock(HGLOBAL handle) {
    Block* block = TheHeap().blocks.get(handle);
    if (!block || block->locks == 0) return FALSE;
    --block->locks;
    return block->locks > 0 ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL handle) {
    Heap& heap = TheHeap();
    std::unique_ptr<Block> block = heap.blocks.take(handle);
    if (!block) return handle;
    heap.byAddress.erase(block->bytes.get());
    heap.total -= block->size;
    return HGLOBAL();
}

DWORD GlobalSize(HGLOBAL handle) {
    Block* block = TheHeap().blocks.get(handle);
    return block ? static_cast<DWORD>(block->size) : 0;
}

UINT GlobalFlags(HGLOBAL handle) {
    Block* block = TheHeap().blocks.get(handle);
    if (!block) return 0;
    return static_cast<UINT>((block->flags & GMEM_DISCARDABLE) | (block->locks & GMEM_LOCKCOUNT));
}

namespace kernel {

std::optional<std::size_t> BytesLeftInBlock(const void* pointer) {
    Heap& heap = TheHeap();
    auto p = static_cast<const std::uint8_t*>(pointer);
    auto it = heap.byAddress.upper_bound(p);
    if (it == heap.byAddress.begin()) return std::nullopt;
    --it;
    const Block* block = heap.blocks.get(it->second);
    if (!block || p >= it->first + block->size) return std::nullopt;
    return static_cast<std::size_t>(it->first + block->size - p);
}

std::size_t LiveBlockCount() { return TheHeap().blocks.size(); }

}  // namespace kernel
}  // namespace win16
