#include "jsonpath/compare.hpp"

#include <charconv>
#include <utility>
#include <vector>

#include "tl/core/jsonpath.hpp"

namespace tl::core::jsonpath {

namespace {

double number_of(const JsonValue& v) {
    // Filters compare numbers of every node they pass: the fast reader first,
    // the general one for texts out of the float range.
    std::string_view text = v.number_text();
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc() && end == text.data() + text.size()) return value;
    return v.number_value();
}

bool is_number(const Operand& o) {
    return o.kind == Operand::Kind::Number || (o.kind == Operand::Kind::Node && o.node->is_number());
}

double number_of(const Operand& o) { return o.kind == Operand::Kind::Number ? o.number : number_of(*o.node); }

bool scalars_equal(const JsonValue& x, const JsonValue& y) {
    switch (x.type()) {
        case JsonType::Null: return true;
        case JsonType::Boolean: return x.as_bool() == y.as_bool();
        case JsonType::Number: return number_of(x) == number_of(y);
        case JsonType::String: return x.as_string() == y.as_string();
        default: return false;
    }
}

// Same type and, for containers, the same elements in order or the same
// members in any order. An explicit stack: no recursion on the depth.
// (json_values_equal of the diff has the same meaning but no budget.)
bool deep_equal(const JsonValue& a, const JsonValue& b, std::uint64_t& visits) {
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

bool equal(const Operand& a, const Operand& b, std::uint64_t& visits) {
    if (a.kind == Operand::Kind::Nothing || b.kind == Operand::Kind::Nothing)
        return a.kind == Operand::Kind::Nothing && b.kind == Operand::Kind::Nothing;
    if (is_number(a) || is_number(b)) return is_number(a) && is_number(b) && number_of(a) == number_of(b);
    if (a.node->is_container()) return deep_equal(*a.node, *b.node, visits);
    return a.node->type() == b.node->type() && scalars_equal(*a.node, *b.node);
}

bool less(const Operand& a, const Operand& b) {
    if (is_number(a) && is_number(b)) return number_of(a) < number_of(b);
    // UTF-8 bytes compared as unsigned values order like their code points.
    if (a.kind == Operand::Kind::Node && b.kind == Operand::Kind::Node && a.node->is_string() && b.node->is_string())
        return a.node->as_string() < b.node->as_string();
    return false;
}

}  // namespace

bool compare(const Operand& left, CompareOp op, const Operand& right, std::uint64_t& visits) {
    switch (op) {
        case CompareOp::Equal: return equal(left, right, visits);
        case CompareOp::NotEqual: return !equal(left, right, visits);
        case CompareOp::Less: return less(left, right);
        case CompareOp::LessEqual: return less(left, right) || equal(left, right, visits);
        case CompareOp::Greater: return less(right, left);
        case CompareOp::GreaterEqual: return less(right, left) || equal(left, right, visits);
    }
    return false;
}

}  // namespace tl::core::jsonpath
