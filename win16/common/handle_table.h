// A table that issues 16-bit handles of one kind for the objects it owns.
//
// Freed values are not handed out again until the rest of the range has been used, so a stale
// handle finds nothing rather than someone else's object.
//
// The objects sit in a flat array indexed by the handle's value, so looking one up is an index,
// not a hash: GDI looks up several handles for every car of every step.
#pragma once

#include <bit>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "win16/types.h"

namespace win16 {

template <class HandleType, class Object>
class HandleTable {
public:
    // `first` and `step` shape the values (GDI handles of the platform were multiples of 4, say);
    // `step` is a power of two.
    explicit HandleTable(WORD first = 1, WORD step = 1)
        : first_(first), step_(step), shift_(static_cast<unsigned>(std::countr_zero(step))), next_(first) {}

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
        next_ = first_;
    }

    // Visits the objects in the order of their handles.
    template <class Visit>
    void forEach(Visit visit) const {
        for (std::size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i]) visit(HandleType(static_cast<WORD>(first_ + (i << shift_))), *slots_[i]);
    }

private:
    std::size_t capacity() const { return (0x10000u - first_) / step_; }
    std::size_t indexOf(WORD value) const { return static_cast<std::size_t>(value - first_) >> shift_; }
    // The occupied slot of `value`; null for a value this table never issues or holds nothing at.
    const std::unique_ptr<Object>* slot(WORD value) const {
        if (value < first_ || ((value - first_) & (step_ - 1)) != 0) return nullptr;
        const std::size_t index = indexOf(value);
        return index < slots_.size() && slots_[index] ? &slots_[index] : nullptr;
    }
    std::unique_ptr<Object>* slot(WORD value) {
        return const_cast<std::unique_ptr<Object>*>(std::as_const(*this).slot(value));
    }
    void advance() {
        unsigned candidate = static_cast<unsigned>(next_) + step_;
        next_ = candidate > 0xFFFF ? first_ : static_cast<WORD>(candidate);
    }

    WORD first_;
    WORD step_;
    unsigned shift_;
    WORD next_;
    std::size_t count_ = 0;
    std::vector<std::unique_ptr<Object>> slots_;
};

}  // namespace win16
