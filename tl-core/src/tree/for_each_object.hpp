// A walk over every object of a value, for the passes that reorder members.
#pragma once

#include <span>
#include <vector>

#include "tl/core/value.hpp"

namespace tl::core::tree {

// Calls visit(members) once for each object in value, an object before the
// ones inside it. visit may reorder the members; the walk then goes on from
// their new places. An explicit stack keeps deep documents off the call stack.
template <typename Visit>
void for_each_object(JsonValue& value, Visit&& visit) {
    if (!value.is_container()) return;
    std::vector<JsonValue> pending{value};
    while (!pending.empty()) {
        JsonValue v = pending.back();
        pending.pop_back();
        if (v.is_array()) {
            for (const JsonValue& item : v.items())
                if (item.is_container()) pending.push_back(item);
            continue;
        }
        std::span<JsonMember> members = v.mutable_members();
        visit(members);
        for (const JsonMember& m : members)
            if (m.value.is_container()) pending.push_back(m.value);
    }
}

}  // namespace tl::core::tree
