#pragma once
// dynamic_cast from a component to T, remembered per concrete class. Component lookups and
// scans test every component of every object they pass against T, and the runtime's cast
// walks the class tree comparing type names as strings; the answer only depends on the
// component's concrete class, so each (class, T) pair is worked out once and kept.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace fl {

namespace detail {

// One table per T, shared by every thread. An entry packs the concrete class's type_info
// address with the cast's offset into one word, written once, so a reader sees either
// nothing or a whole answer. Answers that do not pack are simply not kept.
class CastTable {
public:
    static constexpr int64_t kNoCast = INT64_MIN;

    // The offset remembered for `type`, kNoCast when T is not among its bases, or nullopt-like
    // `known` false when it was never worked out.
    int64_t Find(const std::type_info* type, bool& known) const {
        const uint64_t key = Key(type);
        known = false;
        if (key == 0) return 0;
        for (size_t probe = 0, slot = SlotOf(key); probe < kProbes; ++probe, slot = (slot + 1) % kSlots) {
            const uint64_t entry = slots_[slot].load(std::memory_order_acquire);
            if (entry == 0) break;
            if ((entry >> kOffsetBits) != key) continue;
            known = true;
            const uint64_t low = entry & kOffsetMask;
            return low == kNoCastBits ? kNoCast : static_cast<int64_t>(low) - kOffsetBias;
        }
        return 0;
    }
    void Keep(const std::type_info* type, int64_t offset) {
        const uint64_t key = Key(type);
        if (key == 0) return;
        uint64_t low = kNoCastBits;
        if (offset != kNoCast) {
            if (offset < -kOffsetBias || offset >= kOffsetBias) return;
            low = static_cast<uint64_t>(offset + kOffsetBias);
        }
        const uint64_t entry = key << kOffsetBits | low;
        for (size_t probe = 0, slot = SlotOf(key); probe < kProbes; ++probe, slot = (slot + 1) % kSlots) {
            uint64_t expected = 0;
            if (slots_[slot].compare_exchange_strong(expected, entry, std::memory_order_acq_rel)) return;
            if ((expected >> kOffsetBits) == key) return;  // another thread got there first
        }
    }

private:
    static constexpr size_t kSlots = 256;  // concrete classes tested against one T
    static constexpr size_t kProbes = 16;
    static constexpr int kOffsetBits = 20;
    static constexpr uint64_t kOffsetMask = (uint64_t{1} << kOffsetBits) - 1;
    static constexpr uint64_t kNoCastBits = kOffsetMask;
    static constexpr int64_t kOffsetBias = int64_t{1} << (kOffsetBits - 1);

    // The type_info address without its alignment bits; 0 when it does not fit.
    static uint64_t Key(const std::type_info* type) {
        const auto address = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(type));
        if ((address & 7) != 0 || (address >> (64 - kOffsetBits + 3)) != 0) return 0;
        return address >> 3;
    }
    static size_t SlotOf(uint64_t key) { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 56); }

    std::atomic<uint64_t> slots_[kSlots] = {};
};

}  // namespace detail

template <class T, class C>
T* ComponentCast(C* component) {
    static_assert(std::is_polymorphic_v<C>);
    if (!component) return nullptr;
    if constexpr (std::is_base_of_v<T, C>) {
        return component;
    } else {
        using Byte = std::conditional_t<std::is_const_v<C>, const char, char>;
        static detail::CastTable table;
        const std::type_info* type = &typeid(*component);
        bool known = false;
        const int64_t offset = table.Find(type, known);
        if (known)
            return offset == detail::CastTable::kNoCast
                       ? nullptr
                       : reinterpret_cast<T*>(reinterpret_cast<Byte*>(component) + offset);
        T* found = dynamic_cast<T*>(component);
        table.Keep(type, found ? reinterpret_cast<const char*>(found) - reinterpret_cast<const char*>(component)
                               : detail::CastTable::kNoCast);
        return found;
    }
}

}  // namespace fl
