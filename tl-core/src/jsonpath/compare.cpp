#include "jsonpath/compare.hpp"

#include <utility>
#include <vector>

#include "tl/core/jsonpath.hpp"

namespace tl::core::jsonpath {

namespace {

bool scalars_equal(const JsonValue& x, const JsonValue& y) {
    switch (x.type()) {
        case JsonType::Null: return true;
        case JsonType::Boolean: return x.as_bool() == y.as_bool();
        case JsonType::Number: return number_of(x) == number_of(y);
        case JsonType::String: return x.as_string() == y.as_string();
        default: return false;
    }
}

}  // namespace

// An explicit stack: no recursion on the depth. (json_values_equal of the
// diff has the same meaning but no budget.)
bool nodes_equal(const JsonValue& a, const JsonValue& b, std::uint64_t& visits) {
    if (!a.is_container()) return scalars_equal(a, b);
    std::vector<std::pair<const JsonValue*, const JsonValue*>> pending{{&a, &b}};
    while (!pending.empty()) {
        auto [x, y] = pending.back();
        pending.pop_back();
        if (++visits > kJsonPathMaxVisits) return false;
        if (x->type() != y->type() || x->size() != y->size()) return false;
        if (x->is_array()) {
            auto xs = x->items();
            auto ys = y->items();
            for (std::size_t i = 0; i < xs.size(); ++i) pending.emplace_back(&xs[i], &ys[i]);
        } else if (x->is_object()) {
            auto xs = x->members();
            auto ys = y->members();
            for (std::size_t i = 0; i < xs.size(); ++i) {
                // Members mostly stand in the same order; otherwise a scan,
                // paid for from the budget.
                const JsonValue* other = ys[i].key == xs[i].key ? &ys[i].value : nullptr;
                if (!other) {
                    visits += ys.size() / 16;
                    for (const JsonMember& m : ys)
                        if (m.key == xs[i].key) {
                            other = &m.value;
                            break;
                        }
                    if (!other) return false;
                }
                pending.emplace_back(&xs[i].value, other);
            }
        } else if (!scalars_equal(*x, *y)) {
            return false;
        }
    }
    return true;
}

}  // namespace tl::core::jsonpath
