// The evaluation budget. Every piece of work an evaluation does is charged
// in proportion to the time it can take, so that no document and no query
// keep the caller beyond a second or two: node visits, members scanned by a
// name lookup, bytes compared, measured or checked, the engine time of
// regular expressions. Units are a 64th of a node visit; the budget is
// kJsonPathMaxVisits visits.
#pragma once

#include <chrono>
#include <cstdint>

#include "tl/core/jsonpath.hpp"

namespace tl::core::jsonpath {

class Budget {
public:
    static constexpr std::uint64_t kVisit = 64;
    // A selector or a filter expression applied to one node, and a member
    // passed over by a name lookup (a length test, mostly).
    static constexpr std::uint64_t kStep = 4;
    // One byte compared, hashed, decoded or checked: memcmp and its kin run
    // at tens of bytes per nanosecond.
    static constexpr std::uint64_t kByte = 1;
    // Engine time of regular expressions: a visit's worth per 20 ns, so the
    // whole budget is about a second of searching.
    static constexpr std::uint64_t kNanosPerVisit = 20;
    static constexpr std::uint64_t kLimit = kJsonPathMaxVisits * kVisit;

    // False once the budget is spent (and from then on).
    bool spend(std::uint64_t units) {
        spent_ += units;
        return spent_ <= kLimit;
    }
    bool visit() { return spend(kVisit); }
    bool step(std::uint64_t count = 1) { return spend(count * kStep); }
    bool bytes(std::uint64_t count) { return spend(count * kByte); }
    bool time(std::chrono::nanoseconds t) {
        const auto ns = static_cast<std::uint64_t>(t.count() > 0 ? t.count() : 0);
        return spend(ns * kVisit / kNanosPerVisit);
    }

    bool exhausted() const { return spent_ > kLimit; }
    // The engine time that the rest of the budget buys.
    std::chrono::nanoseconds time_left() const {
        if (exhausted()) return std::chrono::nanoseconds(0);
        return std::chrono::nanoseconds((kLimit - spent_) * kNanosPerVisit / kVisit);
    }

private:
    std::uint64_t spent_ = 0;
};

}  // namespace tl::core::jsonpath
