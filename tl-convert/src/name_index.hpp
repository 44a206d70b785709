// An index of names that the input chooses (attribute, element and column
// names): an open-addressing table of positions into the caller's own list,
// so a name is stored once, and a million of them cost a few megabytes
// rather than a node each. Each use sizes the table anew, so one wide element
// does not make every later small one clear a large table.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "tl/base/text_hash.hpp"
#include "tl/core/value.hpp"

namespace tl::convert {

class NameIndex {
    using Slots = std::vector<std::uint64_t, core::detail::StackAllocator<std::uint64_t>>;

public:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // Empties the index and sizes it for about `expected` names (it grows
    // past them when needed).
    void reset(std::size_t expected = 0) {
        const std::size_t size = std::max<std::size_t>(16, expected * 2);
        // A table left large by an earlier wide use is given back.
        if (slots_.capacity() > kKeptSlots && slots_.capacity() > size * 4) {
            slots_.clear();
            slots_.shrink_to_fit();
        }
        slots_.assign(size, 0);
        used_ = 0;
    }

    // The position stored for `name`; when there is none, `position` is
    // stored and returned. `name_of(p)` gives the name at a stored position.
    template <class NameOf>
    std::size_t find_or_add(std::string_view name, std::size_t position, const NameOf& name_of) {
        if ((used_ + 1) * 2 > slots_.size()) grow();
        const std::uint32_t tag = tag_of(name);
        for (std::size_t i = first_slot(tag);; i = next_slot(i)) {
            const std::uint64_t slot = slots_[i];
            if (slot == 0) {
                slots_[i] = (std::uint64_t{tag} << 32) | (position + 1);
                ++used_;
                return position;
            }
            const std::size_t stored = static_cast<std::uint32_t>(slot) - std::size_t{1};
            if (static_cast<std::uint32_t>(slot >> 32) == tag && name_of(stored) == name) return stored;
        }
    }

    // The position stored for `name`, or kNone.
    template <class NameOf>
    std::size_t find(std::string_view name, const NameOf& name_of) const {
        if (used_ == 0) return kNone;
        const std::uint32_t tag = tag_of(name);
        for (std::size_t i = first_slot(tag);; i = next_slot(i)) {
            const std::uint64_t slot = slots_[i];
            if (slot == 0) return kNone;
            const std::size_t stored = static_cast<std::uint32_t>(slot) - std::size_t{1};
            if (static_cast<std::uint32_t>(slot >> 32) == tag && name_of(stored) == name) return stored;
        }
    }

private:
    // Slots up to this many stay allocated between uses.
    static constexpr std::size_t kKeptSlots = std::size_t{1} << 16;

    // The hash's top 32 bits, stored beside the position: the first slot
    // is taken from it (so that growing needs no name) and most slots of
    // other names are passed without reading their names.
    static std::uint32_t tag_of(std::string_view name) { return static_cast<std::uint32_t>(hash_text(name) >> 32); }
    // The tag scaled to the table's size, which need not be a power of two.
    std::size_t first_slot(std::uint32_t tag) const {
        return static_cast<std::size_t>((std::uint64_t{tag} * slots_.size()) >> 32);
    }
    std::size_t next_slot(std::size_t i) const { return i + 1 == slots_.size() ? 0 : i + 1; }

    void grow() {
        Slots old(slots_.size() * 2, 0);
        old.swap(slots_);
        for (const std::uint64_t slot : old) {
            if (slot == 0) continue;
            std::size_t i = first_slot(static_cast<std::uint32_t>(slot >> 32));
            while (slots_[i] != 0) i = next_slot(i);
            slots_[i] = slot;
        }
    }

    // The hash tag in the high half, the position + 1 in the low half; 0 is
    // an empty slot. Positions (of names in a list, or of bytes in an input)
    // stay far below 2^32: the converters' inputs are at most 32 MiB.
    Slots slots_ = Slots(16, 0);
    std::size_t used_ = 0;
};

}  // namespace tl::convert
