// A table that issues 16-bit handles of one kind for the objects it owns.
//
// Freed values are not handed out again until the rest of the range has been used, so a stale
// handle finds nothing rather than someone else's object.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "win16/types.h"

namespace win16 {

template <class HandleType, class Object>
class HandleTable {
public:
    // `first` and `step` shape the values (GDI handles of the platform were multiples of 4, say).
    explicit HandleTable(WORD first = 1, WORD step = 1) : first_(first), step_(step), next_(first) {}

    // Takes ownership of `object` and returns its new handle; null when the range is full.
    HandleType add(std::unique_ptr<Object> object) {
        if (objects_.size() >= capacity()) return HandleType();
        while (objects_.contains(next_)) advance();
        WORD value = next_;
        advance();
        objects_.emplace(value, std::move(object));
        return HandleType(value);
    }

    Object* get(HandleType handle) const {
        auto it = objects_.find(handle.value());
        return it == objects_.end() ? nullptr : it->second.get();
    }

    // Removes the object and returns it (null when there was none).
    std::unique_ptr<Object> take(HandleType handle) {
        auto it = objects_.find(handle.value());
        if (it == objects_.end()) return nullptr;
        std::unique_ptr<Object> object = std::move(it->second);
        objects_.erase(it);
        return object;
    }

    std::size_t size() const { return objects_.size(); }
    void clear() {
        objects_.clear();
        next_ = first_;
    }

    template <class Visit>
    void forEach(Visit visit) const {
        for (const auto& [value, object] : objects_) visit(HandleType(value), *object);
    }

private:
    std::size_t capacity() const { return (0x10000u - first_) / step_; }
    void advance() {
        unsigned candidate = static_cast<unsigned>(next_) + step_;
        next_ = candidate > 0xFFFF ? first_ : static_cast<WORD>(candidate);
    }

    WORD first_;
    WORD step_;
    WORD next_;
    std::unordered_map<WORD, std::unique_ptr<Object>> objects_;
};

}  // namespace win16
