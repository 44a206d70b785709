#include "jsonpath/compare.hpp"

#include <charconv>

#include "tl/core/diff.hpp"

namespace tl::core::jsonpath {

namespace {

bool is_number(const Operand& o) {
    return o.kind == Operand::Kind::Number || (o.kind == Operand::Kind::Node && o.node->is_number());
}

double number_of(const Operand& o) {
    if (o.kind == Operand::Kind::Number) return o.number;
    // Filters compare numbers of every node they pass: the fast reader first,
    // the general one for texts out of the float range.
    std::string_view text = o.node->number_text();
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc() && end == text.data() + text.size()) return value;
    return o.node->number_value();
}

bool equal(const Operand& a, const Operand& b) {
    if (a.kind == Operand::Kind::Nothing || b.kind == Operand::Kind::Nothing)
        return a.kind == Operand::Kind::Nothing && b.kind == Operand::Kind::Nothing;
    if (is_number(a) || is_number(b)) return is_number(a) && is_number(b) && number_of(a) == number_of(b);
    const JsonValue& x = *a.node;
    const JsonValue& y = *b.node;
    if (x.type() != y.type()) return false;
    switch (x.type()) {
        case JsonType::Null: return true;
        case JsonType::Boolean: return x.as_bool() == y.as_bool();
        case JsonType::String: return x.as_string() == y.as_string();
        case JsonType::Array:
        case JsonType::Object: return json_values_equal(x, y);
        case JsonType::Number: break;
    }
    return false;
}

bool less(const Operand& a, const Operand& b) {
    if (is_number(a) && is_number(b)) return number_of(a) < number_of(b);
    // UTF-8 bytes compared as unsigned values order like their code points.
    if (a.kind == Operand::Kind::Node && b.kind == Operand::Kind::Node && a.node->is_string() && b.node->is_string())
        return a.node->as_string() < b.node->as_string();
    return false;
}

}  // namespace

bool compare(const Operand& left, CompareOp op, const Operand& right) {
    switch (op) {
        case CompareOp::Equal: return equal(left, right);
        case CompareOp::NotEqual: return !equal(left, right);
        case CompareOp::Less: return less(left, right);
        case CompareOp::LessEqual: return less(left, right) || equal(left, right);
        case CompareOp::Greater: return less(right, left);
        case CompareOp::GreaterEqual: return less(right, left) || equal(left, right);
    }
    return false;
}

}  // namespace tl::core::jsonpath
