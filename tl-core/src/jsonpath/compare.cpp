/*
 * Deep equality of two JSON values, paid for from a jsonpath Budget. Scalars are compared by type:
 * numbers through number_of and strings through texts_equal. Containers are compared by pushing
 * pairs of children onto an explicit stack, at a cost of one visit for each pair taken from it.
 * Running out of budget makes the comparison return false, whatever the values are.
 */
#include "jsonpath/compare.hpp"

#include <utility>
#include <vector>

#include "tl/core/jsonpath.hpp"

namespace tl::core::jsonpath {

namespace {

// Dispatches on x's type alone; inside the loop of nodes_equal, y's type has already been checked
// to be the same.
bool scalars_equal(const JsonValue& x, const JsonValue& y, Budget& budget) {
    switch (x.type()) {
        case JsonType::Null: return true;
        case JsonType::Boolean: return x.as_bool() == y.as_bool();
        case JsonType::Number: return number_of(Operand::of(&x), budget) == number_of(Operand::of(&y), budget);
        case JsonType::String: return texts_equal(x.as_string(), y.as_string(), budget);
        default: return false;
    }
}

}  // namespace

// An explicit stack: no recursion on the depth. (json_values_equal of the
// diff has the same meaning but no budget.)
bool nodes_equal(const JsonValue& a, const JsonValue& b, Budget& budget) {
    // Containers go through the stack; equal sizes, checked for each pair, make the index pairing
    // of items safe.
    if (!a.is_container()) return scalars_equal(a, b, budget);
    std::vector<std::pair<const JsonValue*, const JsonValue*>> pending{{&a, &b}};
    while (!pending.empty()) {
        auto [x, y] = pending.back();
        pending.pop_back();
        if (!budget.visit()) return false;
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
                // paid for from the budget member by member.
                const JsonValue* other = texts_equal(ys[i].key, xs[i].key, budget) ? &ys[i].value : nullptr;
                for (std::size_t j = 0; !other && j < ys.size(); ++j) {
                    if (!budget.step()) return false;
                    if (texts_equal(ys[j].key, xs[i].key, budget)) other = &ys[j].value;
                }
                // texts_equal also spends budget, so exhaustion is checked even when a match was
                // found.
                if (!other || budget.exhausted()) return false;
                pending.emplace_back(&xs[i].value, other);
            }
        } else if (!scalars_equal(*x, *y, budget)) {
            return false;
        }
    }
    // Comparisons of scalars may have pushed the budget past its limit without anything checking
    // it.
    return !budget.exhausted();
}

}  // namespace tl::core::jsonpath
