// A table that issues 16-bit handles of one kind for the objects it owns.
//
// Freed values are not handed out again until the rest of the range has been used, so a stale
// handle finds nothing rather than someone else's object.
//
// The objects sit in a flat array indexed by the handle's value, so looking one up is an index,
// not a hash: GDI looks up several handles for every car of every step. The values' shape is a
// constant of the table's kind, so the index is made with a subtraction, a mask and a shift.
#pragma once

#include <bit>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "win16/types.h"

namespace win16 {

// `First` and `Step` shape the values (GDI handles of the platform were multiples of 4, say).
template <class HandleType, class Object, WORD First = 1, WORD Step = 1>
class HandleTable {
    static_assert(First != 0, "0 is the null handle");
    static_assert(std::has_single_bit(Step), "the step is a power of two");

public:
    // Takes ownership of `object` and returns its new handle; null when the range is full.
    HandleType add(std::unique_ptr<Object> object) {
        if (count_ >= capacity()) return HandleType();
        while (slot(next_)) advance();
        WORD value = next_;
        advance();
        const std::size_t index = indexOf(value);
        if (index >= slots_.size()) slots_.resize(index + 1);
        slots_[index] = std::move(object);
        ++count_;
        return HandleType(value);
    }

    Object* get(HandleType handle) const {
        const std::unique_ptr<Object>* found = slot(handle.value());
        return found ? found->get() : nullptr;
    }

    // Removes the object and returns it (null when there was none).
    std::unique_ptr<Object> take(HandleType handle) {
        std::unique_ptr<Object>* found = slot(handle.value());
        if (!found) return nullptr;
        --count_;
        return std::move(*found);
    }

    std::size_t size() const { return count_; }
    void clear() {
        slots_.clear();
        count_ = 0;
        next_ = First;
    }

    // Visits the objects in the order of their handles.
    template <class Visit>
    void forEach(Visit visit) const {
        for (std::size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i]) visit(HandleType(static_cast<WORD>(First + i * Step)), *slots_[i]);
    }

private:
    static constexpr std::size_t capacity() { return (0x10000u - First) / Step; }
    static std::size_t indexOf(WORD value) { return (static_cast<unsigned>(value) - First) / Step; }
    // The occupied slot of `value`; null for a value this table never issues or holds nothing at.
    // Below `First` the unsigned offset wraps far past the end of the slots.
    const std::unique_ptr<Object>* slot(WORD value) const {
        if ((static_cast<unsigned>(value) - First) % Step != 0) return nullptr;
        const std::size_t index = indexOf(value);
        return index < slots_.size() && slots_[index] ? &slots_[index] : nullptr;
    }
    std::unique_ptr<Object>* slot(WORD value) {
        return const_cast<std::unique_ptr<Object>*>(std::as_const(*this).slot(value));
    }
    void advance() {
        unsigned candidate = static_cast<unsigned>(next_) + Step;
        next_ = candidate > 0xFFFF ? First : static_cast<WORD>(candidate);
    }

    WORD next_ = First;
    std::size_t count_ = 0;
    std::vector<std::unique_ptr<Object>> slots_;
};

}  // namespace win16
