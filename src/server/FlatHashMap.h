#pragma once
// A hash map in one array (open addressing, linear probing), for the per-call lookups of the
// session cache and the rate limiter: with thousands of players each entry is cold again by
// the player's next call, and a lookup here costs one cache miss where std::unordered_map's
// bucket array, node before and node cost three.
//
// Entries are not erased one by one; eraseIf() rebuilds the array without them. References
// to values stay valid until the next insertion, eraseIf() or clear().

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace hr::server {

template <class Key, class Value, class Hash = std::hash<Key>>
class FlatHashMap {
  public:
    Value* find(const Key& key) {
        if (slots_.empty()) return nullptr;
        for (size_t i = indexOf(key);; i = (i + 1) & mask()) {
            Slot& slot = slots_[i];
            if (!slot.used) return nullptr;
            if (slot.key == key) return &slot.value;
        }
    }

    // The value under `key`, inserted as `value` if there was none; true when inserted.
    std::pair<Value*, bool> tryEmplace(const Key& key, Value value) {
        if (Value* found = find(key)) return {found, false};
        if ((size_ + 1) * 2 > slots_.size()) grow();
        ++size_;
        return {&place(key, std::move(value)), true};
    }

    void insertOrAssign(const Key& key, Value value) {
        auto [slot, inserted] = tryEmplace(key, value);
        if (!inserted) *slot = std::move(value);
    }

    // Drops every entry for which `pred(key, value)` holds.
    template <class Pred>
    void eraseIf(Pred pred) {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(capacityFor(size_), Slot{});
        size_ = 0;
        for (Slot& slot : old)
            if (slot.used && !pred(slot.key, slot.value)) {
                place(slot.key, std::move(slot.value));
                ++size_;
            }
    }

    void clear() {
        slots_.clear();
        size_ = 0;
    }

    size_t size() const { return size_; }

  private:
    struct Slot {
        bool used = false;
        Key key{};
        Value value{};
    };

    size_t mask() const { return slots_.size() - 1; }
    // Fibonacci hashing spreads keys whose hashes differ only in their high or low bits (player
    // numbers, which std::hash leaves as they are) over the whole array.
    size_t indexOf(const Key& key) const {
        const uint64_t mixed = static_cast<uint64_t>(Hash{}(key)) * 0x9E3779B97F4A7C15ULL;
        return static_cast<size_t>(mixed >> (64 - std::countr_zero(slots_.size())));
    }
    // At most half full, at least 16 slots.
    static size_t capacityFor(size_t entries) { return std::bit_ceil(std::max<size_t>(16, entries * 2 + 2)); }

    Value& place(const Key& key, Value value) {
        size_t i = indexOf(key);
        while (slots_[i].used) i = (i + 1) & mask();
        slots_[i] = Slot{true, key, std::move(value)};
        return slots_[i].value;
    }

    void grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(std::max<size_t>(16, old.size() * 2), Slot{});
        for (Slot& slot : old)
            if (slot.used) place(slot.key, std::move(slot.value));
    }

    std::vector<Slot> slots_;
    size_t size_ = 0;
};

}  // namespace hr::server
