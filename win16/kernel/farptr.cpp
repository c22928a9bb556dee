// Far pointers inside 32-bit LPARAMs.
//
// Host pointers are 64 bits wide, so a pointer that travels in an LPARAM (a message record for
// a hook, a CREATESTRUCT, a text buffer) gets a selector, as the platform's descriptor tables
// gave each segment one. The LPARAM holds selector:offset with offset 0. Selectors look like
// those of a local descriptor table (index << 3 | 7). The same pointer keeps its selector while
// the table remembers it.
//
// The selectors that nobody keeps form one list, least recently used first; a pointer new to
// the table takes the first of them. A kept selector leaves the list, so no conversion can take
// it, and goes back to its end when its last holder lets it go.
#include "kernel/farptr.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include "host/reset.h"

namespace win16 {
namespace {

using kernel::kMaxKeptSelectors;
using kernel::kSelectorCount;

struct Slot {
    const void* base = nullptr;
    std::size_t holds = 0;
    // The list of the selectors nobody keeps; slot 0 is its head.
    std::uint32_t prev = 0;
    std::uint32_t next = 0;
};

struct SelectorTable {
    std::vector<Slot> slots = std::vector<Slot>(kSelectorCount + 1);
    std::unordered_map<const void*, std::uint32_t> indexOf;
    std::size_t kept = 0;
    std::uint32_t generation = 1;

    SelectorTable() {
        indexOf.reserve(kSelectorCount);
        for (std::uint32_t i = 0; i <= kSelectorCount; ++i) {
            slots[i].prev = i == 0 ? static_cast<std::uint32_t>(kSelectorCount) : i - 1;
            slots[i].next = i == kSelectorCount ? 0 : i + 1;
        }
    }

    void unlink(std::uint32_t i) {
        slots[slots[i].prev].next = slots[i].next;
        slots[slots[i].next].prev = slots[i].prev;
    }
    void append(std::uint32_t i) {
        std::uint32_t last = slots[0].prev;
        slots[i].prev = last;
        slots[i].next = 0;
        slots[last].next = i;
        slots[0].prev = i;
    }
    // A selector in use moves to the end of the list, unless it is kept.
    void touch(std::uint32_t i) {
        if (slots[i].holds) return;
        unlink(i);
        append(i);
    }
    // The index that an LPARAM's selector names, 0 when it names none.
    std::uint32_t indexIn(LPARAM lParam) const {
        WORD selector = HIWORD(static_cast<DWORD>(lParam));
        std::uint32_t index = selector >> 3;
        if ((selector & 7) != 7 || index == 0 || index > kSelectorCount || !slots[index].base) return 0;
        return index;
    }
};

// Never destroyed: windows and list items that keep selectors may go after it at exit.
SelectorTable& Table() {
    static SelectorTable* table = new SelectorTable;
    return *table;
}

host::ResetHook reset([] {
    std::uint32_t generation = Table().generation + 1;
    Table() = SelectorTable();
    Table().generation = generation;
});

}  // namespace

LPARAM PtrToLParam(const void* pointer) {
    if (!pointer) return 0;
    SelectorTable& t = Table();
    std::uint32_t index;
    if (auto it = t.indexOf.find(pointer); it != t.indexOf.end()) {
        index = it->second;
        t.touch(index);
    } else {
        // The cap on kept selectors leaves this list never empty.
        index = t.slots[0].next;
        Slot& slot = t.slots[index];
        if (slot.base) t.indexOf.erase(slot.base);
        slot.base = pointer;
        t.indexOf.emplace(pointer, index);
        t.touch(index);
    }
    WORD selector = static_cast<WORD>((index << 3) | 7);
    return MAKELONG(0, selector);
}

void* LParamToPtr(LPARAM lParam) {
    SelectorTable& t = Table();
    std::uint32_t index = t.indexIn(lParam);
    if (!index) return nullptr;
    t.touch(index);
    WORD offset = LOWORD(static_cast<DWORD>(lParam));
    return const_cast<char*>(static_cast<const char*>(t.slots[index].base)) + offset;
}

}  // namespace win16

namespace win16::kernel {

KeptLong::KeptLong(const KeptLong& other) : value_(other.value_) {
    SelectorTable& t = Table();
    if (other.keeps()) {
        ++t.slots[other.index_].holds;
        index_ = other.index_;
        generation_ = other.generation_;
    }
}

KeptLong::KeptLong(KeptLong&& other) noexcept
    : value_(std::exchange(other.value_, 0)),
      index_(std::exchange(other.index_, 0)),
      generation_(std::exchange(other.generation_, 0)) {}

KeptLong& KeptLong::operator=(KeptLong other) noexcept {
    swap(*this, other);
    return *this;
}

KeptLong::~KeptLong() { release(); }

void swap(KeptLong& a, KeptLong& b) noexcept {
    std::swap(a.value_, b.value_);
    std::swap(a.index_, b.index_);
    std::swap(a.generation_, b.generation_);
}

bool KeptLong::set(LONG value) {
    SelectorTable& t = Table();
    std::uint32_t index = t.indexIn(value);
    if (index && !t.slots[index].holds) {
        // Letting go of the selector held now makes room for the new one.
        bool freesOne = keeps() && t.slots[index_].holds == 1;
        if (t.kept - (freesOne ? 1 : 0) >= kMaxKeptSelectors) return false;
        t.unlink(index);
        ++t.kept;
    }
    if (index) ++t.slots[index].holds;
    release();
    value_ = value;
    index_ = index;
    generation_ = t.generation;
    return true;
}

void KeptLong::release() noexcept {
    SelectorTable& t = Table();
    if (keeps()) {
        Slot& slot = t.slots[index_];
        if (--slot.holds == 0) {
            --t.kept;
            t.append(index_);
        }
    }
    index_ = 0;
}

bool KeptLong::keeps() const { return index_ && generation_ == Table().generation; }

std::size_t KeptSelectorCount() { return Table().kept; }

}  // namespace win16::kernel
